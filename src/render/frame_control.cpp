#include "render/frame_control.h"

namespace sorika {
namespace {

// One ring of an edge, as four lines that leave out their end points: the
// top and the left edge from the top-left corner, then the bottom and the
// right edge, which so own the corners they share with the others.  A box
// too small for the ring draws its lines backwards, as GDI does.
void DrawRing(Canvas& canvas, int l, int t, int r, int b, COLORREF topLeft, COLORREF bottomRight) {
    canvas.DrawLine(l, t, r, t, topLeft);
    canvas.DrawLine(l, t, l, b, topLeft);
    canvas.DrawLine(l, b - 1, r, b - 1, bottomRight);
    canvas.DrawLine(r - 1, t, r - 1, b, bottomRight);
}

}  // namespace

void DrawButtonFrame(Canvas& canvas, int l, int t, int r, int b, bool pressed, const ButtonFrameColours& c) {
    if (pressed) {
        DrawRing(canvas, l, t, r, b, c.darkShadow, c.highlight);
        DrawRing(canvas, l + 1, t + 1, r - 1, b - 1, c.shadow, c.light);
    } else {
        DrawRing(canvas, l, t, r, b, c.highlight, c.darkShadow);
        DrawRing(canvas, l + 1, t + 1, r - 1, b - 1, c.light, c.shadow);
    }
    // The middle comes last, with FillRect's rule for an inverted box.
    canvas.FillRectangle(l + 2, t + 2, r - 2, b - 2, c.face);
}

void FrameRectangle(Canvas& canvas, int l, int t, int r, int b, COLORREF colour) {
    if (r <= l || b <= t) return;
    canvas.FillRectangle(l, t, r, t + 1, colour);
    canvas.FillRectangle(l, b - 1, r, b, colour);
    canvas.FillRectangle(l, t, l + 1, b, colour);
    canvas.FillRectangle(r - 1, t, r, b, colour);
}

}  // namespace sorika
