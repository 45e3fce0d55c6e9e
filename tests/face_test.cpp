// Face composition: the clip first, the frame colour and the shifted round
// clip, the pattern, the ticks; and the tick geometry.
#include "render/face.h"

#include <gtest/gtest.h>

#include <vector>

#include "instruments/ops_recorder.h"

namespace sorika {
namespace {

// Checks BuildFace by running it against a recorder that turns drawing calls into lines of text,
// then comparing the whole text, so order, coordinates and colours are tested together. Design
// gives every colour field its own small number, which shows in the output where a colour came
// from: 0x000001 is colour[0], 0x000005 the ticks and 0x000006 the frame. The tick geometry is
// compared as plain numbers first, and the same centres then return in the drawn text.
DesignRecord Design(Pattern pattern, TickStyle ticks, bool frame) {
    DesignRecord d{};
    d.colour[0] = 1;
    d.colour[1] = 2;
    d.colour[2] = 3;
    d.colour[3] = 4;
    d.tickColour = 5;
    d.frameColour = 6;
    d.pattern = pattern;
    d.tickStyle = ticks;
    d.frameColourOn = frame ? 1 : 0;
    return d;
}

std::string Build(const DesignRecord& d, int w, int h) {
    OpsRecorder ops;
    BuildFace(ops, d, ComputeDialGeometry({0, 0, w, h}), nullptr);
    return ops.text();
}

TEST(TickGeometry, CentresForRadius50) {
    const DialGeometry g = ComputeDialGeometry({0, 0, 101, 101});
    EXPECT_EQ(TickDistance(g.r), 43u);
    EXPECT_EQ(TickDotRadius(g.r), 2u);
    EXPECT_EQ(TickDotRadius(19), 0u);
    // Clockwise from the top, with fractions dropped: 50 + 43 * sin 30 = 71.5 gives 71. The table
    // is not symmetric: the rightmost dot has y 49, the leftmost y 50.
    const std::vector<Point> type1 = {{50, 7},  {71, 12}, {87, 28}, {93, 49}, {87, 71}, {71, 87},
                                      {50, 93}, {28, 87}, {12, 71}, {7, 50},  {12, 28}, {28, 12}};
    const std::vector<Point> type2 = {{50, 7}, {93, 49}, {50, 93}, {7, 50}};
    const TickCentres t1 = ComputeTickCentres(TickStyle::Type1, g);
    const TickCentres t2 = ComputeTickCentres(TickStyle::Type2, g);
    EXPECT_EQ(std::vector<Point>(t1.points, t1.points + t1.count), type1);
    EXPECT_EQ(std::vector<Point>(t2.points, t2.points + t2.count), type2);
    for (int style : {0, 3, 255})
        EXPECT_EQ(ComputeTickCentres(TickStyle(style), g).count, 0);
}

TEST(TickGeometry, DotsAreCirclesInTheTickColour) {
    OpsRecorder ops;
    // The style argument decides which dots are drawn; the record holds None here and supplies
    // just the colour.
    DrawTicks(ops, TickStyle::Type2, Design(Pattern::MonoColor, TickStyle::None, false),
              ComputeDialGeometry({0, 0, 101, 101}));
    EXPECT_EQ(ops.text(),
              "circle 50 7 2 0x000005\ncircle 93 49 2 0x000005\n"
              "circle 50 93 2 0x000005\ncircle 7 50 2 0x000005\n");
}

TEST(BuildFace, FrameColourClipBoxes) {
    // The box has the dial's diameter and sits one pixel right and down: for 100 x 60 the circle
    // spans x 20 to 80, so the box runs from 21 to 81.
    EXPECT_EQ(FrameClipBox(ComputeDialGeometry({0, 0, 101, 101})), (Rect{1, 1, 101, 101}));
    EXPECT_EQ(FrameClipBox(ComputeDialGeometry({0, 0, 100, 60})), (Rect{21, 1, 81, 61}));
    // The frame colour must fill the rectangle before the round clip is set; the pattern then
    // covers the inside alone and leaves the frame showing.
    EXPECT_EQ(Build(Design(Pattern::MonoColor, TickStyle::None, true), 100, 60),
              "cliprect 0 0 100 60\nrect 0 0 100 60 0x000006\nclipellipse 21 1 81 61\n"
              "rect 0 0 100 60 0x000001\n");
}

TEST(BuildFace, ClipThenPatternThenTicks) {
    EXPECT_EQ(Build(Design(Pattern::MonoColor, TickStyle::Type2, false), 101, 101),
              "cliprect 0 0 101 101\nrect 0 0 101 101 0x000001\n"
              "circle 50 7 2 0x000005\ncircle 93 49 2 0x000005\n"
              "circle 50 93 2 0x000005\ncircle 7 50 2 0x000005\n");
}

TEST(BuildFace, PatternsAbove12LeaveOnlyFrameAndTicks) {
    // Without the frame colour nothing but the clip is set: the image keeps
    // what it held.  With it, the whole face shows the frame colour.
    EXPECT_EQ(Build(Design(Pattern(13), TickStyle::None, false), 48, 48), "cliprect 0 0 48 48\n");
    EXPECT_EQ(Build(Design(Pattern(200), TickStyle::None, true), 48, 48),
              "cliprect 0 0 48 48\nrect 0 0 48 48 0x000006\nclipellipse 1 1 49 49\n");
}

TEST(BuildFace, PictureOnlyWhenGiven) {
    const Image picture = MakeTestImage(4, 3);
    OpsRecorder ops;
    BuildFace(ops, Design(Pattern::Bitmap, TickStyle::None, false), ComputeDialGeometry({0, 0, 48, 48}),
              &picture);
    // The 4 x 3 picture is stretched to the full 48 x 48, without keeping its proportions.
    EXPECT_EQ(ops.text(), "cliprect 0 0 48 48\ntestimage 4 3\nstretch 48 48\n");
}

}  // namespace
}  // namespace sorika
