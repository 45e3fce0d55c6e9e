// The design dialog (template 106): edits the live design of the clock, with
// the clock itself as the preview.  Every change goes into the record at
// once and rebuilds the face; OK keeps the changes, Cancel (also Escape and
// the close box) puts back the 36 bytes the record held when the dialog
// opened and rebuilds once more.  Two buttons save the design to a design
// file and load one.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/dialogs.h"
#include "render/canvas.h"
#include "render/frame_control.h"

namespace sorika {

struct Clock;

// Control ids of template 106.
enum : int {
    kSwatchColour1 = 1002,
    kSwatchColour2 = 1003,
    kSwatchColour3 = 1004,
    kSwatchColour4 = 1005,
    kFrameColourOnBox = 1006,
    kSwatchHands = 1007,
    kSwatchTicks = 1008,
    kDefaultColoursButton = 1009,
    kSwatchFrame = 1010,
    kTicksNone = 1015,
    kTicksType1 = 1016,
    kTicksType2 = 1017,
    kPatternList = 1019,
    kFrameColourLabel = 1020,
    kThicknessSlider = 1022,
    kShapeSquare = 1024,
    kShapeTriangle = 1025,
    kShapeThinLine = 1026,
    kSaveDesignButton = 1036,
    kLoadDesignButton = 1037,
};

constexpr int kThicknessMin = 1;
constexpr int kThicknessMax = 40;

// The chooser index (the colour's place in the record, 0 to 6) of a swatch
// id; -1 for any other id.
int SwatchIndex(int id);
COLORREF& DesignColour(DesignRecord& record, int index);

// What one open design dialog keeps: the record as it was when the dialog
// opened.
struct DesignDialogState {
    DesignRecord backup{};
};

// The dialog procedure: initialisation, draw-item, command and the
// trackbar's scroll messages; false for everything else.
bool DesignDialog(Clock& clock, DesignDialogState& state, DialogHost& dialog, const DialogMessage& message);

// Puts a record into the controls; the pattern list is filled on the first
// call (the one when the dialog opens) only.
void ShowDesign(DialogHost& dialog, const DesignRecord& record);

// Lets the user pick colour `index` (0 to 6) of the live record with the
// platform's colour chooser, over the dialog and with the clock's custom
// colours.  Cancelled, the colour stays.
void ChooseDesignColour(Clock& clock, DialogHost& dialog, int index);

// The design file buttons: the platform's file dialog over the dialog, then
// the live record (with BmpFile for the picture pattern) written to the
// file, or read from it and shown in the controls.  A save that fails says
// so in a warning box over the dialog, titled "SORIKA", with the file's
// name and the system's reason; a load that fails says nothing.
void SaveDesignFile(Clock& clock, DialogHost& dialog, const DesignRecord& record);
void LoadDesignFile(Clock& clock, DialogHost& dialog, DesignRecord& record);

// One swatch on its canvas of width x height: with the focus, a black frame
// round it; then a pressed (held down) or raised push-button frame; then its
// colour inside, one pixel in from a pressed frame, or from the raised
// frame's top-left and two from its bottom-right.
void DrawSwatch(Canvas& canvas, int width, int height, std::uint32_t state, COLORREF colour,
                const ButtonFrameColours& frame);

}  // namespace sorika
