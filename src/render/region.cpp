#include "render/region.h"

#include <algorithm>

namespace sorika {

Region RectRegion(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Region region;
    if (left == right) return region;
    region.spans.reserve(static_cast<std::size_t>(bottom - top));
    for (int y = top; y < bottom; ++y) region.spans.push_back({y, left, right});
    return region;
}

}  // namespace sorika
