// The backgrounds' bounds and arithmetic, checked as the exact operation
// sequences they give to a canvas.
#include "render/patterns.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "instruments/ops_recorder.h"

namespace sorika {
namespace {

DesignRecord Colours() {
    DesignRecord d{};
    d.colour[0] = 1;
    d.colour[1] = 2;
    d.colour[2] = 3;
    d.colour[3] = 4;
    return d;
}

std::string Draw(Pattern p, int w, int h, const Image* picture = nullptr) {
    OpsRecorder ops;
    DrawPattern(ops, p, Colours(), ComputeDialGeometry({0, 0, w, h}), picture);
    return ops.text();
}

// The numbers of every line of the given operation, in order.
std::vector<std::vector<long>> Args(const std::string& text, const std::string& op) {
    std::vector<std::vector<long>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name != op) continue;
        std::vector<long> v;
        std::string w;
        while (words >> w)
            v.push_back(std::stol(w, nullptr, 0));
        out.push_back(v);
    }
    return out;
}

using Rows = std::vector<std::vector<long>>;

TEST(Patterns, TargetRadiiRoundDownUnsigned) {
    EXPECT_EQ(Draw(Pattern::Target1, 100, 100),
              "rect 0 0 100 100 0x000001\n"
              "circle 50 50 50 0x000004\ncircle 50 50 35 0x000003\n"
              "circle 50 50 21 0x000002\ncircle 50 50 7 0x000001\n");
    EXPECT_EQ(Draw(Pattern::Target2, 100, 100),
              "rect 0 0 100 100 0x000002\n"
              "circle 50 50 50 0x000001\ncircle 50 50 38 0x000002\n"
              "circle 50 50 27 0x000001\ncircle 50 50 16 0x000002\n"
              "circle 50 50 5 0x000001\n");
    // A wide client: round discs of the shorter side's radius, centred.
    EXPECT_EQ(Args(Draw(Pattern::Target1, 100, 60), "circle")[0], (std::vector<long>{50, 30, 30, 4}));
}

TEST(Patterns, BandsAndQuadrants) {
    EXPECT_EQ(Draw(Pattern::Amsterdam, 100, 100),
              "rect 0 0 100 33 0x000001\nrect 0 33 100 66 0x000002\nrect 0 66 100 100 0x000003\n");
    EXPECT_EQ(Draw(Pattern::Normandie, 10, 7),
              "rect 0 0 3 7 0x000001\nrect 3 0 6 7 0x000002\nrect 6 0 10 7 0x000003\n");
    // Odd sizes: each quadrant is W / 2 by H / 2, the last column and row stay.
    EXPECT_EQ(Draw(Pattern::Check1, 101, 61),
              "rect 0 0 50 30 0x000001\nrect 50 0 100 30 0x000002\n"
              "rect 0 30 50 60 0x000003\nrect 50 30 100 60 0x000004\n");
    EXPECT_EQ(Draw(Pattern::MonoColor, 48, 48), "rect 0 0 48 48 0x000001\n");
}

TEST(Patterns, CheckerboardCellBounds) {
    struct Case {
        Pattern pattern;
        int w;
        std::vector<long> bounds;
    } cases[] = {
        {Pattern::Check2, 10, {0, 2, 5, 7, 10}},
        {Pattern::Check3, 10, {0, 1, 2, 3, 5, 6, 7, 8, 10}},
        {Pattern::Check2, 100, {0, 25, 50, 75, 100}},
        {Pattern::Check3, 100, {0, 12, 25, 37, 50, 62, 75, 87, 100}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.bounds.size()) - 1;
        const Rows rects = Args(Draw(c.pattern, c.w, c.w), "rect");
        ASSERT_EQ(rects.size(), static_cast<std::size_t>(n * n));
        // Row by row from the top, each row from the left; top-left colour 1.
        for (int k = 0; k < n; ++k) {
            for (int col = 0; col < n; ++col) {
                const std::vector<long> expected = {c.bounds[col], c.bounds[k], c.bounds[col + 1],
                                                    c.bounds[k + 1], (col + k) % 2 ? 2 : 1};
                EXPECT_EQ(rects[k * n + col], expected) << "W " << c.w << " cell " << col << "," << k;
            }
        }
    }
}

