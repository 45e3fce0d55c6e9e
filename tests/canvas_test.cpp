// The software canvas against pixels real GDI drew (golden fixtures from the
// GDI oracle, each stored with the operations that produced it), plus
// invariants that hold over whole images.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "instruments/canvas_script.h"
#include "render/region.h"
#include "render/software_canvas.h"

namespace sorika {
namespace {

const std::string kGoldenDir = std::string(SORIKA_TEST_DATA) + "/golden/canvas/";
constexpr Pixel kBackground = 0xFFFFFF;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two outputs differ, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
    std::istringstream a(got), b(want);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "same lines";
        if (la != lb || ha != hb) {
            return "line " + std::to_string(line) + ": got '" + (ha ? la : "<end>") + "', GDI '" +
                   (hb ? lb : "<end>") + "'";
        }
    }
}

class GoldenFixture : public testing::TestWithParam<const char*> {};

TEST_P(GoldenFixture, MatchesTheOracle) {
    const std::string name = GetParam();
    const std::string ops = ReadFile(kGoldenDir + name + ".ops");
    const std::string want = ReadFile(kGoldenDir + name + ".out");
    ASSERT_FALSE(ops.empty()) << name;
    ASSERT_FALSE(want.empty()) << name;
    for (const bool gatherRows : {false, true}) {
        CanvasScriptLimits limits;
        limits.gatherRows = gatherRows;
        const CanvasScriptResult result = RunCanvasScript(ops, limits);
        EXPECT_EQ(result.status, 0) << result.error;
        EXPECT_TRUE(result.output == want)
            << name << (gatherRows ? " (rows gathered)" : "") << ": " << FirstDifference(result.output, want);
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, GoldenFixture,
                         testing::Values("rects", "ellipses", "circles", "regions", "lines", "polys",
                                         "chords", "images", "stretches", "clips", "colours", "syntax"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

// A scratch file of this process's own: the program runs once for each
// vector tier, at the same time.
std::string ScratchFile(const char* name) {
    return testing::TempDir() + name + "." + std::to_string(std::random_device{}());
}

TEST(CanvasOpsTool, WritesWhatTheInterpreterWrites) {
    const std::string out = ScratchFile("canvas_ops_chords.out");
    const std::string command = std::string(SORIKA_TOOL_EMULATOR SORIKA_TOOLS_DIR) + "/canvas-ops < " +
                                kGoldenDir + "chords.ops > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(ReadFile(out) == ReadFile(kGoldenDir + "chords.out"));
    std::remove(out.c_str());
}

// A SORIKA_CPU that names no tier is said on stderr, and the drawing is the
// baseline's: the same pixels.
TEST(CanvasOpsTool, AnUnknownTierIsSaidAndDrawsTheSame) {
    const std::string out = ScratchFile("canvas_ops_tier.out");
    const std::string err = ScratchFile("canvas_ops_tier.err");
    const std::string command = "SORIKA_CPU=avx512f " + std::string(SORIKA_TOOL_EMULATOR SORIKA_TOOLS_DIR) +
                                "/canvas-ops < " + kGoldenDir + "stretches.ops > " + out + " 2> " + err;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(ReadFile(out) == ReadFile(kGoldenDir + "stretches.out"));
    EXPECT_NE(ReadFile(err).find("SORIKA_CPU=avx512f names no tier"), std::string::npos) << ReadFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
}

// The masks of an output, one string per row, a vector per 'mask'.
std::vector<std::vector<std::string>> Masks(const std::string& output) {
    std::vector<std::vector<std::string>> masks(1);
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "-") {
            masks.emplace_back();
        } else {
            masks.back().push_back(line);
        }
    }
    masks.pop_back();
    return masks;
}

std::vector<std::string> RegionMask(const Region& region, int width, int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(width, '.'));
    for (const Span& s : region.spans) {
        if (s.y < 0 || s.y >= height) continue;
        for (int x = std::max(s.left, 0); x < std::min(s.right, width); ++x)
            rows[s.y][x] = '1';
    }
    return rows;
}

// The window shape comes from EllipticRegion's spans: they must be GDI's
// region for the boxes the clock uses (frameless windows at their sizes).
TEST(EllipticRegion, EqualsGdisRegionForWindowBoxes) {
    const auto masks = Masks(ReadFile(kGoldenDir + "regions.out"));
    ASSERT_EQ(masks.size(), 6u);
    struct Case {
        int width, height, l, t, r, b;
    };
    const Case cases[] = {{48, 48, 0, 0, 48, 48},
                          {48, 48, 4, 4, 43, 43},
                          {47, 47, 0, 0, 47, 47},
                          {40, 24, 0, 0, 40, 24},
                          {33, 48, 0, 0, 33, 48}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(RegionMask(EllipticRegion(c.l, c.t, c.r, c.b), c.width, c.height), masks[i + 1])
            << "box " << c.l << "," << c.t << "," << c.r << "," << c.b;
    }
}

