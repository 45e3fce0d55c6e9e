// The clock: the one object that holds the process-wide state of the running
// clock, and the clock window's message handler over it.
//
// ClockWindowProc takes one typed message at a time and returns what its
// handler answers.  Each entry of its dispatch table is a small function
// below or in the clock_*.cpp files next to this one.
#pragma once

#include <memory>
#include <optional>

#include "app/date_tip.h"
#include "files/picture_store.h"
#include "model/records.h"
#include "platform/platform.h"
#include "render/dial.h"
#include "render/face.h"
#include "render/image.h"
#include "render/software_canvas.h"

namespace sorika {

// The back buffer of the dial background: an image exactly as large as the
// client area with its own canvas.  Empty until the first size message; each
// size message replaces both with new ones of the new size.
struct FaceImage {
    FaceImage() = default;
    // The canvas keeps a reference to `image`: the two are neither copied
    // nor moved apart.
    FaceImage(const FaceImage&) = delete;
    FaceImage& operator=(const FaceImage&) = delete;

    Image image;
    std::unique_ptr<SoftwareCanvas> canvas;  // draws into image; null while empty
    // What the image was last built from; none for a new image.
    std::optional<FaceInputs> built;

    bool empty() const { return canvas == nullptr; }
    void Reset(int width, int height);
    // Builds the face for these inputs, unless the image holds it already
    // (or, when only the tick colour changed, paints the dots again).  The
    // image must exist.
    void Build(const DesignRecord& design, const DialGeometry& g, const PictureStore& pictures);
    void Release();
};

constexpr unsigned kClockTimerId = 100;
constexpr unsigned kFirstTimerMs = 1000;

// Command ids of the context menu.
enum : std::uint16_t {
    kCmdExit = 1000,
    kCmdAbout = 1001,
    kCmdToggleFrame = 1002,
    kCmdToggleTopMost = 1003,
    kCmdToggleDodge = 1004,
    kCmdDesign = 1005,
    kCmdAlarms = 1006,
    kCmdDateTime = 1007,
};

struct Clock;

// Hands the window's messages to the clock's ClockWindowProc; the clock
// learns its window from the creation message.
class ClockMessageHandler final : public WindowHandler {
public:
    explicit ClockMessageHandler(Clock& clock) : clock_(clock) {}
    MessageResult Handle(ClockWindow& window, const ClockMessage& message) override;

private:
    Clock& clock_;
};

struct Clock {
    explicit Clock(const Platform& p) : platform(p) {}
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    Platform platform;
    ClockSettings settings{};
    DialGeometry geometry{};
    FaceImage face;
    PictureStore pictures;
    ClockWindow* window = nullptr;                   // null until the creation message and after destruction
    DateTipText dateTipText = InitialDateTipText();  // the date tip's text
    // What the window is created with; lives as long as the clock.
    ClockMessageHandler handler{*this};
};

// The dispatch table.  Messages the clock does not handle get the default.
MessageResult ClockWindowProc(Clock& clock, const ClockMessage& message);

// The whole clock onto a canvas of the window's client area: the face image
// copied 1:1, the hour hand, the minute hand, for the local time read once.
void PaintClock(Clock& clock, Canvas& canvas);
// PaintClock onto the window's surface, shown at once.
void PaintClockNow(Clock& clock, ClockWindow& window);

// Makes sure the picture pattern has a picture (else the fall-back to "Mono
// Color" with its message box), rebuilds the face image and repaints the
// window at once.  1 when it painted, 0 with no window.  The face image must
// exist.
int RebuildFace(Clock& clock, ClockWindow* window);

// The three flags are toggled to exactly 0 or 1.
constexpr std::int32_t Toggled(std::int32_t flag) { return flag == 0 ? 1 : 0; }
// The sizing frame shown or hidden (the menu's 1002 and the double click).
void ToggleFrame(Clock& clock, ClockWindow& window);

// Recomputes the dial geometry from the client area, then gives the window
// its round shape, or its full rectangle when the frame is shown.
void ApplyWindowShape(Clock& clock, ClockWindow& window);

// The round shape's box in window coordinates for a dial geometry and a
// sizing frame of fx x fy pixels.
Rect RoundShapeBox(const DialGeometry& g, int fx, int fy);

// The delay after a timer firing at `second` to the next minute boundary.
constexpr unsigned NextTimerMs(unsigned second) { return (60u - second) * 1000u; }
// A firing repaints only in the first four seconds of a minute.
constexpr bool TimerPaints(unsigned second) { return second <= 3u; }

// The program: registers the class, reads the settings, creates and shows the
// window and runs the message loop.  Returns the exit code.
int RunClock(Clock& clock);

}  // namespace sorika
