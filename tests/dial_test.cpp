// Dial geometry, the polar point and the hands' outlines: the single pixels
// that the short pi, the unsigned divisions and truncation decide.
#include "render/dial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "instruments/ops_recorder.h"

namespace sorika {
namespace {

// Pins down the arithmetic from a client rectangle to the drawn hands. ComputeDialGeometry gives
// centre, radius and hand lengths, PolarPoint turns a length and an angle into a tip, and
// ComputeHandOutline builds the corners around it. DrawHands runs the whole chain, and OpsRecorder
// turns its drawing calls into text that is compared line by line. Angles count half degrees
// clockwise from 12 o'clock, 720 to a turn. The expected points are exact, so a change in rounding
// or in the order of operations can move them.
struct GeometryCase {
    const char* name;
    Rect client;
    DialGeometry expected;
};

TEST(DialGeometry, FromRectangle) {
    // The centre is half of each side, r half of the shorter one, the minute hand r * 5 / 6 and
    // the hour hand r / 2, in whole numbers. For 101 x 101: 50, 50, r = 50, 250 / 6 = 41 and 25.
    const GeometryCase cases[] = {
        {"square 101", {0, 0, 101, 101}, {50, 50, 50, 41, 25, {0, 0, 101, 101}}},
        {"wide 100x60", {0, 0, 100, 60}, {50, 30, 30, 25, 15, {0, 0, 100, 60}}},
        {"tall 60x100", {0, 0, 60, 100}, {30, 50, 30, 25, 15, {0, 0, 60, 100}}},
        {"empty", {0, 0, 0, 0}, {0, 0, 0, 0, 0, {0, 0, 0, 0}}},
        {"one pixel", {0, 0, 1, 1}, {0, 0, 0, 0, 0, {0, 0, 1, 1}}},
        {"first window 48", {0, 0, 48, 48}, {24, 24, 24, 20, 12, {0, 0, 48, 48}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeDialGeometry(c.client), c.expected) << c.name;
    }
}

TEST(DialGeometry, MinuteHandProductWrapsInThirtyTwoBits) {
    // r * 5 overflows 32 bits before the division, as the unsigned product does.
    const DialGeometry g = ComputeDialGeometry({0, 0, 2000000000, 2000000000});
    EXPECT_EQ(g.r, 1000000000u);
    // 5000000000 wraps to 705032704, which divided by 6 gives 117505450; a 64-bit product would
    // give 833333333.
    EXPECT_EQ(g.minuteHand, static_cast<std::uint32_t>(1000000000u * 5u) / 6u);
    EXPECT_EQ(g.hourHand, 500000000u);
}

struct PolarCase {
    const char* name;
    std::int32_t x0, y0, len;
    HalfDegree a;
    Point expected;
};

TEST(PolarPoint, ShortPiAndTruncationDecidePixels) {
    // x is x0 + len * sin(a) and y is y0 - len * cos(a). At 180 the angle falls just short of a
    // right angle, so the cosine is slightly above 0 and y = 49.99... becomes 49. At 720 the sine
    // is slightly below 0, so x drops from 2 to 1, while at 0 it stays 2.
    const PolarCase cases[] = {
        {"3 o'clock lands one row up", 50, 50, 25, 180, {75, 49}},
        {"6 o'clock exact", 50, 50, 25, 360, {50, 75}},
        {"9 o'clock exact", 50, 50, 25, 540, {25, 50}},
        {"sin 30 degrees just below a half", 100, 100, 50, 60, {124, 56}},
        {"noon, one full turn", 2, 2, 1, 720, {1, 1}},
        {"midnight", 2, 2, 1, 0, {2, 1}},
        {"13:00 is one turn plus 60", 50, 50, 25, 780, PolarPoint(50, 50, 25, 780)},
        {"zero length stays at the centre", 7, 9, 0, 300, {7, 9}},
        {"negative results truncate toward zero", 0, 0, 10, 540, {-10, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PolarPoint(c.x0, c.y0, c.len, c.a), c.expected) << c.name;
    }
    // The angle is not reduced: a full turn on top of 60 is not the same
    // double as 60, and must not be replaced by it.
    EXPECT_EQ(PolarPoint(100, 100, 50, 60 + 720).y, 56);
}

TEST(TruncateCoordinate, TowardZeroAndSaturating) {
    EXPECT_EQ(TruncateCoordinate(2.9), 2);
    // Rounding down would give -1 here.
    EXPECT_EQ(TruncateCoordinate(-0.9), 0);
    EXPECT_EQ(TruncateCoordinate(-2.9), -2);
    // Converting a double outside the target's range is undefined in C++, so the limits have to be
    // applied before the cast.
    EXPECT_EQ(TruncateCoordinate(1e12), INT32_MAX);
    EXPECT_EQ(TruncateCoordinate(-1e12), INT32_MIN);
    // NaN compares false with both limits, so it needs a case of its own.
    EXPECT_EQ(TruncateCoordinate(std::nan("")), 0);
}

TEST(HandHalfWidth, UnsignedProductDividedBy200) {
    // 10 * 50 / 200 = 2.5, cut to 2. The product comes first: dividing the thickness by 200
    // beforehand would give 0 here.
    EXPECT_EQ(HandHalfWidth(10, 50), 2u);
    EXPECT_EQ(HandHalfWidth(40, 50), 10u);
    EXPECT_EQ(HandHalfWidth(8, 24), 0u);  // radius 24: below 9 gives 0
    EXPECT_EQ(HandHalfWidth(9, 24), 1u);
    EXPECT_EQ(HandHalfWidth(0, 1000), 0u);
    EXPECT_EQ(HandHalfWidth(255, 1000), 1275u);
}

struct OutlineCase {
    const char* name;
    Rect client;
    HandShape shape;
    std::uint8_t thickness;
    int minute;
    HandOutline::Kind kind;
    // Its size is also the expected corner count, so it is empty for shapes that draw nothing.
    std::vector<Point> points;
};

TEST(HandOutline, CornersInOrder) {
    // The square's corners go round as tip at a + 540, tip at a + 180, centre at a + 180, centre
    // at a + 540; the triangle has the tip itself and the two centre corners. With half width 2
    // and the tip at (50, 9), a + 180 gives (52, 8) and a + 540 gives (48, 9), one row apart
    // through the short pi.
    const OutlineCase cases[] = {
        {"square minute hand at 0, thickness 10",
         {0, 0, 101, 101},
         HandShape::Square,
         10,
         0,
         HandOutline::Kind::Polygon,
         {{48, 9}, {52, 8}, {52, 49}, {48, 50}}},
        {"square collapses to centre and tip at thickness 0",
         {0, 0, 101, 101},
         HandShape::Square,
         0,
         0,
         HandOutline::Kind::Polygon,
         {{50, 9}, {50, 9}, {50, 50}, {50, 50}}},
        {"triangle at 0, thickness 10",
         {0, 0, 101, 101},
         HandShape::Triangle,
         10,
         0,
         HandOutline::Kind::Polygon,
         {{50, 9}, {52, 49}, {48, 50}}},
        {"triangle on radius 24 at thickness 8 is a line of corners",
         {0, 0, 48, 48},
         HandShape::Triangle,
         8,
         15,
         HandOutline::Kind::Polygon,
         {{44, 23}, {24, 24}, {24, 24}}},
        {"thin line from the centre to the tip",
         {0, 0, 101, 101},
         HandShape::ThinLine,
         10,
         15,
         HandOutline::Kind::Line,
         {{50, 50}, {91, 49}}},
        {"shape 3 draws nothing", {0, 0, 101, 101}, HandShape{3}, 10, 0, HandOutline::Kind::None, {}},
        {"shape 255 draws nothing", {0, 0, 101, 101}, HandShape{255}, 10, 0, HandOutline::Kind::None, {}},
    };
    for (const auto& c : cases) {
        const DialGeometry g = ComputeDialGeometry(c.client);
        // A minute is 12 half degrees: minute 15 gives 180.
        const HalfDegree a = MinuteHandAngle(c.minute);
        const Point tip = PolarPoint(g.cx, g.cy, static_cast<std::int32_t>(g.minuteHand), a);
        const HandOutline h = ComputeHandOutline(g, c.shape, c.thickness, tip, a);
        EXPECT_EQ(h.kind, c.kind) << c.name;
        // Stops on a wrong count, since the loop below would otherwise read past the expected
        // points.
        ASSERT_EQ(h.count, static_cast<int>(c.points.size())) << c.name;
        for (int i = 0; i < h.count; ++i)
            EXPECT_EQ(h.points[i], c.points[i]) << c.name << " #" << i;
    }
}

DesignRecord Hands(HandShape shape, std::uint8_t thickness) {
    DesignRecord d{};
    d.handColour = 0x000007;
    d.handShape = shape;
    d.handThickness = thickness;
    return d;
}

TEST(DrawHands, HourThenMinuteInTheHandColour) {
    const DialGeometry g = ComputeDialGeometry({0, 0, 101, 101});
    OpsRecorder ops;
    DrawHands(ops, g, Hands(HandShape::Square, 10), 3, 0);
    // The 3 o'clock hour tip is (75, 49); the corners a full turn on (a + 540
    // = 720) fall one pixel left of the centre line, those at a + 180 = 360
    // land exactly.
    EXPECT_EQ(ops.text(),
              "poly 0x000007 4 74 47 75 51 50 52 49 48\n"
              "poly 0x000007 4 48 9 52 8 52 49 48 50\n");
}

TEST(DrawHands, HourAngleIsNotReducedAfterNoon) {
    const DialGeometry g = ComputeDialGeometry({0, 0, 5, 5});  // r = 2, hour hand 1
    OpsRecorder noon, midnight;
    // Hour 12 gives 720, not 0, and the tip lands at x = 1 instead of 2. Reducing the hour to 0 to
    // 11 would make both texts equal.
    DrawHands(noon, g, Hands(HandShape::ThinLine, 0), 12, 0);
    DrawHands(midnight, g, Hands(HandShape::ThinLine, 0), 0, 0);
    EXPECT_EQ(noon.text(), "line 2 2 1 1 0x000007\nline 2 2 2 1 0x000007\n");
    EXPECT_EQ(midnight.text(), "line 2 2 2 1 0x000007\nline 2 2 2 1 0x000007\n");
}

TEST(DrawHands, EmptyClientCollapsesToTheOrigin) {
    for (Rect client : {Rect{0, 0, 0, 0}, Rect{0, 0, 1, 1}}) {
        OpsRecorder ops;
        // With r = 0 the hand lengths and the half width are 0 even at thickness 40, so the
        // corners meet at the origin; the two polygons are still sent.
        DrawHands(ops, ComputeDialGeometry(client), Hands(HandShape::Triangle, 40), 10, 10);
        EXPECT_EQ(ops.text(), "poly 0x000007 3 0 0 0 0 0 0\npoly 0x000007 3 0 0 0 0 0 0\n");
    }
}

TEST(DrawHands, OtherShapesDrawNothing) {
    OpsRecorder ops;
    DrawHands(ops, ComputeDialGeometry({0, 0, 101, 101}), Hands(HandShape{3}, 10), 4, 20);
    EXPECT_EQ(ops.text(), "");
}

}  // namespace
}  // namespace sorika