TEST(EllipticRegion, SpansAreOrderedRowsOfTheShrunkBox) {
    const Region region = EllipticRegion(10, 20, 111, 81);
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(region.spans.front().y, 20);
    EXPECT_EQ(region.spans.back().y, 79);  // the bottom row of the box shrunk by one
    for (std::size_t i = 1; i < region.spans.size(); ++i) {
        EXPECT_EQ(region.spans[i].y, region.spans[i - 1].y + 1);
    }
    for (const Span& s : region.spans) {
        EXPECT_GE(s.left, 10);
        EXPECT_LE(s.right, 110);
        EXPECT_EQ(s.left - 10, 110 - s.right) << "row " << s.y;  // symmetric
    }
    EXPECT_FALSE(EllipticRegion(5, 5, 5, 40).empty());  // a column left of 5
    EXPECT_TRUE(EllipticRegion(5, 5, 6, 40).empty());
}

// Rows (fills, regions) and the ring of points (chords) come from two
// codings of one walk; they must agree on every row's first point.
TEST(EllipseWalk, RowsAreTheFirstPointsOfTheQuadrantWalk) {
    auto check = [](std::int64_t w, std::int64_t h) {
        std::vector<std::pair<std::int64_t, std::int64_t>> want, got;
        WalkEllipseQuadrant(w, h, [&](std::int64_t x, std::int64_t y) {
            if (want.empty() || want.back().first != y) want.push_back({y, x});
            return true;
        });
        WalkEllipseRows(w, h, [&](std::int64_t y, std::int64_t x) {
            got.push_back({y, x});
            return true;
        });
        EXPECT_EQ(got, want) << w << " x " << h;
    };
    for (std::int64_t w = 1; w <= 90; ++w) {
        for (std::int64_t h = 1; h <= 90; ++h)
            check(w, h);
    }
    for (const std::int64_t big : {1000, 2160, 3839, 3840, 32768}) {
        for (const std::int64_t other : {1, 2, 3, 7, 1023, 2160}) {
            check(big, other);
            check(other, big);
        }
    }
}

using Draw = std::function<void(Canvas&)>;

struct Shape {
    const char* name;
    Draw draw;
};

const Point kStar[] = {{20, 2}, {31, 36}, {3, 14}, {38, 14}, {9, 36}};

const Shape kShapes[] = {
    {"rect", [](Canvas& c) { c.FillRectangle(-5, 3, 35, 37, 0x0000FF); }},
    {"circle", [](Canvas& c) { c.FillCircle(20, 20, 17, 0x00FF00); }},
    {"ellipse", [](Canvas& c) { c.FillEllipse(1, 6, 40, 31, 0xFF0000); }},
    {"chord", [](Canvas& c) { c.FillChord(20, 20, 18, 2, 20, 30, 4, 0x00FFFF); }},
    {"polygon", [](Canvas& c) { c.FillPolygon(kStar, 5, 0xFF00FF); }},
    {"line", [](Canvas& c) { c.DrawLine(-10, 40, 45, -3, 0x000000); }},
    {"stretch",
     [](Canvas& c) {
         Image src(5, 3);
         for (std::size_t i = 0; i < src.pixels.size(); ++i)
             src.pixels[i] = Pixel(i * 0x101011);
         c.StretchImage(41, 37, src, 5, 3);
     }},
};

struct Clip {
    const char* name;
    bool elliptic;
    int l, t, r, b;
};

const Clip kClips[] = {{"rect", false, 7, 30, 33, 9},
                       {"ellipse", true, 4, 2, 37, 39},
                       {"small ellipse", true, 15, 15, 22, 20},
                       {"off canvas", true, -30, -30, 10, 12}};

TEST(SoftwareCanvas, ClippedEqualsUnclippedInsideTheClip) {
    constexpr int kSize = 41;
    for (const Shape& shape : kShapes) {
        for (const Clip& clip : kClips) {
            Image plain(kSize, kSize, kBackground), clipped(kSize, kSize, kBackground);
            SoftwareCanvas a(plain), b(clipped);
            shape.draw(a);
            if (clip.elliptic) {
                b.SetClipEllipse(clip.l, clip.t, clip.r, clip.b);
            } else {
                b.SetClipRectangle(clip.l, clip.t, clip.r, clip.b);
            }
            shape.draw(b);
            const Region allowed = clip.elliptic ? EllipticRegion(clip.l, clip.t, clip.r, clip.b)
                                                 : RectRegion(clip.l, clip.t, clip.r, clip.b);
            const auto inside = RegionMask(allowed, kSize, kSize);
            int differing = 0;
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const Pixel want = inside[y][x] == '1' ? plain.at(x, y) : kBackground;
                    differing += clipped.at(x, y) != want;
                }
            }
            EXPECT_EQ(differing, 0) << shape.name << " through " << clip.name;
        }
    }
}

