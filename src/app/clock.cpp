/*
 * Runs the clock window: loads the settings, creates the window, turns its messages into actions
 * and paints the face. RunClock prepares the settings and enters the message loop;
 * ClockMessageHandler passes each message to ClockWindowProc, which dispatches it by type. The
 * handlers share one Clock, whose geometry, cached face and settings have to agree: a resize
 * recomputes the geometry, then empties the face image, then rebuilds it. Painting composes that
 * cached face with the current hour and minute, so a timer firing does not redraw the dial.
 * Clock.window is set by the creation message and cleared on destruction, and messages outside
 * that span get the default result.
 */
#include "app/clock.h"

#include <algorithm>
#include <type_traits>

#include "app/alarms.h"
#include "app/clock_settings_io.h"
#include "app/dropped_files.h"
#include "app/menu.h"
#include "render/face.h"

namespace sorika {

namespace {

constexpr const char* kTitle = "SORIKA";
// Says that an error occurred at start-up; RunClock shows it when no window could be created.
constexpr const char* kStartFailedText = "起動時にエラーが発生しました。";

// Close, and the end of the session: the settings are written, then the
// window goes (its destroy message ends the program).
void CloseClock(Clock& clock, ClockWindow& window) {
    // The save is handed the window, so it has to come before Destroy.
    SaveClockSettings(clock, window);
    window.Destroy();
}

// Starts the timer with its first interval only; from the first firing on, OnTimer chooses the
// intervals.
MessageResult OnCreate(Clock& clock, ClockWindow& window) {
    CreateDateTip(clock, window);
    window.SetTimer(kClockTimerId, kFirstTimerMs);
    return MessageResult::Value(0);
}

// Stops the timer before the face and the pictures it would paint from are released. Clearing
// clock.window comes last and makes ClockWindowProc answer later messages with the default result.
MessageResult OnDestroy(Clock& clock, ClockWindow& window) {
    window.KillTimer(kClockTimerId);
    clock.face.Release();
    clock.pictures.Release();
    clock.platform.windows.PostQuit(0);
    clock.window = nullptr;
    return MessageResult::Default();
}

// The order matters: ApplyWindowShape refreshes the geometry that RebuildFace draws with, and
// Reset forgets what was built, so the new image is drawn in full.
MessageResult OnSize(Clock& clock, ClockWindow& window, const msg::Size& m) {
    ApplyWindowShape(clock, window);
    clock.face.Reset(m.width, m.height);
    RebuildFace(clock, &window);
    return MessageResult::Value(0);
}

MessageResult OnPaint(Clock& clock, ClockWindow& window) {
    // The whole client area, whatever needed painting; the backend shows the
    // surface when the handler returns.
    SoftwareCanvas canvas(window.Surface());
    PaintClock(clock, canvas);
    return MessageResult::Value(0);
}

// A session end that was called off saves nothing and leaves the window open.
MessageResult OnEndSession(Clock& clock, ClockWindow& window, const msg::EndSession& m) {
    if (!m.ending) return MessageResult::Default();
    CloseClock(clock, window);
    return MessageResult::Value(0);
}

MessageResult OnHitTest(Clock& clock, ClockWindow& window, const msg::HitTest& m) {
    // Over a shown frame the window system's own codes resize the window.
    if (m.defaultCode != HitCode::Client) return MessageResult::Hit(m.defaultCode);
    ClockSettings& s = clock.settings;
    if (s.YokeFlag != 0 && !clock.platform.pointer.ShiftHeld()) {
        // Dodge: swap the window's place with the alternate place.
        const Point aside{s.OldX, s.OldY};
        // The alternate place was copied above because these lines overwrite it. With the window
        // at (100, 50) and OldX, OldY at (600, 400), the window moves to (600, 400) and (100, 50)
        // is kept, so the next dodge brings it back.
        const Rect now = window.GetWindowRect();
        s.OldX = now.left;
        s.OldY = now.top;
        window.MoveTo(aside.x, aside.y);
        return MessageResult::Hit(HitCode::Nowhere);
    }
    // The whole face is the caption: it drags the window.
    return MessageResult::Hit(HitCode::Caption);
}

// The cursor position at the release replaces the alternate place, so it is where the next dodge
// in OnHitTest moves the window.
MessageResult OnNonClientLeftUp(Clock& clock) {
    const Point p = clock.platform.pointer.CursorPosition();
    clock.settings.OldX = p.x;
    clock.settings.OldY = p.y;
    return MessageResult::Value(0);
}

MessageResult OnCommand(Clock& clock, ClockWindow& window, const msg::Command& m) {
    RunMenuCommand(clock, window, m.id);
    return MessageResult::Value(0);
}

// The second is capped at 59, so a leap second reported as 60 counts as 59 both for the next
// interval and for the choice to paint. The alarms are checked on each firing, whether or not it
// paints.
MessageResult OnTimer(Clock& clock, ClockWindow& window) {
    const LocalTime now = clock.platform.time.Now();
    const unsigned second = std::min<unsigned>(now.second, 59u);
    // Setting the timer again replaces its interval: the next firing falls
    // just after the next minute boundary.
    window.SetTimer(kClockTimerId, NextTimerMs(second));
    if (TimerPaints(second)) PaintClockNow(clock, window);
    CheckAlarms(clock, &window);
    return MessageResult::Value(0);
}

}  // namespace

// The flag has to flip first, because ApplyWindowShape reads it to decide between setting the
// round shape and removing it.
void ToggleFrame(Clock& clock, ClockWindow& window) {
    clock.settings.FrameFlag = Toggled(clock.settings.FrameFlag);
    ApplyWindowShape(clock, window);
    window.FrameChanged();
}

// The canvas draws into image, so it is dropped before image is replaced and made again over the
// new one. With built empty, the next Build cannot take the fresh image for a finished face.
void FaceImage::Reset(int width, int height) {
    canvas.reset();
    built.reset();
    image = Image(width, height);
    canvas = std::make_unique<SoftwareCanvas>(image);
}

// Redraws as little as the inputs allow: nothing when they equal those of the last build, just the
// ticks when only their colour differs, otherwise the whole face. The picture store's generation
// is one of the inputs. Needs a canvas, so Reset must have run since the last Release.
void FaceImage::Build(const DesignRecord& design, const DialGeometry& g, const PictureStore& pictures) {
    const FaceInputs inputs = FaceInputsOf(design, g, pictures.picture(), pictures.generation());
    if (built == inputs) return;
    if (built && OnlyTickColourDiffers(*built, inputs)) {
        RepaintTicks(*canvas, design, g);
    } else {
        BuildFaceImage(*canvas, design, g, pictures.picture());
    }
    built = inputs;
}

void FaceImage::Release() {
    canvas.reset();
    built.reset();
    image = Image();
}

// Box around the dial circle, shifted by fx and fy from client to window coordinates. With centre
// (100, 100), radius 90 and offsets of 4, it runs from (14, 14) to (193, 193); the far edges are
// one less than centre plus radius plus offset.
Rect RoundShapeBox(const DialGeometry& g, int fx, int fy) {
    const auto r = static_cast<std::int32_t>(g.r);
    return {g.cx - r + fx, g.cy - r + fy, g.cx + r + fx - 1, g.cy + r + fy - 1};
}

// The geometry is recomputed with or without a frame, since painting and RebuildFace use it in
// both cases.
void ApplyWindowShape(Clock& clock, ClockWindow& window) {
    clock.geometry = ComputeDialGeometry(window.GetClientRect());
    if (clock.settings.FrameFlag == 0) {
        const SystemMetrics& m = clock.platform.metrics;
        window.SetEllipticShape(RoundShapeBox(clock.geometry, m.FrameWidth(), m.FrameHeight()));
    } else {
        window.RemoveShape();
    }
}

// One reading of the time serves both the hands and the date tip, so they cannot disagree across a
// minute or midnight. An empty face is passed on as null.
void PaintClock(Clock& clock, Canvas& canvas) {
    const LocalTime now = clock.platform.time.Now();
    ComposeClock(canvas, clock.face.empty() ? nullptr : &clock.face.image, clock.geometry,
                 clock.settings.Design, now.hour, now.minute);
    RefreshDateTip(clock, now);
}

// Paints outside a paint message, so it has to show the surface itself, which the backend does for
// OnPaint.
void PaintClockNow(Clock& clock, ClockWindow& window) {
    SoftwareCanvas canvas(window.Surface());
    PaintClock(clock, canvas);
    window.ShowSurface();
}

// Brings the cached face up to date and repaints; returns 1 when it painted and 0 when there is no
// window. The picture is loaded only if the pattern needs it and none is loaded yet.
int RebuildFace(Clock& clock, ClockWindow* window) {
    DesignRecord& design = clock.settings.Design;
    if (design.pattern == Pattern::Bitmap && !clock.pictures.loaded() &&
        LoadPicture(clock.pictures, clock.settings) == 0) {
        clock.platform.messageBoxes.Show(window, kPictureFallbackText, kTitle, MessageIcon::Error);
        // The fallback is written into the settings themselves, so later rebuilds do not try the
        // picture and show the box again unless the bitmap pattern is chosen anew.
        design.pattern = Pattern::MonoColor;
    }
    if (!clock.face.empty()) clock.face.Build(design, clock.geometry, clock.pictures);
    if (window == nullptr) return 0;
    PaintClockNow(clock, *window);
    return 1;
}

MessageResult ClockWindowProc(Clock& clock, const ClockMessage& message) {
    // Before the creation message and after the destruction there is no
    // clock window to act on.
    if (clock.window == nullptr) return MessageResult::Default();
    ClockWindow& window = *clock.window;
    // The branches are picked at compile time for each message type, and the closing assertion
    // stops the build if a type in the variant has no branch.
    return std::visit(
        [&](const auto& m) -> MessageResult {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, msg::Create>) return OnCreate(clock, window);
            else if constexpr (std::is_same_v<M, msg::Destroy>) return OnDestroy(clock, window);
            else if constexpr (std::is_same_v<M, msg::Size>) return OnSize(clock, window, m);
            else if constexpr (std::is_same_v<M, msg::Paint>) return OnPaint(clock, window);
            else if constexpr (std::is_same_v<M, msg::Close>) {
                CloseClock(clock, window);
                return MessageResult::Value(0);
            } else if constexpr (std::is_same_v<M, msg::EndSession>) return OnEndSession(clock, window, m);
            else if constexpr (std::is_same_v<M, msg::TimeChange>) {
                // Painted at once; the pending timer keeps its interval.
                PaintClockNow(clock, window);
                return MessageResult::Value(0);
            } else if constexpr (std::is_same_v<M, msg::DisplayChange>) {
                KeepWindowOnScreen(window, clock.platform.metrics);
                return MessageResult::Value(0);
            } else if constexpr (std::is_same_v<M, msg::HitTest>) return OnHitTest(clock, window, m);
            else if constexpr (std::is_same_v<M, msg::NonClientLeftUp>) return OnNonClientLeftUp(clock);
            else if constexpr (std::is_same_v<M, msg::NonClientDoubleClick>) {
                ToggleFrame(clock, window);
                return MessageResult::Value(0);
            } else if constexpr (std::is_same_v<M, msg::NonClientRightUp>) {
                ShowContextMenu(clock, window);
                return MessageResult::Value(0);
            } else if constexpr (std::is_same_v<M, msg::Command>) return OnCommand(clock, window, m);
            else if constexpr (std::is_same_v<M, msg::Timer>) return OnTimer(clock, window);
            else if constexpr (std::is_same_v<M, msg::DropFiles>) {
                DropPicture(clock, window, m);
                return MessageResult::Value(0);
            } else static_assert(sizeof(M) == 0, "every message has an entry");
        },
        message);
}