TEST(Patterns, StarPoints) {
    EXPECT_EQ(Draw(Pattern::Pentagon, 100, 100),
              "rect 0 0 100 100 0x000001\npoly 0x000002 5 50 0 79 90 2 34 97 34 20 90\n");
    EXPECT_EQ(Draw(Pattern::David, 100, 100),
              "rect 0 0 100 100 0x000001\n"
              "poly 0x000002 3 50 0 93 74 6 75\npoly 0x000002 3 50 100 93 25 6 24\n");
    // Centred on a wide client with the radius of its height.
    EXPECT_EQ(Args(Draw(Pattern::Pentagon, 100, 60), "poly")[0][2], 50);
    EXPECT_EQ(Args(Draw(Pattern::Pentagon, 100, 60), "poly")[0][3], 0);
}

TEST(Patterns, MondrianBlocksThenBars) {
    EXPECT_EQ(Draw(Pattern::Mondrian, 100, 100),
              "rect 0 0 100 100 0x000001\n"
              "rect 10 10 55 40 0x000002\nrect 60 75 90 95 0x000003\n"
              "rect 0 5 100 10 0x000004\nrect 0 40 100 45 0x000004\n"
              "rect 0 70 100 75 0x000004\nrect 0 90 100 95 0x000004\n"
              "rect 5 0 10 100 0x000004\nrect 55 0 60 100 0x000004\nrect 90 0 95 100 0x000004\n");
}

TEST(Patterns, YinYangChordsAndDiscs) {
    EXPECT_EQ(Draw(Pattern::YinYang, 101, 101),
              "rect 0 0 101 101 0x000003\n"
              "chord 50 50 50 0 50 100 50 0x000001\nchord 50 50 50 100 50 0 50 0x000002\n"
              "ellipse 0 25 50 75 0x000001\nellipse 50 25 100 75 0x000002\n");
    // Odd radius: h = r / 2 rounds down.
    EXPECT_EQ(Args(Draw(Pattern::YinYang, 100, 62), "ellipse")[0], (std::vector<long>{19, 16, 50, 46, 1}));
}

TEST(Patterns, PictureStretchedOverTheClient) {
    const Image picture = MakeTestImage(7, 5);
    EXPECT_EQ(Draw(Pattern::Bitmap, 100, 60, &picture), "testimage 7 5\nstretch 100 60\n");
    EXPECT_EQ(Draw(Pattern::Bitmap, 100, 60, nullptr), "");
    const Image none;
    EXPECT_EQ(Draw(Pattern::Bitmap, 100, 60, &none), "");
}

TEST(Patterns, ValuesAbove12DrawNothing) {
    for (int p = 13; p <= 255; ++p)
        EXPECT_EQ(Draw(Pattern(p), 101, 101), "") << p;
}

// A face built again after a change of a colour its background does not
// draw with is kept as it is, so the count must name every colour drawn.
TEST(Patterns, ColourCountNamesExactlyTheColoursDrawn) {
    const Image picture = MakeTestImage(7, 5);
    const DialGeometry g = ComputeDialGeometry({0, 0, 101, 81});
    for (int p = 0; p <= kPatternCount; ++p) {
        const auto pattern = static_cast<Pattern>(p);
        OpsRecorder base;
        DrawPattern(base, pattern, Colours(), g, &picture);
        for (int slot = 0; slot < 4; ++slot) {
            DesignRecord d = Colours();
            d.colour[slot] = 0x123456;
            OpsRecorder changed;
            DrawPattern(changed, pattern, d, g, &picture);
            EXPECT_EQ(changed.text() != base.text(), slot < PatternColourCount(pattern))
                << "pattern " << p << ", colour " << slot;
        }
    }
}

TEST(Patterns, EmptyClientDrawsEmptyShapes) {
    // A 0 x 0 face: everything collapses to the origin but nothing fails.
    EXPECT_EQ(Draw(Pattern::Pentagon, 0, 0), "rect 0 0 0 0 0x000001\npoly 0x000002 5 0 0 0 0 0 0 0 0 0 0\n");
}

}  // namespace
}  // namespace sorika
