// The thirteen dial backgrounds.  Each is a fixed sequence of canvas shapes in
// the design's pattern colours, sized from the client width and height or from
// the dial's centre and radius; a later shape covers an earlier one.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "render/canvas.h"
#include "render/dial.h"
#include "render/image.h"

namespace sorika {

// Draws one background.  picture is the loaded dial picture, or null when
// none is loaded; only "<BITMAP>" uses it, and draws nothing without it.
// Pattern values above 12 draw nothing.  Never changes the clip and never
// clears the canvas first.
void DrawPattern(Canvas& canvas, Pattern pattern, const DesignRecord& design, const DialGeometry& g,
                 const Image* picture);

// How many of the design's four colours a background draws with: always the
// first ones, colour[0] to colour[n - 1].  The rest never reach its pixels.
int PatternColourCount(Pattern pattern);

// k * extent / n: the product first, then a signed division truncating toward
// zero.  The bands, cells and Mondrian bars are bounded by these.
constexpr std::int32_t Fraction(std::int32_t k, std::int32_t extent, std::int32_t n) {
    return static_cast<std::int32_t>(std::int64_t{k} * extent / n);
}

// The point on the dial at theta radians, theta = 2 pi k / count: (cx + r sin,
// cy - r cos) truncated, with the clock's short pi.  The stars' corners.
Point DialPoint(const DialGeometry& g, int k, int count);

}  // namespace sorika
