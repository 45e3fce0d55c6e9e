// The Qt clock window on the offscreen platform: its flags, mask and sizes
// after the start, the toggles, resizes through the frame, dragging, and the
// timer and time sources.
#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "app/clock.h"
#include "app/clock_settings_io.h"
#include "fake_platform.h"
#include "model/settings_store.h"
#include "platform/qt/qt_platform.h"
#include "render/face.h"
#include "render/region.h"
#include "render/software_canvas.h"

namespace sorika::qt {
namespace {

// The clock's handler, counting the paint messages it is given.
struct PaintCounter final : WindowHandler {
    WindowHandler* clock = nullptr;
    int paints = 0;
    MessageResult Handle(ClockWindow& window, const ClockMessage& message) override {
        paints += std::holds_alternative<msg::Paint>(message) ? 1 : 0;
        return clock->Handle(window, message);
    }
};

// A clock on the Qt backend, started as the program starts it (without the
// message loop), with its settings in memory.
struct QtClock {
    QtBackend backend;
    testing::MemoryHive hive;
    std::unique_ptr<Clock> clock;
    PaintCounter handler;
    QtClockWindow* window = nullptr;

    explicit QtClock(int x, int y, int w, int h, int frame = 0, int topMost = 0) {
        hive.SetDword("NowX", x);
        hive.SetDword("NowY", y);
        hive.SetDword("width", w);
        hive.SetDword("height", h);
        hive.SetDword("FrameFlag", frame);
        hive.SetDword("TopMostFlag", topMost);
        Platform p = backend.MakePlatform();
        p.settings = &hive;
        clock = std::make_unique<Clock>(p);
        LoadClockSettings(*clock);
        WindowCreation creation;
        creation.outer = OuterRect(clock->settings);
        creation.topMost = clock->settings.TopMostFlag != 0;
        handler.clock = &clock->handler;
        backend.windows.CreateClockWindow(creation, handler);
        window = backend.windows.window();
        window->Show();
    }