// Random drawings (shapes over each other, clips, images copied and
// stretched in between) painted span by span and with the spans gathered
// and painted row by row, on images and on rows inside larger buffers: the
// same pixels, on images down to one pixel and
// of odd widths, with rows wholly covered (painted as blocks) and rows of
// many spans, and images wide enough for rows whose spans are resolved as
// well as rows whose few narrow spans are painted over the ground.
TEST(SoftwareCanvas, GatheredRowsPaintWhatSpansInOrderPaint) {
    std::mt19937 rng(14);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 400; ++round) {
        const int w = pick(0, 3) == 0 ? pick(1, 3) : pick(0, 3) == 0 ? pick(100, 400) : pick(1, 70);
        const int h = pick(0, 3) == 0 ? pick(1, 3) : pick(1, 70);
        Image source(pick(1, 90), pick(1, 90));
        for (Pixel& p : source.pixels)
            p = static_cast<Pixel>(rng()) & 0xFFFFFFu;
        std::vector<std::function<void(SoftwareCanvas&)>> ops;
        const int count = pick(0, 4) == 0 ? pick(30, 45) : pick(1, 12);  // rows past 32 spans too
        for (int k = 0; k < count; ++k) {
            const int x0 = pick(-10, w + 10), y0 = pick(-10, h + 10), x1 = pick(-10, w + 10),
                      y1 = pick(-10, h + 10);
            const COLORREF c = static_cast<COLORREF>(pick(0, 5) * 0x332211);
            switch (pick(0, 10)) {
                case 0: ops.push_back([=](SoftwareCanvas& a) { a.FillRectangle(x0, y0, x1, y1, c); }); break;
                case 1:  // the whole image, often unclipped: a ground under what follows
                    ops.push_back([=](SoftwareCanvas& a) {
                        if (x0 < y0) a.SetClipRectangle(-1, -1, w + 1, h + 1);
                        a.FillRectangle(0, 0, w, h, c);
                    });
                    break;
                case 2: {
                    const int r = pick(0, 30);
                    ops.push_back([=](SoftwareCanvas& a) { a.FillCircle(x0, y0, r, c); });
                    break;
                }
                case 3: ops.push_back([=](SoftwareCanvas& a) { a.FillEllipse(x0, y0, x1, y1, c); }); break;
                case 4: {
                    const int r = pick(1, 40);
                    ops.push_back(
                        [=](SoftwareCanvas& a) { a.FillChord(x0, y0, r, x1, y1, x0 - 5, y0 + 3, c); });
                    break;
                }
                case 5: {
                    const Point pts[5] = {{x0, y0},
                                          {x1, y1},
                                          {pick(-10, w + 10), pick(-10, h + 10)},
                                          {pick(-10, w + 10), pick(-10, h + 10)},
                                          {x1, y0}};
                    const int n = pick(2, 5);
                    ops.push_back([=](SoftwareCanvas& a) { a.FillPolygon(pts, n, c); });
                    break;
                }
                case 6: ops.push_back([=](SoftwareCanvas& a) { a.DrawLine(x0, y0, x1, y1, c); }); break;
                case 7: ops.push_back([=](SoftwareCanvas& a) { a.SetClipEllipse(x0, y0, x1, y1); }); break;
                case 8: ops.push_back([=](SoftwareCanvas& a) { a.SetClipRectangle(x0, y0, x1, y1); }); break;
                case 9:
                    ops.push_back([&source, x0, y0](SoftwareCanvas& a) {
                        a.StretchImage(x0, y0, source, source.width, source.height);
                    });
                    break;
                default:
                    ops.push_back([&source, x0, y0](SoftwareCanvas& a) { a.CopyImage(x0, y0, source); });
                    break;
            }
        }
        Image plain(w, h, kBackground), gathered(w, h, kBackground);
        SoftwareCanvas a(plain), b(gathered);
        // The same drawing on rows inside larger buffers (as a window's
        // client inside its backing store), painted both ways: the same
        // pixels, and nothing outside the rows.
        constexpr Pixel kOutside = 0x123456;
        const int gap = pick(1, 9);
        Image wide(w + gap, h + 2, kOutside), wideGathered(w + gap, h + 2, kOutside);
        auto inside = [&](Image& buffer) { return PixelRows{buffer.row(1) + 1, w, h, buffer.width}; };
        for (Image* buffer : {&wide, &wideGathered}) {
            const PixelRows rows = inside(*buffer);
            for (int y = 0; y < h; ++y)
                std::fill_n(rows.row(y), w, kBackground);
        }
        SoftwareCanvas c(inside(wide)), d(inside(wideGathered));
        b.BeginRows();
        d.BeginRows();
        for (const auto& op : ops) {
            op(a);
            op(b);
            op(c);
            op(d);
        }
        b.EndRows();
        d.EndRows();
        ASSERT_TRUE(plain.pixels == gathered.pixels) << "round " << round << ", " << w << " x " << h;
        for (const Image* buffer : {&wide, &wideGathered}) {
            int differing = 0;
            for (int y = 0; y < buffer->height; ++y) {
                for (int x = 0; x < buffer->width; ++x) {
                    const bool in = x >= 1 && x <= w && y >= 1 && y <= h;
                    differing += buffer->at(x, y) != (in ? plain.at(x - 1, y - 1) : kOutside);
                }
            }
            ASSERT_EQ(differing, 0) << "round " << round << ", " << w << " x " << h << " in rows of "
                                    << buffer->width << (buffer == &wide ? "" : ", gathered");
        }
    }
}

