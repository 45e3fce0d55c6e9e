// The classic push-button frame (DrawFrameControl with DFC_BUTTON and
// DFCS_BUTTONPUSH, raised or DFCS_PUSHED) and FrameRect, drawn with the
// canvas's lines and rectangle fills, pixel for pixel as GDI draws them.
#pragma once

#include "model/records.h"
#include "render/canvas.h"

namespace sorika {

// The five system colours a push-button frame is drawn in.
struct ButtonFrameColours {
    COLORREF face;        // COLOR_BTNFACE
    COLORREF highlight;   // COLOR_BTNHIGHLIGHT
    COLORREF light;       // COLOR_3DLIGHT
    COLORREF shadow;      // COLOR_BTNSHADOW
    COLORREF darkShadow;  // COLOR_3DDKSHADOW
};

// A push button's frame in the box [left, right) x [top, bottom): two rings
// of one-pixel lines, each with its top and left edges in one colour and its
// bottom and right edges in another, then the face over what is inside the
// inner ring.  Raised: outer ring highlight / dark shadow, inner ring light /
// shadow.  Pressed: outer ring dark shadow / highlight, inner ring shadow /
// light.
void DrawButtonFrame(Canvas& canvas, int left, int top, int right, int bottom, bool pressed,
                     const ButtonFrameColours& colours);

// A one-pixel frame just inside the box; nothing for an empty box.
void FrameRectangle(Canvas& canvas, int left, int top, int right, int bottom, COLORREF colour);

}  // namespace sorika
