// Regions as horizontal spans, one or none per row.  The elliptic region
// clips the face and gives the window its round shape, so the window's edge
// and the dial's edge come from the same spans.
#pragma once

#include <cstdint>
#include <vector>

namespace sorika {

struct Span {
    std::int32_t y;
    std::int32_t left;   // first pixel inside
    std::int32_t right;  // first pixel outside
};

struct Region {
    std::vector<Span> spans;  // rows in increasing y, at most one span a row
    bool empty() const { return spans.empty(); }
};

// The pixels CreateRectRgn(left, top, right, bottom) covers: the box is
// normalised, then [left, right) x [top, bottom).
Region RectRegion(int left, int top, int right, int bottom);

// The pixels CreateEllipticRgnIndirect covers for that box.
Region EllipticRegion(int left, int top, int right, int bottom);

}  // namespace sorika