// Rectangles, which are gathered once for all their rows (and cut to an
// elliptic clip's rows when painted), between shapes gathered row by row
// and clips set in between: the same pixels as painting them in order.
// Each case draws on 24 x 20.
// A face inside a frame: a ground, an elliptic clip, rectangles cut to it
// and dots over them and under them (side by side, overlapping, across
// the clip's edge), on images down to one pixel and odd widths, the
// ellipse inside the image, wider or taller than it, or missing it.  The
// same face without the frame (no clip: rectangles not cut, the pieces of
// one set of them kept for all their rows), with a rectangle not cut under
// ones that are, and with shapes of one colour over each other (a dot over
// a dot, a star and its outline, wide ellipses).  Gathered as painted in
// order.
TEST(SoftwareCanvas, GatheredRowsOfShapesOverRectanglesInAnEllipseAsInOrder) {
    // 600 wide: rows whose spans cover too much to be painted over the bands.
    const int sizes[][2] = {{1, 1},   {2, 2},    {2, 1},    {1, 3},   {3, 5},
                            {65, 33}, {129, 40}, {40, 129}, {600, 24}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const int boxes[][4] = {
            {1, 1, w - 1, h - 1}, {-w, 1, 2 * w, h - 1}, {1, -h, w - 1, 2 * h}, {-w, -h, 2 * w, 2 * h},
            {-9, -9, -2, -2},     {0, 0, w, h},          {0, 0, 0, 0}};
        for (const auto& box : boxes) {
            const bool framed = box[2] != 0;
            for (int dots = 0; dots < 16; ++dots) {
                Image plain(w, h, kBackground), gathered(w, h, kBackground);
                SoftwareCanvas a(plain), b(gathered);
                b.BeginRows();
                for (SoftwareCanvas* c : {&a, &b}) {
                    c->FillRectangle(0, 0, w, h, 0x808080);
                    // A band not cut to the clip under bands that are, or two bands on the same rows.
                    const bool uncutFirst = framed && (dots & 4) != 0;
                    if (uncutFirst) c->FillRectangle(w / 2, h / 4, w, h - h / 4, 0x30A030);
                    if (framed) c->SetClipEllipse(box[0], box[1], box[2], box[3]);
                    c->FillRectangle(0, 0, w, h, 0x2040C0);
                    if (!uncutFirst) c->FillRectangle(w / 2, h / 4, w, h - h / 4, 0x30A030);
                    if (dots & 8) {  // rows of a few wide spans: laid over the bands, not painted over them
                        c->FillEllipse(-w / 3, h / 4, 2 * w / 3, h - h / 4, 0x00FF00);
                        // Red across the next, or beside it; then green over the first.
                        const int redLeft = (dots & 2) != 0 ? 2 * w / 3 : 4 * w / 5;
                        c->FillEllipse(redLeft, h / 4, w + w / 5, h - h / 4, 0xFF0000);
                        c->FillEllipse(w / 2, h / 4, 3 * w / 4, h - h / 4, 0x00FF00);
                        continue;
                    }
                    c->FillCircle(w / 2, h / 2 - 1, std::max(1, w / 5), 0xFF00FF);
                    if (dots & 1) c->FillRectangle(w / 3, 0, w - w / 3, h, 0x808080);  // over that dot
                    const int r = std::max(1, w / 8);
                    c->FillCircle(w / 4, h / 2, r, 0x0000FF);
                    c->FillCircle(w - w / 4, h / 2, r, 0x00FF00);
                    c->FillCircle(0, h / 3, r, 0x0000FF);                            // across the clip's edge
                    if (dots & 2) c->FillCircle(w / 4 + r / 2, h / 2, r, 0xFF0000);  // over a dot
                    if (dots & 4) {
                        c->FillCircle(w / 4 + r, h / 2 + r / 2, r, 0x0000FF);  // over a dot of its colour
                        const Point star[5] = {
                            {w / 2, 0}, {w / 5, h - 1}, {w - 1, h / 3}, {0, h / 3}, {w - w / 5, h - 1}};
                        c->FillPolygon(star, 5, 0xE0E0E0);
                        for (int k = 0; k < 5; ++k)
                            c->DrawLine(star[k].x, star[k].y, star[(k + 1) % 5].x, star[(k + 1) % 5].y,
                                        0xE0E0E0);
                    }
                }
                b.EndRows();
                ASSERT_TRUE(plain.pixels == gathered.pixels)
                    << w << " x " << h << ", box " << box[0] << " " << box[1] << " " << box[2] << " "
                    << box[3] << ", dots " << dots;
            }
        }
    }
}

