/*
 * Lists the pixels of a rectangle or an ellipse as one span a row from the top down, counting rows
 * directly for the first and sorting the outline walk's rows for the second.
 */
#include "render/region.h"

#include <algorithm>
#include <limits>

namespace sorika {

Region RectRegion(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Region region;
    if (left == right) return region;
    // Subtracted in 64 bits, as the height of a box across the int range does not fit in 32.
    region.spans.reserve(static_cast<std::size_t>(std::int64_t{bottom} - top));
    for (std::int64_t y = top; y < bottom; ++y) {
        region.spans.push_back({static_cast<std::int32_t>(y), left, right});
    }
    return region;
}

Region EllipticRegion(int left, int top, int right, int bottom) {
    Region region;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    ForEachEllipticRegionSpan(left, top, right, bottom, [&](std::int64_t y, std::int64_t l, std::int64_t r) {
        // The shrunk box may reach one past the int range.
        if (y < lo || y > hi) return;
        l = std::clamp(l, lo, hi);
        r = std::clamp(r, lo, hi);
        region.spans.push_back(
            {static_cast<std::int32_t>(y), static_cast<std::int32_t>(l), static_cast<std::int32_t>(r)});
    });
    // The walk yields rows from the centre outward, such as 1, 2, 0, 3, but a Region holds them in
    // increasing y.
    std::sort(region.spans.begin(), region.spans.end(),
              [](const Span& a, const Span& b) { return a.y < b.y; });
    return region;
}

}  // namespace sorika
