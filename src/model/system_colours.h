// The system colours: their indices (Win32's COLOR_* values) and the one
// table of the classic Windows scheme ("Windows Standard" of Windows 2000,
// the classic theme after it), which stands in wherever the desktop has no
// colour of that role, and which the tools and the tests use as the
// system's colours.
#pragma once

#include <cstddef>

#include "model/records.h"

namespace sorika {

enum class SysColour : int {
    ScrollBar = 0,
    Background = 1,  // the desktop
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
    ButtonAlternateFace = 25,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

inline constexpr COLORREF kClassicSystemColours[] = {
    MakeColorRef(212, 208, 200),  //  0 scroll bar
    MakeColorRef(58, 110, 165),   //  1 desktop background
    MakeColorRef(10, 36, 106),    //  2 active caption
    MakeColorRef(128, 128, 128),  //  3 inactive caption
    MakeColorRef(212, 208, 200),  //  4 menu
    MakeColorRef(255, 255, 255),  //  5 window
    MakeColorRef(0, 0, 0),        //  6 window frame
    MakeColorRef(0, 0, 0),        //  7 menu text
    MakeColorRef(0, 0, 0),        //  8 window text
    MakeColorRef(255, 255, 255),  //  9 caption text
    MakeColorRef(212, 208, 200),  // 10 active border
    MakeColorRef(212, 208, 200),  // 11 inactive border
    MakeColorRef(128, 128, 128),  // 12 application workspace
    MakeColorRef(10, 36, 106),    // 13 highlight
    MakeColorRef(255, 255, 255),  // 14 highlight text
    MakeColorRef(212, 208, 200),  // 15 button face
    MakeColorRef(128, 128, 128),  // 16 button shadow
    MakeColorRef(128, 128, 128),  // 17 grey text
    MakeColorRef(0, 0, 0),        // 18 button text
    MakeColorRef(212, 208, 200),  // 19 inactive caption text
    MakeColorRef(255, 255, 255),  // 20 button highlight
    MakeColorRef(64, 64, 64),     // 21 3-D dark shadow
    MakeColorRef(212, 208, 200),  // 22 3-D light
    MakeColorRef(0, 0, 0),        // 23 tooltip text
    MakeColorRef(255, 255, 225),  // 24 tooltip background
    MakeColorRef(181, 181, 181),  // 25 button alternate face
    MakeColorRef(0, 0, 128),      // 26 hot-tracked item
    MakeColorRef(166, 202, 240),  // 27 active caption gradient
    MakeColorRef(192, 192, 192),  // 28 inactive caption gradient
    MakeColorRef(10, 36, 106),    // 29 menu highlight
    MakeColorRef(212, 208, 200),  // 30 menu bar
};

// The classic colour of a system colour index; 0 (black) for an index
// outside the table, as GetSysColor answers one it does not know.
constexpr COLORREF ClassicSystemColour(SysColour index) {
    const auto i = static_cast<std::size_t>(index);
    return i < std::size(kClassicSystemColours) ? kClassicSystemColours[i] : 0;
}

}  // namespace sorika