TEST(SoftwareCanvas, GatheredRowsKeepTheOrderOfRectanglesAndShapes) {
    constexpr COLORREF kA = 0x0000FF, kB = 0x00FF00, kC = 0xFF0000;
    const struct {
        const char* name;
        std::function<void(SoftwareCanvas&)> draw;
    } cases[] = {
        {"a shape of one colour on both sides of a rectangle of another",
         [](SoftwareCanvas& c) {
             c.FillEllipse(0, 0, 10, 12, kA);
             c.FillRectangle(5, 0, 15, 20, kB);
             c.FillEllipse(8, 0, 18, 12, kA);
         }},
        {"rows under the same rectangles around rows with a shape of their own",
         [](SoftwareCanvas& c) {
             c.FillRectangle(2, 0, 20, 20, kA);
             c.FillRectangle(0, 5, 24, 9, kB);
             c.FillCircle(10, 10, 3, kC);
             c.FillRectangle(6, 3, 12, 17, kC);
         }},
        {"rectangles ending and starting on one row, over and under a line",
         [](SoftwareCanvas& c) {
             c.SetClipRectangle(1, 2, 23, 19);
             c.DrawLine(0, 0, 23, 19, kA);
             c.FillRectangle(0, 0, 24, 8, kB);
             c.FillRectangle(3, 8, 21, 14, kC);
             c.DrawLine(23, 0, 0, 19, kB);
             c.FillRectangle(0, 14, 12, 20, kA);
         }},
        {"rectangles under an elliptic clip, then under other clips",
         [](SoftwareCanvas& c) {
             c.FillRectangle(0, 0, 24, 20, kA);
             c.SetClipEllipse(2, 2, 22, 18);
             c.FillRectangle(0, 0, 24, 20, kB);
             c.FillCircle(12, 10, 4, kA);
             c.FillRectangle(-5, 4, 9, 30, kC);
             c.SetClipRectangle(0, 0, 12, 20);
             c.FillRectangle(6, 0, 18, 20, kB);
             c.SetClipEllipse(0, 0, 24, 20);
             c.FillRectangle(10, 8, 30, 12, kA);
         }},
    };
    for (const auto& test : cases) {
        Image plain(24, 20, kBackground), gathered(24, 20, kBackground);
        SoftwareCanvas a(plain), b(gathered);
        test.draw(a);
        b.BeginRows();
        test.draw(b);
        b.EndRows();
        EXPECT_TRUE(plain.pixels == gathered.pixels) << test.name;
    }
}

// Rows whose shapes each hold the ones drawn after them (discs on discs,
// as the target faces draw them), with shapes side by side drawn over them
// (dots, the halves of a disc), and rows where that breaks at one edge,
// late in the row or only by a pixel, with and without a ground and under
// an elliptic clip, on one- and two-pixel images and odd widths.  Rows
// are resolved (not painted in order) only where the shapes overlap by
// hundreds of pixels: hence the wide images.
TEST(SoftwareCanvas, GatheredNestedShapesPaintAsInOrder) {
    constexpr COLORREF kA = 0x0000FF, kB = 0x00FF00, kC = 0xFF0000, kD = 0x808080;
    const struct {
        const char* name;
        std::function<void(SoftwareCanvas&, int, int)> draw;
    } cases[] = {
        {"discs on discs over a ground, one sharing its left edge with the one under it",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.FillCircle(w / 2, h / 2, w / 3, kC);
             c.FillEllipse(w / 2 - w / 3, h / 2 - 2, w / 2 + 1, h / 2 + 2, kA);
         }},
        {"discs on discs, then a box one pixel past the outer disc's right edge",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, h / 2, w / 3, kB);
             c.FillCircle(w / 2, h / 2, w / 5, kC);
             c.FillRectangle(w / 2, 0, w / 2 + w / 3 + 2, h / 2, kD);
         }},
        {"a box across the whole width inside the nest, one a pixel short of it each side, and a disc",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.FillRectangle(-3, h / 3, w + 3, h / 2 + 1, kC);
             c.FillRectangle(1, h / 3, w - 1, h / 2 + 1, kB);
             c.FillCircle(w / 2, h / 2, w / 6, kD);
         }},
        {"the same disc twice, and discs side by side on it",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.FillCircle(w / 2, h / 2, w / 2, kC);
             c.FillCircle(w / 3, h / 2, w / 8, kA);
             c.FillCircle(2 * w / 3, h / 2, w / 8, kD);
         }},
        {"discs on a ground cut to an elliptic clip over another ground",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kD);
             c.SetClipEllipse(1, 1, w + 1, h + 1);
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.FillCircle(w / 2, h / 2, w / 4, kC);
             c.FillRectangle(0, h / 2, w / 2, h / 2 + 2, kB);
             c.FillCircle(w / 2, 2, 1, kA);
         }},
        {"halves side by side on nested discs, with dots in them, across their seam and on each other",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.FillCircle(w / 2, h / 2, w / 3, kC);
             c.FillEllipse(w / 4, h / 4, w / 2, 3 * h / 4, kA);
             c.FillEllipse(w / 2, h / 4, 3 * w / 4, 3 * h / 4, kD);
             c.FillCircle(w / 3, h / 2, 2, kB);
             c.FillCircle(w / 2, h / 3, 2, kC);
             c.FillCircle(2 * w / 3, h / 2, 3, kB);
             c.FillCircle(2 * w / 3 + 2, h / 2, 2, kA);
         }},
        {"triangles apart and dots on a ground: rows of spans side by side with only the ground under them",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kA);
             const Point left[3] = {{0, 0}, {w / 3, h - 1}, {0, h - 1}};
             const Point right[3] = {{w - 1, 0}, {w - 1, h - 1}, {2 * w / 3, h - 1}};
             c.FillPolygon(left, 3, kB);
             c.FillPolygon(right, 3, kB);
             c.FillCircle(w / 2 - 4, h / 2, 2, kC);
             c.FillCircle(w / 2 + 4, h / 2, 2, kD);
         }},
        {"discs side by side, a box over them, then dots, in an elliptic clip over a ground",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kD);
             c.SetClipEllipse(0, 0, w, h);
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.FillCircle(w / 4, h / 2, w / 5, kC);
             c.FillCircle(3 * w / 4, h / 2, w / 5, kA);
             c.FillRectangle(w / 3, h / 3, 2 * w / 3, 2 * h / 3, kD);
             c.FillCircle(w / 5, h / 2, 2, kB);
             c.FillCircle(4 * w / 5, h / 2, 2, kB);
         }},
        {"dots, a disc over some of them, the clip changed between discs, and a box over them",
         [](SoftwareCanvas& c, int w, int h) {
             c.FillRectangle(0, 0, w, h, kA);
             c.FillCircle(w / 2, 1, 3, kB);
             c.FillCircle(w / 3, h / 2, 2, kC);
             c.SetClipEllipse(2, 0, w - 2, h);
             c.FillCircle(w / 2, h / 2, w / 2, kB);
             c.SetClipRectangle(0, h / 4, w, h);
             c.FillCircle(w / 2, h / 2, w / 3, kC);
             c.FillRectangle(w / 4, h / 3, w / 2, h / 2, kD);
             c.FillCircle(w / 2, h / 2, w / 6, kA);
             c.FillCircle(w / 2 + 1, h / 2, w / 6, kB);
         }},
    };
    // Discs and halves of 63 to 65 rows and more, as well as short ones.
    const struct {
        int w, h;
    } sizes[] = {{1, 1},     {2, 2},   {2, 1},     {65, 9},    {701, 41},
                 {1000, 34}, {64, 64}, {127, 127}, {129, 129}, {300, 131}};
    for (const auto& test : cases) {
        for (const auto& size : sizes) {
            Image plain(size.w, size.h, kBackground), gathered(size.w, size.h, kBackground);
            SoftwareCanvas a(plain), b(gathered);
            test.draw(a, size.w, size.h);
            b.BeginRows();
            test.draw(b, size.w, size.h);
            b.EndRows();
            EXPECT_TRUE(plain.pixels == gathered.pixels) << test.name << ", " << size.w << " x " << size.h;
        }
    }
}

