// The drawing surface every renderer draws on: the face image while the face
// is built, the window's image while the face is copied out and the hands are
// drawn.  Coordinates are integer pixels, x to the right, y downward; shapes
// given by a box leave its right and bottom edges out.  Every filled shape has
// a one-pixel outline in its own colour; nothing is anti-aliased.
#pragma once

#include <cstdint>

#include "model/geometry.h"
#include "model/records.h"
#include "render/image.h"

namespace sorika {

class Canvas {
public:
    virtual ~Canvas() = default;

    // x in [left, right), y in [top, bottom).
    virtual void FillRectangle(int left, int top, int right, int bottom, COLORREF colour) = 0;
    // An ellipse in the (2 radius + 1)-pixel box centred on pixel (x, y).
    virtual void FillCircle(int x, int y, int radius, COLORREF colour) = 0;
    virtual void FillEllipse(int left, int top, int right, int bottom, COLORREF colour) = 0;
    // A chord of the ellipse in the box (x - radius, y - radius, x + radius,
    // y + radius), counter-clockwise from the radial through (x1, y1) to the
    // radial through (x2, y2).
    virtual void FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2, COLORREF colour) = 0;
    // Winding fill rule: a self-crossing outline is filled solid.
    virtual void FillPolygon(const Point* points, int count, COLORREF colour) = 0;
    // One pixel wide; the end point is not drawn.
    virtual void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) = 0;
    // The whole image scaled onto (0, 0, width, height); pixels dropped when
    // shrinking are combined with a bitwise AND.
    virtual void StretchImage(int width, int height, const Image& image, int imageWidth, int imageHeight) = 0;
    // The image's (0, 0, width, height) copied unscaled to (0, 0).
    virtual void CopyImage(int width, int height, const Image& image) = 0;
    // Each replaces the clip: later drawing touches only pixels inside it.
    virtual void SetClipRectangle(int left, int top, int right, int bottom) = 0;
    virtual void SetClipEllipse(int left, int top, int right, int bottom) = 0;
};

}  // namespace sorika
