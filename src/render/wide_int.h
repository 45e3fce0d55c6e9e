// A signed 128-bit integer in two 64-bit words, for the few canvas sums of
// products of two coordinate differences that can exceed 64 bits (a shape
// spanning most of the int range).  Standard C++ on every compiler and word
// size: addition, subtraction and multiplication wrap modulo 2^128 like the
// built-in integers, and the one division the canvas needs is a floor
// division by a positive 64-bit divisor whose quotient fits 64 bits.
#pragma once

#include <cstdint>

namespace sorika {

class Int128 {
public:
    constexpr Int128() = default;
    constexpr Int128(std::int64_t v)  // NOLINT(google-explicit-constructor): mixes with int64 like a built-in
        : hi_(v < 0 ? ~std::uint64_t{0} : 0), lo_(static_cast<std::uint64_t>(v)) {}

    friend constexpr Int128 operator+(Int128 a, Int128 b) {
        const std::uint64_t lo = a.lo_ + b.lo_;
        return Int128(a.hi_ + b.hi_ + (lo < a.lo_ ? 1 : 0), lo);
    }
    friend constexpr Int128 operator-(Int128 a, Int128 b) {
        const std::uint64_t lo = a.lo_ - b.lo_;
        return Int128(a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1 : 0), lo);
    }
    friend constexpr Int128 operator*(Int128 a, Int128 b) {
        // Two's complement: the low 128 bits of the product do not depend on
        // the signs, so the words multiply as unsigned numbers.
        const Int128 low = MultiplyWords(a.lo_, b.lo_);
        return Int128(low.hi_ + a.hi_ * b.lo_ + a.lo_ * b.hi_, low.lo_);
    }

    constexpr bool Negative() const { return (hi_ >> 63) != 0; }
    // The low 64 bits, as a conversion to a narrower built-in integer gives.
    explicit constexpr operator std::int64_t() const { return static_cast<std::int64_t>(lo_); }

    // floor(*this / den) for den > 0, when the quotient fits 64 bits.
    constexpr std::int64_t FloorDiv(std::int64_t den) const {
        const std::uint64_t d = static_cast<std::uint64_t>(den);
        if (!Negative()) return static_cast<std::int64_t>(DivideWords(*this, d, nullptr));
        // floor(-m / d) = -ceil(m / d) for m = -*this > 0.
        const Int128 m = Int128(0) - *this;
        std::uint64_t rem = 0;
        const std::uint64_t q = DivideWords(m, d, &rem);
        // Negated in unsigned arithmetic: the quotient may be 2^63.
        return static_cast<std::int64_t>(std::uint64_t{0} - q - (rem != 0 ? 1u : 0u));
    }

private:
    constexpr Int128(std::uint64_t hi, std::uint64_t lo) : hi_(hi), lo_(lo) {}

    // The full 128-bit product of two unsigned words, from 32-bit halves.
    static constexpr Int128 MultiplyWords(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t mask = 0xffffffffu;
        const std::uint64_t aLo = a & mask, aHi = a >> 32, bLo = b & mask, bHi = b >> 32;
        const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
        const std::uint64_t middle = (ll >> 32) + (lh & mask) + (hl & mask);
        return Int128(hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & mask));
    }

    // The unsigned quotient n / d (d > 0, the quotient fitting 64 bits) by
    // shift-and-subtract over the 128 bits; `rem` gets the remainder.
    static constexpr std::uint64_t DivideWords(Int128 n, std::uint64_t d, std::uint64_t* rem) {
        std::uint64_t quotient = 0;
        std::uint64_t r = 0;
        for (int bit = 127; bit >= 0; --bit) {
            const bool carry = (r >> 63) != 0;  // r * 2 would leave 64 bits
            const std::uint64_t next = bit >= 64 ? (n.hi_ >> (bit - 64)) & 1 : (n.lo_ >> bit) & 1;
            r = (r << 1) | next;
            quotient <<= 1;
            if (carry || r >= d) {
                r -= d;
                quotient |= 1;
            }
        }
        if (rem != nullptr) *rem = r;
        return quotient;
    }

    std::uint64_t hi_ = 0;
    std::uint64_t lo_ = 0;
};

}  // namespace sorika
