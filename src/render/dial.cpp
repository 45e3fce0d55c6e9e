#include "render/dial.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace sorika {

std::int32_t TruncateCoordinate(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

DialGeometry ComputeDialGeometry(const Rect& client) {
    DialGeometry g;
    // Signed halves of the width and height, truncating toward zero; computed
    // in 64 bits so that no rectangle overflows.
    g.cx = static_cast<std::int32_t>((std::int64_t{client.right} - client.left) / 2);
    g.cy = static_cast<std::int32_t>((std::int64_t{client.bottom} - client.top) / 2);
    g.r = static_cast<std::uint32_t>(g.cx < g.cy ? g.cx : g.cy);
    g.minuteHand = g.r * 5u / 6u;  // the product wraps in 32 bits
    g.hourHand = g.r >> 1;
    g.client = client;
    return g;
}

namespace {

// The sine and cosine of an angle, taken once where several points share it.
struct Direction {
    double sin;
    double cos;
};

Direction ComputeDirection(HalfDegree a) {
    // In this order: a as a double, times pi, divided by 360.
    const double theta = static_cast<double>(a) * kShortPi / 360.0;
    return {std::sin(theta), std::cos(theta)};
}

// Every angle the clock draws at (hands up to 60 x 23 + 59 + 540, ticks
// below 720) is in this table, computed once by the same arithmetic, so a
// paint or a face takes no sine or cosine.
constexpr HalfDegree kTabledAngles = 2048;

Direction DirectionOf(HalfDegree a) {
    static const std::array<Direction, kTabledAngles> table = [] {
        std::array<Direction, kTabledAngles> t{};
        for (HalfDegree i = 0; i < kTabledAngles; ++i)
            t[static_cast<std::size_t>(i)] = ComputeDirection(i);
        return t;
    }();
    if (a >= 0 && a < kTabledAngles) return table[static_cast<std::size_t>(a)];
    return ComputeDirection(a);
}

Point Offset(std::int32_t x0, std::int32_t y0, std::int32_t len, Direction d) {
    const double x = static_cast<double>(x0) + d.sin * static_cast<double>(len);
    const double y = static_cast<double>(y0) - d.cos * static_cast<double>(len);
    return {TruncateCoordinate(x), TruncateCoordinate(y)};
}

}  // namespace

Point PolarPoint(std::int32_t x0, std::int32_t y0, std::int32_t len, HalfDegree a) {
    return Offset(x0, y0, len, DirectionOf(a));
}

std::uint32_t HandHalfWidth(std::uint8_t thickness, std::uint32_t r) {
    return std::uint32_t{thickness} * r / 200u;
}

HandOutline ComputeHandOutline(const DialGeometry& g, HandShape shape, std::uint8_t thickness, Point tip,
                               HalfDegree a) {
    HandOutline h;
    const auto b = static_cast<std::int32_t>(HandHalfWidth(thickness, g.r));
    // a + 180 points a quarter turn clockwise from the hand, a + 540 a
    // quarter turn anticlockwise; each is PolarPoint's direction, taken once
    // for both corners on it.
    switch (shape) {
        case HandShape::Square: {
            // The tip corners are offset from the tip as already truncated.
            const Direction clockwise = DirectionOf(a + 180), anticlockwise = DirectionOf(a + 540);
            h.kind = HandOutline::Kind::Polygon;
            h.count = 4;
            h.points[0] = Offset(tip.x, tip.y, b, anticlockwise);
            h.points[1] = Offset(tip.x, tip.y, b, clockwise);
            h.points[2] = Offset(g.cx, g.cy, b, clockwise);
            h.points[3] = Offset(g.cx, g.cy, b, anticlockwise);
            break;
        }
        case HandShape::Triangle:
            h.kind = HandOutline::Kind::Polygon;
            h.count = 3;
            h.points[0] = tip;
            h.points[1] = PolarPoint(g.cx, g.cy, b, a + 180);
            h.points[2] = PolarPoint(g.cx, g.cy, b, a + 540);
            break;
        case HandShape::ThinLine:
            h.kind = HandOutline::Kind::Line;
            h.count = 2;
            h.points[0] = {g.cx, g.cy};
            h.points[1] = tip;
            break;
        default: break;
    }
    return h;
}

void DrawHand(Canvas& canvas, const DialGeometry& g, const DesignRecord& design, std::int32_t tipX,
              std::int32_t tipY, HalfDegree a) {
    const HandOutline h = ComputeHandOutline(g, design.handShape, design.handThickness, {tipX, tipY}, a);
    switch (h.kind) {
        case HandOutline::Kind::Polygon: canvas.FillPolygon(h.points, h.count, design.handColour); break;
        case HandOutline::Kind::Line:
            canvas.DrawLine(h.points[0].x, h.points[0].y, h.points[1].x, h.points[1].y, design.handColour);
            break;
        case HandOutline::Kind::None: break;
    }
}

void DrawHands(Canvas& canvas, const DialGeometry& g, const DesignRecord& design, int hour, int minute) {
    const HalfDegree hourAngle = HourHandAngle(hour, minute);
    const Point hourTip = PolarPoint(g.cx, g.cy, static_cast<std::int32_t>(g.hourHand), hourAngle);
    DrawHand(canvas, g, design, hourTip.x, hourTip.y, hourAngle);

    const HalfDegree minuteAngle = MinuteHandAngle(minute);
    const Point minuteTip = PolarPoint(g.cx, g.cy, static_cast<std::int32_t>(g.minuteHand), minuteAngle);
    DrawHand(canvas, g, design, minuteTip.x, minuteTip.y, minuteAngle);
}

}  // namespace sorika