// The window is recorded before dispatching, because ClockWindowProc would otherwise ignore the
// creation message and the timer would never start.
MessageResult ClockMessageHandler::Handle(ClockWindow& window, const ClockMessage& message) {
    if (std::holds_alternative<msg::Create>(message)) clock_.window = &window;
    return ClockWindowProc(clock_, message);
}

// Returns the message loop's result, or 0 if the class cannot be registered or the window cannot
// be created. The loaded size and position are corrected before OuterRect derives the window's
// rectangle from them, the size first because whether the window fits on the screen depends on it.
int RunClock(Clock& clock) {
    WindowSystem& windows = clock.platform.windows;
    if (!windows.RegisterClockClass()) return 0;
    windows.InitCommonControls();
    clock.face.Release();
    clock.pictures.Release();
    LoadClockSettings(clock);
    KeepUsableSize(clock.settings, clock.platform.metrics);
    KeepOnScreen(clock.settings, clock.platform.metrics);

    const ClockSettings& s = clock.settings;
    WindowCreation creation;
    creation.outer = OuterRect(s);
    creation.topMost = s.TopMostFlag != 0;
    creation.acceptFiles = true;
    ClockWindow* window = windows.CreateClockWindow(creation, clock.handler);
    if (window == nullptr) {
        // The creation message may already have stored a window here before the creation failed.
        clock.window = nullptr;
        clock.platform.messageBoxes.Show(nullptr, kStartFailedText, kTitle, MessageIcon::None);
        return 0;
    }
    window->Show();
    window->Update();
    return windows.RunMessageLoop();
}

}  // namespace sorika
