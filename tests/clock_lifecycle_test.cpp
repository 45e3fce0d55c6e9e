// Start-up, close and the end of the session, and RebuildFace, over the fake
// backend: what is created, shown and written, and when.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "bmp_builder.h"
#include "face_cases.h"
#include "fake_platform.h"
#include "instruments/pictures.h"

namespace sorika {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::RunningClock;

constexpr const char* kStartFailed = "起動時にエラーが発生しました。";
constexpr const char* kFallback =
    "ビットマップが読み込まれていないので、模様を「Mono Color」に設定し直します。";

TEST(ClockStart, FirstStartCreatesA48PixelClockAtTheTopRightAndRunsTheLoop) {
    FakePlatform fake;
    fake.metrics.screenWidth = 1280;
    fake.metrics.screens = {{0, 0, 1280, 800}};
    bool shownWhileLooping = false;
    fake.windows.script = [&](FakeWindow& w) {
        shownWhileLooping = w.shown;
        w.Send(msg::Close{});
    };
    Clock clock(fake.MakePlatform());
    EXPECT_EQ(RunClock(clock), 0);
    ASSERT_TRUE(fake.windows.created.has_value());
    EXPECT_EQ(fake.windows.created->outer, (Rect{1232, 0, 1280, 48}));
    EXPECT_FALSE(fake.windows.created->topMost);
    EXPECT_TRUE(fake.windows.created->acceptFiles);
    EXPECT_EQ(fake.windows.commonControlsInits, 1);
    EXPECT_TRUE(shownWhileLooping);
    EXPECT_EQ(fake.windows.window->updates, 1);
    EXPECT_TRUE(fake.messageBoxes.shown.empty());
    // The first close writes all thirteen values.
    EXPECT_EQ(fake.settings.commits, 1);
    EXPECT_EQ(fake.settings.values.size(), 13u);
    EXPECT_EQ(fake.settings.Dword("NowX"), 1232);
}

TEST(ClockStart, ClassRegistrationFailureEndsAtOnceWithNothingShownOrWritten) {
    FakePlatform fake;
    fake.windows.registerSucceeds = false;
    Clock clock(fake.MakePlatform());
    EXPECT_EQ(RunClock(clock), 0);
    EXPECT_FALSE(fake.windows.created.has_value());
    EXPECT_EQ(fake.windows.loopRuns, 0);
    EXPECT_EQ(fake.settings.readOpens, 0);
    EXPECT_EQ(fake.settings.writeOpens, 0);
    EXPECT_TRUE(fake.messageBoxes.shown.empty());
}

TEST(ClockStart, WindowCreationFailureShowsTheStartMessageAndWritesNothing) {
    FakePlatform fake;
    fake.windows.createSucceeds = false;
    Clock clock(fake.MakePlatform());
    EXPECT_EQ(RunClock(clock), 0);
    ASSERT_EQ(fake.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fake.messageBoxes.shown[0].owner, nullptr);
    EXPECT_EQ(fake.messageBoxes.shown[0].text, kStartFailed);
    EXPECT_EQ(fake.messageBoxes.shown[0].title, "SORIKA");
    EXPECT_EQ(fake.messageBoxes.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(fake.windows.loopRuns, 0);
    EXPECT_EQ(fake.settings.writeOpens, 0);
    EXPECT_EQ(clock.window, nullptr);
}

TEST(ClockStart, StoredPlaceAndFlagsAreUsed) {
    RunningClock c(-30, 700, 120, 90, 1, 1, 1);
    EXPECT_EQ(c.fake.windows.created->outer, (Rect{-30, 700, 90, 790}));
    EXPECT_TRUE(c.fake.windows.created->topMost);
    EXPECT_FALSE(c.window().shape.has_value());
    EXPECT_EQ(c.clock.face.image.width, 112);
}

TEST(ClockStart, APlaceOffEveryScreenStartsAtTheFirstStartPlace) {
    struct Case {
        int x, y, w, h;
        Rect expected;
    } cases[] = {
        {3000, 100, 48, 48, {1872, 0, 1920, 48}},        // a monitor to the right, unplugged
        {-500, -500, 48, 48, {1872, 0, 1920, 48}},       // above and left of everything
        {2000, 0, 100, 100, {1820, 0, 1920, 100}},       // the size is kept
        {1900, 1070, 48, 48, {1900, 1070, 1948, 1118}},  // partly on the screen: kept
    };
    for (const Case& k : cases) {
        RunningClock c(k.x, k.y, k.w, k.h);
        EXPECT_EQ(c.fake.windows.created->outer, k.expected) << k.x << "," << k.y;
    }
    // A second screen to the right keeps a place on it.
    FakePlatform fake;
    fake.metrics.screens.push_back({1920, 0, 3840, 1080});
    fake.settings.SetDword("NowX", 3000);
    fake.windows.script = [](FakeWindow&) {};
    Clock clock(fake.MakePlatform());
    RunClock(clock);
    EXPECT_EQ(fake.windows.created->outer.left, 3000);
}

TEST(ClockScreens, AScreenChangeMovesAClockLeftOffEveryScreenBackAsAtStart) {
    struct Case {
        const char* what;
        Rect at;                    // the window when the screens change
        std::vector<Rect> screens;  // the screens after the change
        Rect expected;
    } cases[] = {
        {"right monitor unplugged", {3000, 100, 3048, 148}, {{0, 0, 1920, 1080}}, {1872, 0, 1920, 48}},
        {"framed, size kept", {2500, 500, 2620, 590}, {{0, 0, 1920, 1080}}, {1800, 0, 1920, 90}},
        {"still on the other monitor",
         {3000, 100, 3048, 148},
         {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
         {3000, 100, 3048, 148}},
        {"partly on the screen", {1900, 1070, 1948, 1118}, {{0, 0, 1920, 1080}}, {1900, 1070, 1948, 1118}},
        {"resolution lowered", {1500, 900, 1548, 948}, {{0, 0, 1280, 800}}, {1232, 0, 1280, 48}},
    };
    for (const Case& k : cases) {
        RunningClock c(k.at.left, k.at.top, k.at.Width(), k.at.Height(), k.at.Width() == 48 ? 0 : 1);
        c.window().MoveTo(k.at.left, k.at.top);
        c.window().moves.clear();
        c.fake.metrics.screens = k.screens;
        c.fake.metrics.screenWidth = k.screens[0].right;
        EXPECT_EQ(c.Send(msg::DisplayChange{}), MessageResult::Value(0)) << k.what;
        EXPECT_EQ(c.window().GetWindowRect(), k.expected) << k.what;
        EXPECT_EQ(c.window().moves.size(), k.at == k.expected ? 0u : 1u) << k.what;
        // Nothing is written while the clock runs.
        EXPECT_EQ(c.fake.settings.commits, 0) << k.what;
    }
}

TEST(ClockStart, StoredPlacesAndSizesAtTheEndsOfTheRangeDoNotOverflow) {
    const std::int32_t big = 0x7FFFFFF0, small = -0x7FFFFFF0;
    struct Case {
        std::int32_t x, y, w, h;
    } cases[] = {{big, big, big, 48}, {small, small, big, big}, {0, 0, small, small}, {big, 0, -48, 48}};
    for (const Case& k : cases) {
        RunningClock c(k.x, k.y, k.w, k.h);
        const Rect& r = c.fake.windows.created->outer;
        if (k.w >= 0) {
            EXPECT_LE(r.left, r.right);
        }
        if (k.h >= 0) {
            EXPECT_LE(r.top, r.bottom);
        }
        EXPECT_TRUE(c.window().shown);
    }
}

// A stored size of nothing gives a window that is never shown, and is saved
// again as it is: every size starts at least as large as the smallest
// window, the frame and 8 client pixels (16 x 16 here), which shows a round
// face and is saved as such.
TEST(ClockStart, ASizeBelowTheSmallestWindowStartsAtTheSmallestWindow) {
    struct Case {
        std::int32_t x, y, w, h;
        Rect expected;
    } cases[] = {
        {1920, 0, 0, 0, {1904, 0, 1920, 16}},  // off the screen as well: the first-start place
        {1920, 0, -40, 48, {1904, 0, 1920, 48}},
        {300, 200, 8, 8, {300, 200, 316, 216}},  // 8 x 8 has no client area for a face
        {300, 200, 48, 15, {300, 200, 348, 216}},
    };
    for (const Case& k : cases) {
        RunningClock c(k.x, k.y, k.w, k.h);
        EXPECT_EQ(c.fake.windows.created->outer, k.expected) << k.w << " x " << k.h;
        ASSERT_TRUE(c.window().shape.has_value());
        EXPECT_GT(c.clock.geometry.r, 0u);
        c.Send(msg::Close{});
        EXPECT_EQ(c.fake.settings.Dword("width"), k.expected.right - k.expected.left);
        EXPECT_EQ(c.fake.settings.Dword("height"), k.expected.bottom - k.expected.top);
    }
}

TEST(ClockClose, CloseWritesOnceWithTheWindowRectangleAndEndsTheLoop) {
    RunningClock c(100, 100);
    c.window().MoveTo(250, 60);
    c.window().outer.right = 250 + 64;
    c.window().outer.bottom = 60 + 56;
    c.clock.settings.OldX = -7;
    EXPECT_EQ(c.Send(msg::Close{}), MessageResult::Value(0));
    EXPECT_EQ(c.fake.settings.commits, 1);
    EXPECT_EQ(c.fake.settings.Dword("NowX"), 250);
    EXPECT_EQ(c.fake.settings.Dword("NowY"), 60);
    EXPECT_EQ(c.fake.settings.Dword("width"), 64);
    EXPECT_EQ(c.fake.settings.Dword("height"), 56);
    EXPECT_EQ(c.fake.settings.Dword("OldX"), -7);
    EXPECT_TRUE(c.window().destroyed);
    EXPECT_EQ(c.fake.windows.quitCode, 0);
    // A second close or an end of session after it reach no clock.
    c.Send(msg::Close{});
    ClockWindowProc(c.clock, msg::EndSession{true});
    EXPECT_EQ(c.fake.settings.commits, 1);
}

TEST(ClockClose, EndOfSessionWritesOnceAndTheCancelledOneWritesNothing) {
    RunningClock c;
    EXPECT_EQ(c.Send(msg::EndSession{false}), MessageResult::Default());
    EXPECT_EQ(c.fake.settings.writeOpens, 0);
    EXPECT_FALSE(c.window().destroyed);
    EXPECT_FALSE(c.fake.windows.quitCode.has_value());

    EXPECT_EQ(c.Send(msg::EndSession{true}), MessageResult::Value(0));
    EXPECT_EQ(c.fake.settings.commits, 1);
    EXPECT_TRUE(c.window().destroyed);
    EXPECT_EQ(c.fake.windows.quitCode, 0);
    c.Send(msg::EndSession{true});
    EXPECT_EQ(c.fake.settings.commits, 1);
}

TEST(ClockClose, NothingIsWrittenWhileTheClockRuns) {
    RunningClock c;
    c.Send(msg::Command{1002, 0});
    c.Send(msg::Command{1003, 0});
    c.Send(msg::HitTest{{5, 5}, HitCode::Client});
    c.Send(msg::NonClientLeftUp{});
    c.Send(msg::Timer{100});
    c.window().Resize(80, 80);
    EXPECT_EQ(c.fake.settings.writeOpens, 0);
}

// RebuildFace with and without a window, and the picture fall-back.
class RebuildFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.clock.settings.Design.colour[0] = MakeColorRef(0x12, 0x34, 0x56);
        c.clock.settings.Design.pattern = Pattern::MonoColor;
        c.window().surfaceShows = 0;
    }
    void TearDown() override {
        if (!bmpPath.empty()) ::unlink(bmpPath.c_str());
    }
    void UseBitmapPattern(const std::string& path) {
        c.clock.settings.Design.pattern = Pattern::Bitmap;
        std::snprintf(c.clock.settings.BmpFile, sizeof c.clock.settings.BmpFile, "%s", path.c_str());
    }
    std::string WriteBmp() {
        test::Bmp bmp;
        bmp.width = 2;
        bmp.height = 1;
        bmp.rows = {{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}};  // red, green (BGR)
        const auto bytes = bmp.Bytes();
        bmpPath = ::testing::TempDir() + "clock_lifecycle_" + std::to_string(::getpid()) + ".bmp";
        FILE* f = std::fopen(bmpPath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return bmpPath;
    }

    RunningClock c;
    std::string bmpPath;
};

TEST_F(RebuildFaceTest, NullWindowRebuildsWithoutPainting) {
    EXPECT_EQ(RebuildFace(c.clock, nullptr), 0);
    EXPECT_EQ(c.window().surfaceShows, 0);
    EXPECT_EQ(c.clock.face.image.at(20, 20), 0x123456u);
}

TEST_F(RebuildFaceTest, WithTheWindowItRebuildsAndPaintsAtOnce) {
    EXPECT_EQ(RebuildFace(c.clock, &c.window()), 1);
    EXPECT_EQ(c.window().surfaceShows, 1);
    EXPECT_EQ(c.window().surface.at(20, 2), 0x123456u);
}

TEST_F(RebuildFaceTest, NoPictureFallsBackToMonoColorAfterTheMessage) {
    for (ClockWindow* owner : {static_cast<ClockWindow*>(&c.window()), static_cast<ClockWindow*>(nullptr)}) {
        UseBitmapPattern("");
        // While the box is open the face has not been rebuilt yet.
        c.clock.face.image.pixels.assign(c.clock.face.image.pixels.size(), 0xABCDEF);
        c.clock.face.built.reset();  // written behind the builds' back: no face is held
        Pixel whileOpen = 0;
        c.fake.messageBoxes.whileOpen = [&] { whileOpen = c.clock.face.image.at(20, 20); };
        c.fake.messageBoxes.shown.clear();
        RebuildFace(c.clock, owner);
        ASSERT_EQ(c.fake.messageBoxes.shown.size(), 1u);
        const auto& box = c.fake.messageBoxes.shown[0];
        EXPECT_EQ(box.owner, owner);
        EXPECT_EQ(box.text, kFallback);
        EXPECT_EQ(box.title, "SORIKA");
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(whileOpen, 0xABCDEFu);
        EXPECT_EQ(c.clock.settings.Design.pattern, Pattern::MonoColor);
        EXPECT_EQ(c.clock.face.image.at(20, 20), 0x123456u);
        // BmpFile keeps its value.
        EXPECT_STREQ(c.clock.settings.BmpFile, "");
    }
}

TEST_F(RebuildFaceTest, AnUnreadableFileFallsBackAndKeepsBmpFile) {
    UseBitmapPattern("/nonexistent/picture.bmp");
    RebuildFace(c.clock, &c.window());
    EXPECT_EQ(c.fake.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(c.clock.settings.Design.pattern, Pattern::MonoColor);
    EXPECT_STREQ(c.clock.settings.BmpFile, "/nonexistent/picture.bmp");
}

TEST_F(RebuildFaceTest, AReadablePictureLoadsSilentlyAndALoadedOneIsKept) {
    UseBitmapPattern(WriteBmp());
    EXPECT_EQ(RebuildFace(c.clock, &c.window()), 1);
    EXPECT_TRUE(c.fake.messageBoxes.shown.empty());
    EXPECT_TRUE(c.clock.pictures.loaded());
    EXPECT_EQ(c.clock.settings.Design.pattern, Pattern::Bitmap);
    // Stretched over the client: the left half red, the right half green.
    EXPECT_EQ(c.clock.face.image.at(5, 20), 0xFF0000u);
    EXPECT_EQ(c.clock.face.image.at(35, 20), 0x00FF00u);
    // With a picture loaded, BmpFile is not looked at again.
    std::snprintf(c.clock.settings.BmpFile, sizeof c.clock.settings.BmpFile, "/nonexistent");
    RebuildFace(c.clock, nullptr);
    EXPECT_TRUE(c.fake.messageBoxes.shown.empty());
    EXPECT_EQ(c.clock.face.image.at(35, 20), 0x00FF00u);
}

// A rebuild whose face inputs are unchanged keeps the face image (a pixel
// marked behind the builds' back survives it); a change of any other face
// input but the tick colour (which paints only the dots again, below), a new
// picture at the same address, or a new image of the same size builds the
// face again.
TEST_F(RebuildFaceTest, KeepsTheFaceWhenOnlyTheHandsChange) {
    DesignRecord& d = c.clock.settings.Design;
    RebuildFace(c.clock, nullptr);
    auto mark = [&] { c.clock.face.image.row(20)[20] = 0xABCDEFu; };
    auto rebuilt = [&] { return c.clock.face.image.at(20, 20) != 0xABCDEFu; };
    mark();
    d.handThickness = static_cast<std::uint8_t>(d.handThickness + 7);
    d.handColour ^= 0xFFu;
    d.handShape = HandShape::Triangle;
    RebuildFace(c.clock, &c.window());
    EXPECT_FALSE(rebuilt());
    const std::vector<std::function<void()>> changes = {
        [&] { d.colour[0] ^= 1u; },
        [&] { d.tickStyle = TickStyle::Type2; },
        [&] { d.frameColourOn = 1; },
        [&] { d.frameColour ^= 1u; },
        [&] { d.pattern = Pattern::Check1; },
        [&] { c.clock.face.Reset(c.clock.face.image.width, c.clock.face.image.height); },
        [&] {
            UseBitmapPattern(WriteBmp());
            c.clock.pictures.Release();
        },
        [&] {
            Image picture(3, 3, 0x00FF00u);
            c.clock.pictures.Replace(std::move(picture));  // same store, same address
        },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        mark();
        changes[i]();
        RebuildFace(c.clock, nullptr);
        EXPECT_TRUE(rebuilt()) << "change " << i;
    }
}

// Colours the face does not show: the pattern colours its background leaves
// out, the tick colour without ticks and the frame colour while it is off.
TEST_F(RebuildFaceTest, KeepsTheFaceWhenAColourItDoesNotShowChanges) {
    DesignRecord& d = c.clock.settings.Design;
    d.pattern = Pattern::Target2;  // draws with the first two colours
    d.frameColourOn = 0;
    d.tickStyle = TickStyle::None;
    RebuildFace(c.clock, nullptr);
    auto mark = [&] { c.clock.face.image.row(20)[20] = 0xABCDEFu; };
    auto rebuilt = [&] { return c.clock.face.image.at(20, 20) != 0xABCDEFu; };
    const std::vector<std::function<void()>> unseen = {
        [&] { d.colour[2] ^= 1u; },
        [&] { d.colour[3] ^= 1u; },
        [&] { d.tickColour ^= 1u; },
        [&] { d.frameColour ^= 1u; },
    };
    for (std::size_t i = 0; i < unseen.size(); ++i) {
        mark();
        unseen[i]();
        RebuildFace(c.clock, nullptr);
        EXPECT_FALSE(rebuilt()) << "change " << i;
    }
    mark();
    d.colour[1] ^= 1u;
    RebuildFace(c.clock, nullptr);
    EXPECT_TRUE(rebuilt());
}

// A change of the tick colour alone paints the dots again over the face it
// has: the result equals a face built afresh, and the pixels between the
// dots are not painted again (a mark there survives).
TEST(FaceImage, ATickColourChangePaintsOnlyTheDotsAgain) {
    struct Case {
        Pattern pattern;
        int w, h;
        std::uint8_t frameOn;
        TickStyle ticks;
    };
    const Case cases[] = {
        {Pattern::MonoColor, 48, 48, 0, TickStyle::Type1}, {Pattern::Target1, 67, 53, 1, TickStyle::Type1},
        {Pattern::Bitmap, 201, 160, 1, TickStyle::Type2}, {Pattern::Check1, 129, 131, 0, TickStyle::Type2},
        {Pattern::YinYang, 600, 600, 1, TickStyle::Type1},
        // Small dials, where the frame's clip cuts into the dots
        {Pattern::MonoColor, 9, 9, 1, TickStyle::Type1}, {Pattern::Amsterdam, 14, 13, 1, TickStyle::Type1},
        {Pattern::MonoColor, 21, 20, 1, TickStyle::Type2},
    };
    PictureStore pictures;
    pictures.Replace(MakeTestImage(37, 23));
    for (const Case& k : cases) {
        DesignRecord d = GoldenDesign();
        d.pattern = k.pattern;
        d.frameColourOn = k.frameOn;
        d.tickStyle = k.ticks;
        const DialGeometry g = ComputeDialGeometry({0, 0, k.w, k.h});
        FaceImage face;
        face.Reset(k.w, k.h);
        face.Build(d, g, pictures);
        face.image.row(g.cy)[g.cx] = 0xABCDEFu;  // the centre: no dot there
        d.tickColour = 8;
        face.Build(d, g, pictures);
        EXPECT_EQ(face.image.at(g.cx, g.cy), 0xABCDEFu) << k.w << "x" << k.h;
        FaceImage fresh;
        fresh.Reset(k.w, k.h);
        fresh.Build(d, g, pictures);
        fresh.image.row(g.cy)[g.cx] = 0;
        face.image.row(g.cy)[g.cx] = 0;
        EXPECT_EQ(face.image.pixels, fresh.image.pixels) << k.w << "x" << k.h;
    }
}

TEST(ClockStart, PictureFallbackAtStartComesBeforeTheWindowIsShown) {
    FakePlatform fake;
    const std::uint8_t design[36] = {};  // pattern 0: the picture; BmpFile missing
    fake.settings.values["Design"] = {kRegBinary, std::vector<std::uint8_t>(design, design + 36)};
    bool shownDuringBox = true;
    fake.messageBoxes.whileOpen = [&] { shownDuringBox = fake.windows.window->shown; };
    fake.windows.script = [](FakeWindow&) {};
    Clock clock(fake.MakePlatform());
    RunClock(clock);
    ASSERT_EQ(fake.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fake.messageBoxes.shown[0].owner, fake.windows.window.get());
    EXPECT_FALSE(shownDuringBox);
    EXPECT_TRUE(fake.windows.window->shown);
    EXPECT_EQ(clock.settings.Design.pattern, Pattern::MonoColor);
}

}  // namespace
}  // namespace sorika
