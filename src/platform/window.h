// The clock's one top-level window as the core sees it: its place and size,
// its shape, its z-order band, its timer and the pixels of its client area.
// A backend implements it over its window system; the tests implement it
// with a fake that records what was asked.
#pragma once

#include <cstdint>

#include "model/geometry.h"
#include "render/image.h"

namespace sorika {

// The codes a hit test reports for a point of the window.  The numbers are
// Win32's HT* values, so a native backend passes them through unchanged.
enum class HitCode : std::int32_t {
    Nowhere = 0,
    Client = 1,
    Caption = 2,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
};

class ClockWindow {
public:
    virtual ~ClockWindow() = default;

    // The outer rectangle, sizing frame included, in screen coordinates.
    virtual Rect GetWindowRect() const = 0;
    // The client area: (0, 0, client width, client height).
    virtual Rect GetClientRect() const = 0;

    // Moves the top-left corner to (x, y) in screen coordinates, keeping the
    // size, the z-order and the activation, without copying the client bits.
    virtual void MoveTo(int x, int y) = 0;

    // Makes the window the elliptic region of this box (window coordinates,
    // origin at the outer top-left corner, right and bottom as a region box
    // takes them) and redraws.  Both drawing and the mouse are limited to it.
    virtual void SetEllipticShape(const Rect& box) = 0;
    // The whole rectangle again, the sizing frame visible; redraws.
    virtual void RemoveShape() = 0;
    // The frame is recomputed and redrawn (SWP_FRAMECHANGED).
    virtual void FrameChanged() = 0;
    // Above every window that is not topmost, or back in the ordinary band.
    virtual void SetTopMost(bool topMost) = 0;

    virtual void Show() = 0;
    // Paints at once when any part of the window needs painting.
    virtual void Update() = 0;
    // Delivers the destroy message, then the window is gone.
    virtual void Destroy() = 0;
    // Queues a close message, handled after the current one.
    virtual void PostClose() = 0;

    // Starts timer `id`, or replaces its interval; it fires repeatedly,
    // late but never early.
    virtual void SetTimer(unsigned id, unsigned intervalMs) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // The pixels of the client area, exactly client width x client height,
    // which may lie in the window system's own buffer.  During a paint
    // message the backend shows them when the handler returns; anywhere
    // else, drawing into them ends with ShowSurface, which shows them as
    // they are (no paint message).  A hidden window may give none (0 x 0):
    // the paint message that shows it draws the whole client.
    virtual PixelRows Surface() = 0;
    // Puts the surface on the screen before the next event is handled.
    virtual void ShowSurface() = 0;
};

}  // namespace sorika