    void Mouse(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(local), QPointF(window->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(window, &e);
    }
    // Press at `from`, move to `to` (window coordinates at the press), release.
    void Drag(QPoint from, QPoint to) {
        const QPoint origin = window->pos();
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const QPoint target = origin + to;  // in screen coordinates
        QMouseEvent move(QEvent::MouseMove, QPointF(window->mapFromGlobal(target)), QPointF(target),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(window->mapFromGlobal(target)), QPointF(target),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &up);
    }
};

QRegion ExpectedMask(int l, int t, int r, int b) { return MaskFromRegion(EllipticRegion(l, t, r, b)); }

TEST(QtClockWindow, FirstStartIsAFramelessToolWindowAtTheTopRight) {
    QtSystemMetrics metrics;
    QtClock c(metrics.ScreenWidth() - 48, 0, 48, 48);
    const Qt::WindowFlags flags = c.window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(c.window->acceptDrops());
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_EQ(c.window->geometry(), QRect(metrics.ScreenWidth() - 48, 0, 48, 48));
    EXPECT_EQ(c.window->GetClientRect(), (Rect{0, 0, 40, 40}));
    EXPECT_EQ(c.window->Surface().width, 40);  // the client's pixels, in a paint or not
    EXPECT_EQ(c.clock->face.image.width, 40);
    EXPECT_EQ(c.window->mask(), ExpectedMask(4, 4, 43, 43));
    EXPECT_EQ(c.window->windowTitle(), QStringLiteral("SORIKA"));
}

TEST(QtClockWindow, MaskIsTheEllipticRegionSpanForSpan) {
    const Region region = EllipticRegion(4, 4, 103, 63);
    const QRegion mask = MaskFromRegion(region);
    std::size_t rows = 0;
    for (const Span& s : region.spans) {
        for (int x = s.left - 2; x < s.right + 2; ++x)
            EXPECT_EQ(mask.contains(QPoint(x, s.y)), x >= s.left && x < s.right) << x << "," << s.y;
        ++rows;
    }
    EXPECT_GT(rows, 50u);
    EXPECT_FALSE(mask.contains(QPoint(53, region.spans.front().y - 1)));
}

TEST(QtClockWindow, TopMostAtStartAndToggledLive) {
    QtClock c(10, 10, 48, 48, 0, 1);
    EXPECT_TRUE(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const WId id = c.window->winId();
    ClockWindowProc(*c.clock, msg::Command{1003, 0});
    EXPECT_FALSE(c.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(c.window->windowHandle(), nullptr);
    EXPECT_FALSE(c.window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    ClockWindowProc(*c.clock, msg::Command{1003, 0});
    EXPECT_TRUE(c.window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Neither hidden nor made anew.
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_EQ(c.window->winId(), id);
}

TEST(QtClockWindow, DoubleClickTogglesTheFrameAndTheMask) {
    QtClock c(100, 100, 108, 68);
    EXPECT_EQ(c.window->mask(), ExpectedMask(24, 4, 83, 63));
    c.Mouse(QEvent::MouseButtonDblClick, QPoint(54, 34), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(c.clock->settings.FrameFlag, 1);
    EXPECT_TRUE(c.window->mask().isEmpty());
    EXPECT_FALSE(c.window->shaped());
    c.Mouse(QEvent::MouseButtonDblClick, QPoint(54, 34), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(c.clock->settings.FrameFlag, 0);
    EXPECT_EQ(c.window->mask(), ExpectedMask(24, 4, 83, 63));
}

TEST(QtClockWindow, HitCodesOfTheFrame) {
    QtClock c(0, 0, 100, 80, 1);
    struct Case {
        QPoint at;
        HitCode code;
    } cases[] = {
        {{50, 40}, HitCode::Client},  {{0, 40}, HitCode::Left},       {{99, 40}, HitCode::Right},
        {{50, 0}, HitCode::Top},      {{50, 79}, HitCode::Bottom},    {{0, 0}, HitCode::TopLeft},
        {{99, 0}, HitCode::TopRight}, {{0, 79}, HitCode::BottomLeft}, {{99, 79}, HitCode::BottomRight},
        {{3, 5}, HitCode::TopLeft},   {{4, 40}, HitCode::Client},     {{96, 40}, HitCode::Right},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.window->DefaultHitCode(k.at), k.code) << k.at.x() << "," << k.at.y();
    // The clock turns the client into the caption; frame codes pass.
    EXPECT_EQ(c.window->HitTestAt(c.window->mapToGlobal(QPoint(50, 40))), HitCode::Caption);
    EXPECT_EQ(c.window->HitTestAt(c.window->mapToGlobal(QPoint(99, 79))), HitCode::BottomRight);
}

TEST(QtClockWindow, ResizingFromACornerAndAnEdgeRunsTheSizeHandling) {
    QtClock c(200, 200, 108, 68, 1);
    c.Drag(QPoint(107, 67), QPoint(147, 107));  // bottom-right corner, +40 +40
    EXPECT_EQ(c.window->geometry(), QRect(200, 200, 148, 108));
    EXPECT_EQ(c.clock->face.image.width, 140);
    EXPECT_EQ(c.clock->face.image.height, 100);
    EXPECT_EQ(c.clock->geometry.r, 50u);
    c.Drag(QPoint(0, 50), QPoint(-20, 50));  // left edge, 20 wider
    EXPECT_EQ(c.window->geometry(), QRect(180, 200, 168, 108));
    EXPECT_EQ(c.clock->face.image.width, 160);
    // Never smaller than the frame and a few client pixels.
    c.Drag(QPoint(167, 107), QPoint(-500, -500));
    EXPECT_EQ(c.window->size(), QSize(16, 16));
    EXPECT_EQ(c.clock->face.image.width, 8);
    // Back to the round window: the mask follows the new client.
    ClockWindowProc(*c.clock, msg::Command{1002, 0});
    EXPECT_EQ(c.window->mask(), ExpectedMask(4, 4, 11, 11));
}

TEST(QtClockWindow, DraggingTheFaceMovesTheWindowAndTheReleaseSetsTheAlternatePlace) {
    QtClock c(300, 200, 48, 48);
    c.Drag(QPoint(24, 24), QPoint(124, 74));
    EXPECT_EQ(c.window->pos(), QPoint(400, 250));
    // The release stored the pointer's position at that moment.
    const QPoint cursor = QCursor::pos();
    EXPECT_EQ(c.clock->settings.OldX, cursor.x());
    EXPECT_EQ(c.clock->settings.OldY, cursor.y());
}

// With the focus on the clock, the Menu key and Shift+F10 open the context
// menu as a right-button release on the face does, at the clock's centre
// wherever the pointer is; other keys open nothing.
TEST(QtClockWindow, TheMenuKeyAndShiftF10OpenTheMenuAtTheCentre) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const Case cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_F10, Qt::ControlModifier, false},
        // Last, one without a modifier: the toolkit keeps the modifiers of
        // the last key as the keyboard's, and no Shift may stay held for the
        // tests that follow.
        {Qt::Key_F10, Qt::NoModifier, false},
    };
    QtClock c(300, 200, 48, 48);
    QCursor::setPos(10, 10);
    for (const Case& k : cases) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        std::optional<QPoint> menuAt;
        QStringList texts;
        QTimer::singleShot(0, c.window, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuAt = menu->pos();
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) texts << a->text();
                menu->close();
            }
        });
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(c.window, &press);
        QCoreApplication::processEvents();
        EXPECT_EQ(press.isAccepted(), k.opens);
        if (!k.opens) {
            EXPECT_FALSE(menuAt);
            continue;
        }
        // The client area (40 x 40 inside the frame of 4) has its centre at
        // (324, 224) on the screen.
        ASSERT_TRUE(menuAt);
        EXPECT_EQ(*menuAt, QPoint(324, 224));
        ASSERT_EQ(texts.size(), 8);
        EXPECT_EQ(texts.back(), QStringLiteral("終了(&X)"));
    }
}

TEST(QtClockWindow, PointerMovementOverTheFaceDodges) {
    QtClock c(300, 200, 48, 48);
    c.clock->settings.YokeFlag = 1;
    c.clock->settings.OldX = 600;
    c.clock->settings.OldY = 400;
    c.Mouse(QEvent::MouseMove, QPoint(24, 24), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(c.window->pos(), QPoint(600, 400));
    EXPECT_EQ(c.clock->settings.OldX, 300);
    // A press that the hit test answers with nowhere does nothing.
    c.Mouse(QEvent::MouseButtonPress, QPoint(24, 24), Qt::LeftButton, Qt::LeftButton);
    c.Mouse(QEvent::MouseButtonRelease, QPoint(24, 24), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(c.window->pos(), QPoint(300, 200));
    EXPECT_EQ(c.clock->settings.OldX, 600);
}

TEST(QtClockWindow, CloseRequestSavesOnceAndDestroys) {
    QtClock c(30, 40, 48, 48);
    c.window->close();
    EXPECT_TRUE(c.window->destroyed());
    EXPECT_FALSE(c.window->isVisible());
    EXPECT_EQ(c.hive.commits, 1);
    EXPECT_EQ(c.hive.Dword("NowX"), 30);
    EXPECT_EQ(c.hive.Dword("NowY"), 40);
    c.window->close();
    ClockWindowProc(*c.clock, msg::EndSession{true});
    EXPECT_EQ(c.hive.commits, 1);
}

TEST(QtSystemMetrics, PaletteColoursOfTheSameRoleAndClassicFallback) {
    QPalette palette;
    struct Role {
        QPalette::ColorRole role;
        SysColour index;
    };
    const Role roles[] = {
        {QPalette::Button, SysColour::ButtonFace},       {QPalette::Base, SysColour::Window},
        {QPalette::Highlight, SysColour::ActiveCaption}, {QPalette::Text, SysColour::WindowText},
        {QPalette::Light, SysColour::ButtonHighlight},   {QPalette::Midlight, SysColour::Light3D},
        {QPalette::Dark, SysColour::ButtonShadow},       {QPalette::Shadow, SysColour::DarkShadow3D},
    };
    int n = 1;
    for (const Role& r : roles) {
        palette.setColor(QPalette::Active, r.role, QColor(n, n + 1, n + 2));
        n += 3;
    }
    n = 1;
    for (const Role& r : roles) {
        EXPECT_EQ(QtSystemMetrics::FromPalette(palette, r.index), MakeColorRef(n, n + 1, n + 2))
            << static_cast<int>(r.index);
        n += 3;
    }
    // The desktop has no palette role: the classic desktop colour, not the
    // window's (which would make the default design's colour 4 its colour 1).
    palette.setColor(QPalette::Active, QPalette::Window, QColor(0xef, 0xef, 0xef));
    EXPECT_EQ(QtSystemMetrics::FromPalette(palette, SysColour::Background), MakeColorRef(58, 110, 165));
    EXPECT_EQ(QtSystemMetrics::FromPalette(palette, SysColour::ScrollBar),
              ClassicSystemColour(SysColour::ScrollBar));
}

TEST(QtSystemMetrics, DefaultDesignHasFourDistinctPatternColours) {
    // The stock palette of the desktop the clock starts on.
    QtSystemMetrics metrics;
    const COLORREF colours[] = {
        metrics.SystemColour(SysColour::ButtonFace), metrics.SystemColour(SysColour::Window),
        metrics.SystemColour(SysColour::ActiveCaption), metrics.SystemColour(SysColour::Background)};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(colours[i], colours[j]) << i << " " << j;
}

TEST(QtSystemMetrics, PlacesOffEveryScreen) {
    QtSystemMetrics metrics;
    const int w = metrics.ScreenWidth();
    EXPECT_TRUE(metrics.OnSomeScreen({w - 48, 0, w, 48}));
    EXPECT_TRUE(metrics.OnSomeScreen({-40, -40, 8, 8}));
    EXPECT_FALSE(metrics.OnSomeScreen({w + 10, 0, w + 58, 48}));
    EXPECT_FALSE(metrics.OnSomeScreen({-100, -100, -52, -52}));
}

}  // namespace
}  // namespace sorika::qt

namespace sorika::qt {
namespace {

TEST(QtClockWindow, StoredSizesBeyondAllScreensAreLimited) {
    QtClock c(0, 0, 0x7FFFFFF0, 0x7FFFFFF0);
    const QSize all = QGuiApplication::primaryScreen()->virtualGeometry().size();
    EXPECT_EQ(c.window->size(), QSize(all.width() + 8, all.height() + 8));
    EXPECT_EQ(c.clock->face.image.width, all.width());
    QtClock negative(0, 0, -5, -5);
    EXPECT_EQ(negative.window->size(), QSize(16, 16));
    EXPECT_EQ(negative.clock->face.image.width, 8);
    EXPECT_TRUE(negative.window->isVisible());
}

// Dropped URLs become the file system's bytes, whatever their encoding
// (the drop itself: the end-to-end drop test).
TEST(QtDrop, LocalFileUrlsBecomeTheirPathsBytes) {
    struct Case {
        const char* url;
        std::string path;
    } cases[] = {
        {"file:///tmp/dial.bmp", "/tmp/dial.bmp"},
        {"file:///tmp/a%20b%25.bmp", "/tmp/a b%.bmp"},
        {"file:///tmp/%E6%97%A5.bmp", "/tmp/\xE6\x97\xA5.bmp"},      // UTF-8
        {"file:///tmp/%E9t%E9-%FF.bmp", "/tmp/\xE9t\xE9-\xFF.bmp"},  // Latin-1: not UTF-8
        {"file://localhost/tmp/x.bmp", "/tmp/x.bmp"},
        {"file://elsewhere/tmp/x.bmp", ""},
        {"http://example.org/x.bmp", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(LocalFileBytes(QUrl::fromEncoded(k.url)), k.path) << k.url;
}

// The bounds hold for sizes from outside too (another program resizing the
// window, a window manager ignoring the hints): the window is put back within
// them, and the clock never sees, allocates or saves a size beyond them.
TEST(QtClockWindow, SizesFromOutsideTheBoundsArePutBack) {
    QtClock c(100, 100, 48, 48, 1);
    const QSize all = QGuiApplication::primaryScreen()->virtualGeometry().size();
    const QSize most(all.width() + 8, all.height() + 8);
    EXPECT_EQ(c.window->minimumSize(), QSize(16, 16));
    EXPECT_EQ(c.window->maximumSize(), most);
    struct Case {
        QSize asked, kept;
    } cases[] = {{{32767, 32767}, most}, {{8, 8}, {16, 16}}, {{1, 300}, {16, 300}}, {{60, 50}, {60, 50}}};
    for (const Case& k : cases) {
        c.window->windowHandle()->resize(k.asked);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.window->size(), k.kept) << k.asked.width() << " x " << k.asked.height();
        EXPECT_EQ(c.clock->face.image.width, k.kept.width() - 8);
        EXPECT_EQ(c.window->GetClientRect().bottom, k.kept.height() - 8);
    }
    c.window->windowHandle()->resize(32767, 32767);
    QCoreApplication::processEvents();
    ClockWindowProc(*c.clock, msg::Close{});
    EXPECT_EQ(c.hive.Dword("width"), most.width());
}

}  // namespace
}  // namespace sorika::qt

namespace sorika::qt {
namespace {

// Runs the event loop until `done` or a second has passed.
template <typename Done>
void SpinUntil(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A paint outside a paint message (the minute's, a rebuild's) draws the
// clock once, into the window's image at the client's place inside the
// sizing frame, and shows it without another paint message: what the
// screen gets is the composed clock pixel for pixel, with the frame around
// it when shown.
TEST(QtClockWindow, ShowsTheClockPaintedOutsideAPaintMessageWithoutPaintingAgain) {
    for (const int frame : {0, 1}) {
        QtClock c(0, 0, 61, 47, frame);
        c.clock->settings.Design.pattern = Pattern::Target1;
        SpinUntil([&] { return c.window->windowHandle()->isExposed(); });
        for (int attempt = 0; attempt < 3; ++attempt) {
            const LocalTime before = c.backend.time.Now();
            const int paints = c.handler.paints;
            RebuildFace(*c.clock, c.window);
            EXPECT_EQ(c.handler.paints, paints) << "frame " << frame;
            // Offscreen, the store's image stays readable after the paint.
            QPaintDevice* store = c.window->backingStore()->paintDevice();
            ASSERT_EQ(store->devType(), QInternal::Image);
            const QImage shot = *static_cast<QImage*>(store);
            const LocalTime after = c.backend.time.Now();
            if (before.minute != after.minute) continue;  // the hands moved meanwhile
            Image expected(53, 39);
            SoftwareCanvas canvas(expected);
            ComposeClock(canvas, &c.clock->face.image, c.clock->geometry, c.clock->settings.Design,
                         after.hour, after.minute);
            ASSERT_EQ(shot.size(), QSize(61, 47));
            // Every pixel the window shows (within its round shape, if any).
            const QRegion shown = c.window->mask().isEmpty() ? QRegion(c.window->rect()) : c.window->mask();
            int wrong = 0, compared = 0;
            for (int y = 0; y < 39; ++y)
                for (int x = 0; x < 53; ++x) {
                    if (!shown.contains(QPoint(x + 4, y + 4))) continue;
                    ++compared;
                    wrong += (shot.pixel(x + 4, y + 4) & 0xFFFFFFu) != expected.at(x, y);
                }
            EXPECT_EQ(wrong, 0) << "frame " << frame;
            EXPECT_GT(compared, 39 * 39 / 2);  // at least the round face
            // The frame stays the window's own: the button face around the client.
            const Pixel buttonFace = ToPixel(c.clock->platform.metrics.SystemColour(SysColour::ButtonFace));
            if (frame != 0) {
                EXPECT_EQ(shot.pixel(2, 20) & 0xFFFFFFu, buttonFace);
            }
            break;
        }
        // Off X11 the toolkit's store shows the window's image.
        EXPECT_FALSE(c.window->PutsOwnImage());
    }
}

// A paint event while the window's image is current (an expose, the
// window uncovered) shows the image again without painting the clock; once
// the frame, the shape or the size has changed the image is stale, and the
// next paint event paints the clock, once.
TEST(QtClockWindow, AnExposeOfTheCurrentImagePaintsTheClockOnlyWhenTheImageIsStale) {
    QtClock c(0, 0, 61, 47, 1);
    SpinUntil([&] { return c.window->windowHandle()->isExposed() && c.handler.paints > 0; });
    QCoreApplication::processEvents();
    const auto paintsFor = [&](const std::function<void()>& change) {
        const int before = c.handler.paints;
        change();
        QCoreApplication::processEvents();
        c.window->repaint(QRect(3, 5, 20, 9));  // an expose of part of it
        c.window->repaint();                    // and of the whole
        QCoreApplication::processEvents();
        return c.handler.paints - before;
    };
    EXPECT_EQ(paintsFor([] {}), 0) << "current";
    // The clock painting outside a paint message keeps the image current.
    EXPECT_EQ(paintsFor([&] { RebuildFace(*c.clock, c.window); }), 0) << "rebuilt";
    struct Case {
        const char* what;
        std::function<void()> change;
    } stale[] = {
        {"frame", [&] { c.window->FrameChanged(); }},
        {"shape",
         [&] {
             c.window->SetEllipticShape(Rect{4, 4, 56, 42});
         }},
        {"shape removed", [&] { c.window->RemoveShape(); }},
        {"size", [&] { c.window->windowHandle()->resize(70, 50); }},
    };
    for (const Case& k : stale) {
        EXPECT_EQ(paintsFor(k.change), 1) << k.what;
        EXPECT_EQ(paintsFor([] {}), 0) << "current after " << k.what;
    }
}

TEST(QtSessionEnd, SigtermIsTheEndOfTheSession) {
    QtClock c(30, 40, 48, 48);
    ::raise(SIGTERM);
    SpinUntil([&] { return c.window->destroyed(); });
    EXPECT_TRUE(c.window->destroyed());
    EXPECT_EQ(c.hive.commits, 1);
    // The clock's destroy message posted the quit.
    EXPECT_EQ(c.backend.windows.RunMessageLoop(), 0);
}

TEST(QtSessionEnd, SighupToo) {
    QtClock c(30, 40, 48, 48);
    ::raise(SIGHUP);
    SpinUntil([&] { return c.window->destroyed(); });
    EXPECT_EQ(c.hive.commits, 1);
}

TEST(QtSessionEnd, TheSessionManagersQuitSavesOnce) {
    QtClock c(30, 40, 48, 48);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QApplication::exec();  // ends at once; aboutToQuit follows
    EXPECT_TRUE(c.window->destroyed());
    EXPECT_EQ(c.hive.commits, 1);
}

TEST(QtSessionEnd, TheClocksOwnQuitIsNotASecondEnd) {
    QtClock c(30, 40, 48, 48);
    QTimer::singleShot(0, c.window, [&] { c.window->close(); });
    EXPECT_EQ(c.backend.windows.RunMessageLoop(), 0);
    EXPECT_EQ(c.hive.commits, 1);
}

TEST(QtSessionEnd, ALostDisplaysExitSavesOnceAndAnyOtherExitNothing) {
    QtClock c(30, 40, 48, 48);
    SystemEvents& events = *c.backend.windows.events();
    // The offscreen platform has no X connection to lose.
    EXPECT_FALSE(events.DisplayLost());
    events.OnProgramExit(false);
    EXPECT_FALSE(c.window->destroyed());
    EXPECT_EQ(c.hive.commits, 0);
    c.window->MoveTo(70, 90);
    events.OnProgramExit(true);
    EXPECT_TRUE(c.window->destroyed());
    EXPECT_EQ(c.hive.commits, 1);
    EXPECT_EQ(c.hive.Dword("NowX"), 70);
    EXPECT_EQ(c.hive.Dword("NowY"), 90);
    events.OnProgramExit(true);
    EXPECT_EQ(c.hive.commits, 1);
}

TEST(QtTimer, TheMinuteTimerFiresTheTimerMessage) {
    // The timer message shows by its alarm check: alarms due this minute and
    // the next open their notification boxes.
    testing::FakeDialogService dialogs;
    QtClock c(30, 40, 48, 48);
    c.clock->platform.dialogs = &dialogs;
    const LocalTime now = c.backend.time.Now();
    for (int i = 0; i < 2; ++i) {
        const int minutes = (now.hour * 60 + now.minute + i) % (24 * 60);
        c.clock->settings.Alarm.entry[i] = {static_cast<std::uint8_t>(minutes / 60),
                                            static_cast<std::uint8_t>(minutes % 60), 1, 1};
    }
    c.window->SetTimer(kClockTimerId, 20);
    SpinUntil([&] { return !dialogs.opened.empty(); });
    EXPECT_GT(dialogs.opened.size(), 0u);
    // The handler re-armed it for the next minute; killing it stops it.
    c.window->KillTimer(kClockTimerId);
}

// The toolkit's news of the screens (a new primary, a screen's new
// geometry, one added) brings a clock that no screen shows back to the
// top-right corner, once for a burst of news; one on a screen stays.
TEST(QtScreens, AScreenChangeBringsAClockOffEveryScreenBack) {
    QtClock c(30, 40, 48, 48);
    QScreen* screen = QGuiApplication::primaryScreen();
    const int w = QtSystemMetrics().ScreenWidth();
    const std::function<void()> news[] = {
        [&] { qApp->primaryScreenChanged(screen); },
        [&] { screen->geometryChanged(screen->geometry()); },
        [&] {
            qApp->screenAdded(screen);
            screen->geometryChanged(screen->geometry());
        },
    };
    for (const auto& tell : news) {
        c.window->move(w + 500, 300);  // where a monitor was unplugged
        tell();
        SpinUntil([&] { return c.window->pos() != QPoint(w + 500, 300); });
        EXPECT_EQ(c.window->geometry(), QRect(w - 48, 0, 48, 48));
    }
    c.window->move(30, 40);
    qApp->primaryScreenChanged(screen);
    SpinUntil([] { return false; });
    EXPECT_EQ(c.window->pos(), QPoint(30, 40));
    EXPECT_EQ(c.hive.commits, 0);
}

}  // namespace
}  // namespace sorika::qt
