// The one rectangle and the one point the core and the platform interfaces
// share: integer pixels, x to the right, y downward.
#pragma once

#include <cstdint>

namespace sorika {

// Right and bottom are the first column and row outside, so Width() and
// Height() are right - left and bottom - top.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace sorika
