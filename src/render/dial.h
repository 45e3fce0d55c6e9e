// The dial's geometry, derived from the client size, and the hands.
//
// Geometry first, pixels second: ComputeDialGeometry, PolarPoint and
// HandOutline are pure functions of their arguments; DrawHand and DrawHands
// only hand the outlines they compute to a canvas.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "render/canvas.h"

namespace sorika {

// Angles are in half-degrees: 720 a full turn, 0 at 12 o'clock, clockwise on
// the screen.  They are never reduced to one turn.
using HalfDegree = std::int32_t;

// All zero until first computed.
struct DialGeometry {
    std::int32_t cx = 0;  // centre
    std::int32_t cy = 0;
    std::uint32_t r = 0;           // dial radius: the shorter half side
    std::uint32_t minuteHand = 0;  // r * 5 / 6
    std::uint32_t hourHand = 0;    // r / 2
    // The client rectangle as the window system reports it: left and top
    // are 0, right and bottom the client width W and height H.
    Rect client;
    friend bool operator==(const DialGeometry&, const DialGeometry&) = default;
};

DialGeometry ComputeDialGeometry(const Rect& client);

// The clock's pi: this decimal value, not the full-precision one.  Its error
// makes sin and cos at the quarter turns miss 0 and 1 by about 1e-11, which
// truncation turns into whole pixels, so every angle of the face uses it.
constexpr double kShortPi = 3.1415926535;

// A coordinate computed in double precision becomes an integer by truncation
// toward zero.  Values beyond the 32-bit range (only a hostile geometry gets
// there) saturate instead of being undefined.
std::int32_t TruncateCoordinate(double v);

// The one polar-to-screen computation of hands and ticks: the point len
// pixels from (x0, y0) in the direction a.  Uses the short pi 3.1415926535 in
// double precision and truncates toward zero; the tiny deviations of the short
// pi at the quarter turns decide single pixels, so nothing here may be
// "improved".
Point PolarPoint(std::int32_t x0, std::int32_t y0, std::int32_t len, HalfDegree a);

// Half the width of a hand: thickness * r / 200, unsigned, rounded down.
std::uint32_t HandHalfWidth(std::uint8_t thickness, std::uint32_t r);

// What one hand is drawn as: a filled polygon (Square: 4 corners, Triangle:
// 3), a one-pixel line from the centre to the tip (ThinLine), or nothing.
struct HandOutline {
    enum class Kind { None, Polygon, Line } kind = Kind::None;
    Point points[4] = {};
    int count = 0;  // corners of a polygon; 2 (centre, tip) for a line
};

HandOutline ComputeHandOutline(const DialGeometry& g, HandShape shape, std::uint8_t thickness, Point tip,
                               HalfDegree a);

// The hour hand's angle (60 * hour + minute, hour 0 to 23 unreduced) and the
// minute hand's (12 * minute).
constexpr HalfDegree HourHandAngle(int hour, int minute) { return 60 * hour + minute; }
constexpr HalfDegree MinuteHandAngle(int minute) { return 12 * minute; }

// One hand from the dial centre to (tipX, tipY), which lies in direction a,
// in the design's hand colour, shape and thickness.
void DrawHand(Canvas& canvas, const DialGeometry& g, const DesignRecord& design, std::int32_t tipX,
              std::int32_t tipY, HalfDegree a);

// The hour hand, then the minute hand over it.
void DrawHands(Canvas& canvas, const DialGeometry& g, const DesignRecord& design, int hour, int minute);

}  // namespace sorika