// An image that changes its size while rows are gathered: what was gathered
// for the old size (spans and bands, plain and cut to an elliptic clip) is
// dropped, and only what is drawn at the new size is painted.
TEST(SoftwareCanvas, GatheredRowsOfAnImageThatChangedItsSizeAreDropped) {
    constexpr COLORREF kA = 0x0000FF, kB = 0x00FF00;
    const std::function<void(SoftwareCanvas&)> before[] = {
        [](SoftwareCanvas& c) { c.FillRectangle(0, 0, 24, 21, kA); },
        [](SoftwareCanvas& c) { c.FillEllipse(0, 0, 24, 22, kA); },
        [](SoftwareCanvas& c) {
            c.SetClipEllipse(0, 0, 24, 22);
            c.FillRectangle(0, 0, 24, 21, kA);
        },
    };
    for (std::size_t i = 0; i < std::size(before); ++i) {
        Image image(24, 22, kBackground);
        SoftwareCanvas c(image);
        c.BeginRows();
        before[i](c);
        image = Image(16, 16, kBackground);
        c.FillRectangle(6, 2, 10, 6, kB);
        c.EndRows();
        Image expected(16, 16, kBackground);
        SoftwareCanvas(expected).FillRectangle(6, 2, 10, 6, kB);
        EXPECT_TRUE(image.pixels == expected.pixels) << "case " << i;
    }
}

// The elliptic clip set again with the same box (as every build of a
// framed face does, after a rectangular clip in between, and after the
// image changed size) allows the same pixels as when it was first set.
TEST(SoftwareCanvas, EllipticClipSetAgainAllowsTheSamePixels) {
    const int boxes[][4] = {{1, 1, 31, 31}, {-5, 3, 20, 40}, {4, 4, 5, 30}, {30, 30, 2, 2}, {0, 0, 0, 0}};
    for (const auto& b : boxes) {
        Image once(33, 31, kBackground), again(33, 31, kBackground);
        SoftwareCanvas first(once), second(again);
        first.SetClipEllipse(b[0], b[1], b[2], b[3]);
        first.FillRectangle(0, 0, 33, 31, 0x123456);
        for (const auto& other : boxes)
            second.SetClipEllipse(other[0], other[1], other[2], other[3]);
        second.SetClipEllipse(b[0], b[1], b[2], b[3]);
        second.SetClipRectangle(0, 0, 33, 31);
        second.FillRectangle(0, 0, 33, 31, kBackground);
        second.SetClipEllipse(b[0], b[1], b[2], b[3]);
        second.FillRectangle(0, 0, 33, 31, 0x123456);
        EXPECT_TRUE(once.pixels == again.pixels) << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
        // A new size: the rows of the old one are not reused.
        again = Image(20, 40, kBackground);
        once = Image(20, 40, kBackground);
        SoftwareCanvas fresh(once);
        fresh.SetClipEllipse(b[0], b[1], b[2], b[3]);
        fresh.FillRectangle(0, 0, 20, 40, 0x123456);
        second.SetClipEllipse(b[0], b[1], b[2], b[3]);
        second.FillRectangle(0, 0, 20, 40, 0x123456);
        EXPECT_TRUE(once.pixels == again.pixels)
            << "resized: " << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    }
}

