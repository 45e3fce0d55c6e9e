// The 128-bit arithmetic of the canvas's long lines and edges: products that
// leave 64 bits, their sums, and the floor division back into 64 bits.
#include "render/wide_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace sorika {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct DivCase {
    const char* name;
    Int128 numerator;
    std::int64_t denominator;
    std::int64_t floor;
};

TEST(WideInt, FloorDivisionOfWideProducts) {
    const DivCase cases[] = {
        {"small positive", Int128(7), 2, 3},
        {"small negative rounds down", Int128(-7), 2, -4},
        {"exact negative", Int128(-8), 2, -4},
        {"zero", Int128(0), 5, 0},
        {"2^65 / 16", Int128(std::int64_t{1} << 62) * 8, 16, std::int64_t{1} << 61},
        {"max * max / max", Int128(kMax) * kMax, kMax, kMax},
        {"min * max / max", Int128(kMin) * kMax, kMax, kMin},
        {"max * 3 + 2 over 3", Int128(kMax) * 3 + 2, 3, kMax},
        {"-max * 3 - 1 over 3", Int128(-kMax) * 3 - 1, 3, kMin},
        {"wide minus wide", Int128(kMax) * kMax - Int128(kMax - 1) * kMax, 1, kMax},
    };
    for (const DivCase& c : cases)
        EXPECT_EQ(c.numerator.FloorDiv(c.denominator), c.floor) << c.name;
}

// Over many operands: (a * b + r) / b gives a back for 0 <= r < b, a * b
// divided by a gives b, and the low 64 bits are the wrapping product's.
TEST(WideInt, ProductsDivideBackAndKeepTheirLowBits) {
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        const int shiftA = static_cast<int>(next() % 63), shiftB = static_cast<int>(next() % 63);
        const std::int64_t magnitude = static_cast<std::int64_t>(next() >> (shiftA + 1));
        const std::int64_t a = (next() & 1) ? -magnitude : magnitude;
        std::int64_t b = static_cast<std::int64_t>(next() >> (shiftB + 1));
        if (b == 0) b = 1;
        const std::int64_t r = static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(b));
        const Int128 product = Int128(a) * b;
        ASSERT_EQ((product + r).FloorDiv(b), a) << a << " * " << b << " + " << r;
        ASSERT_EQ(static_cast<std::int64_t>(product - r + r),
                  static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b)));
        if (a > 0) {
            ASSERT_EQ(product.FloorDiv(a), b);
        }
    }
}

}  // namespace
}  // namespace sorika