TEST(SoftwareCanvas, CircleNeverLeavesItsBox) {
    for (int r = 0; r <= 70; ++r) {
        const int size = 2 * r + 5, c = r + 2;
        Image image(size, size, kBackground);
        SoftwareCanvas canvas(image);
        canvas.FillCircle(c, c, r, 0);
        int painted = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (image.at(x, y) == kBackground) continue;
                ++painted;
                EXPECT_TRUE(x >= c - r && x <= c + r && y >= c - r && y <= c + r)
                    << "r " << r << " paints " << x << "," << y;
            }
        }
        if (r > 0) {
            // It touches all four sides of its box.
            EXPECT_NE(image.at(c - r, c), kBackground) << r;
            EXPECT_NE(image.at(c + r, c), kBackground) << r;
            EXPECT_NE(image.at(c, c - r), kBackground) << r;
            EXPECT_NE(image.at(c, c + r), kBackground) << r;
        } else {
            EXPECT_EQ(painted, 0);
        }
    }
}

// Ellipses of more box sizes than the canvas keeps the rows of, drawn
// again and again on one canvas in changing orders and places (the same
// width with another height and the other way round, boxes partly outside):
// each paints what the same ellipse paints on a fresh canvas.
TEST(SoftwareCanvas, EllipsesOfManySizesOnOneCanvasPaintAsOnAFreshOne) {
    constexpr int kBoxes[][2] = {{20, 20}, {20, 31}, {31, 20}, {3, 40},  {40, 3}, {17, 16},
                                 {16, 17}, {9, 9},   {25, 12}, {12, 25}, {33, 33}};
    constexpr int kCount = 11;
    Image image(40, 40, kBackground);
    SoftwareCanvas canvas(image);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < kCount; ++i) {
            const int k = (i * (pass + 2) + pass) % kCount;
            const int x = (pass * 5 + k) % 9 - 3, y = (pass * 3 + 2 * k) % 7 - 3;
            const int right = x + kBoxes[k][0], bottom = y + kBoxes[k][1];
            std::fill(image.pixels.begin(), image.pixels.end(), kBackground);
            canvas.FillEllipse(x, y, right, bottom, 0);
            Image fresh(40, 40, kBackground);
            SoftwareCanvas(fresh).FillEllipse(x, y, right, bottom, 0);
            EXPECT_TRUE(image.pixels == fresh.pixels) << "pass " << pass << ", box " << kBoxes[k][0] << " x "
                                                      << kBoxes[k][1] << " at " << x << "," << y;
        }
    }
}

// The yin-yang pattern draws the two halves of a disc as chords between the
// ends of its horizontal diameter: together they must be the ellipse of the
// same box, pixel for pixel, with no pixel painted twice.
TEST(SoftwareCanvas, YinYangChordsCoverTheEllipseExactly) {
    for (int r = 4; r <= 150; r += (r < 40 ? 1 : 7)) {
        const int size = 2 * r + 4, c = r + 2;
        Image lower(size, size, kBackground), upper(size, size, kBackground), disc(size, size, kBackground);
        SoftwareCanvas(lower).FillChord(c, c, r, c - r, c, c + r, c, 0);
        SoftwareCanvas(upper).FillChord(c, c, r, c + r, c, c - r, c, 0);
        SoftwareCanvas(disc).FillEllipse(c - r, c - r, c + r, c + r, 0);
        int overlap = 0, wrong = 0;
        for (std::size_t i = 0; i < disc.pixels.size(); ++i) {
            const bool a = lower.pixels[i] != kBackground, b = upper.pixels[i] != kBackground;
            overlap += a && b;
            wrong += (a || b) != (disc.pixels[i] != kBackground);
        }
        EXPECT_EQ(overlap, 0) << "r " << r;
        EXPECT_EQ(wrong, 0) << "r " << r;
    }
}

// Shapes anywhere in the int range: no overflow (the sanitizer build checks),
// no endless loop, and the visible pixels are the right ones.
TEST(SoftwareCanvas, FarCoordinatesStayExact) {
    Image image(16, 16, kBackground);
    SoftwareCanvas canvas(image);
    canvas.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image.at(i, i), 0u) << i;
    EXPECT_EQ(image.at(1, 0), kBackground);

    canvas.FillRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x123456);
    for (const Pixel p : image.pixels)
        ASSERT_EQ(p, ToPixel(0x123456));
    canvas.FillRectangle(INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0);  // inverted: (min, max]
    for (const Pixel p : image.pixels)
        ASSERT_EQ(p, 0u);

    const Point far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    canvas.FillPolygon(far, 4, 0xFFFFFF);
    for (const Pixel p : image.pixels)
        ASSERT_EQ(p, kBackground);

    // Huge curved shapes draw nothing rather than walk billions of steps.
    canvas.FillCircle(INT_MAX, INT_MAX, INT_MAX, 0);
    canvas.FillEllipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
    canvas.FillChord(INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
    canvas.SetClipEllipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    canvas.ClearClip();
    // Far radials keep their direction: the lower half of a disc.
    canvas.FillChord(8, 8, 4, INT_MIN, 8, INT_MAX, 8, 0);
    EXPECT_EQ(image.at(8, 11), 0u);
    EXPECT_EQ(image.at(8, 5), kBackground);
    Image src(2, 2, 0x00FF00);
    canvas.StretchImage(INT_MAX, INT_MAX, src, 2, 2);
    EXPECT_EQ(image.at(15, 15), 0x00FF00u);
    canvas.CopyImage(INT_MIN, INT_MIN, src);
}

// A chord's radials count by their direction alone: radials pointing the
// same way from the centre, one a few pixels long and one reaching to the
// int limits, give the same chord, in every direction of the octants and
// their halves and for radii either side of the walk's first rows.
TEST(SoftwareCanvas, ChordRadialsNearTheIntLimitsKeepTheirDirection) {
    const int dirs[][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2}, {-2, 2}, {-2, 1},
                           {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}};
    constexpr int kFar = (INT_MAX - 40) / 2;
    for (const int r : {1, 2, 5, 17}) {
        const int c = r + 2, size = 2 * r + 4;
        for (const auto& a : dirs) {
            for (const auto& b : dirs) {
                Image near(size, size, kBackground), far(size, size, kBackground);
                SoftwareCanvas(near).FillChord(c, c, r, c + a[0], c - a[1], c + b[0], c - b[1], 0);
                SoftwareCanvas(far).FillChord(c, c, r, c + a[0] * kFar, c - a[1] * kFar, c + b[0] * kFar,
                                              c - b[1] * kFar, 0);
                ASSERT_TRUE(near.pixels == far.pixels)
                    << "r " << r << " from " << a[0] << "," << a[1] << " to " << b[0] << "," << b[1];
            }
        }
    }
}

TEST(SoftwareCanvas, FollowsItsImageWhenResized) {
    Image image(8, 8, kBackground);
    SoftwareCanvas canvas(image);
    canvas.SetClipRectangle(0, 0, 2, 2);
    image = Image(20, 10, kBackground);
    canvas.FillRectangle(0, 0, 20, 10, 0);  // the clip was reset with the size
    for (const Pixel p : image.pixels)
        ASSERT_EQ(p, 0u);
}

TEST(CanvasScript, StopsAtAnUnknownOperation) {
    const CanvasScriptResult r = RunCanvasScript("size 2 1 0\nmask\norigin 1 1\nmask\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "..\n-\n");
    EXPECT_NE(r.error.find("origin"), std::string::npos);
}

TEST(CanvasScript, TimesBenchBlocks) {
    const CanvasScriptResult r =
        RunCanvasScript("size 8 8 0\nbench 3\nrect 0 0 8 8 255\nend\nmask\nbench 0\nend\n");
    EXPECT_EQ(r.status, 0);
    unsigned passes = 0;
    double median = -1, minimum = -1;
    ASSERT_EQ(std::sscanf(r.output.c_str(), "bench %u %lf %lf\n", &passes, &median, &minimum), 3);
    EXPECT_EQ(passes, 3u);
    EXPECT_LE(minimum, median);
    EXPECT_NE(r.output.find("########\n-\nbench 0 0.000 0.000\n"), std::string::npos);
}

TEST(CanvasScript, BadInputIsRefusedSafely) {
    // Sizes too large to allocate, truncated image rows, a polygon claiming
    // more points than it has, a negative canvas.
    const char* inputs[] = {
        "size 2000000000 2000000000 0\nrect 0 0 5 5 1\nmask\n",
        "size 4 4 0\nimage 3 1000\n1 2 3\n4\nstretch 4 4\ncopy 4 4\nhex\n",
        "size 4 4 0\npoly 1 1000000000 1 1 3 3\nmask\n",
        "size -4 -4 0\nrect 0 0 1 1 1\nmask\nhex\ndump\n",
        "size 4 4 0\ntestimage 0 -5\nstretch 4 4\ncopy 4 4\nmask\n",
    };
    for (const char* input : inputs) {
        const CanvasScriptResult r = RunCanvasScript(input);
        EXPECT_EQ(r.status, 0) << input;
    }
    // As the oracle does: an image takes its next H lines whatever they
    // hold, and before any image the source is a fresh DC's black pixel.
    EXPECT_EQ(RunCanvasScript("size 3 3 0xFFFFFF\nimage 3 3\n1 2 3\n4\nstretch 3 3\nmask\n").output,
              "...\n...\n...\n-\n");
    EXPECT_EQ(RunCanvasScript("size 3 3 0xFFFFFF\ncopy 3 3\nmask\n").output, "0..\n...\n...\n-\n");
}

}  // namespace
}  // namespace sorika
