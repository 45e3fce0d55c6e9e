// A fake backend for core tests: a window that records what the clock asked
// of it, a window system that delivers the creation and size messages as a
// real one does, a scripted local time, a pointer, metrics, message boxes
// and an in-memory settings key that counts its commits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/clock.h"
#include "fake_dialogs.h"
#include "platform/platform.h"

namespace sorika::testing {

// Stands in for the window system and the other services, so the clock runs without a display.
// CreateClockWindow builds a window and sends it the creation and size messages; after that,
// messages reach the clock's handler when a test calls Send, Resize or RunPosted, or when the
// window is destroyed. The fakes record calls in public fields that tests read and set directly.
// FakePlatform holds one of each service, and RunningClock stores the settings, runs the clock
// through an immediately returning loop and leaves its window ready for messages.
class FakeWindow final : public ClockWindow {
    WindowHandler& handler_;
    int fx_;
    int fy_;

public:
    // Sends nothing itself: the window system first stores the new window, then delivers the
    // messages. The handler is held by reference and must outlive the window.
    FakeWindow(WindowHandler& handler, const WindowCreation& creation, int fx, int fy)
        : handler_(handler), fx_(fx), fy_(fy) {
        outer = creation.outer;
        topMost = creation.topMost;
        acceptFiles = creation.acceptFiles;
        SyncSurface();
    }

    // Delivers a message as the window system would.
    MessageResult Send(const ClockMessage& m) {
        // A destroyed window no longer reaches its handler.
        if (destroyed) return MessageResult::Default();
        return handler_.Handle(*this, m);
    }
    // Resizes the outer rectangle and delivers the size message.
    MessageResult Resize(int width, int height) {
        outer.right = outer.left + width;
        outer.bottom = outer.top + height;
        // Comes before the message, so a handler that draws on the size message finds a surface of
        // the new size.
        SyncSurface();
        const Rect c = GetClientRect();
        // The message carries the client size, not the outer one: 100 x 60 outside with frames of
        // 4 gives 92 x 52.
        return Send(msg::Size{static_cast<std::uint16_t>(c.right), static_cast<std::uint16_t>(c.bottom)});
    }
    // Delivers the queued close requests.
    void RunPosted() {
        while (postedCloses > 0 && !destroyed) {
            // Counted down before the send, so a close posted by the handler itself is also
            // delivered in this loop.
            --postedCloses;
            Send(msg::Close{});
        }
    }

    Rect GetWindowRect() const override { return outer; }
    Rect GetClientRect() const override {
        // A frame is taken off both sides, and an outer width of 6 with frames of 4 gives 0 rather
        // than -2.
        return {0, 0, std::max(0, outer.Width() - 2 * fx_), std::max(0, outer.Height() - 2 * fy_)};
    }
    void MoveTo(int x, int y) override {
        // The new rectangle is complete before it is assigned, so both sizes still come from the
        // old one. No message follows a move.
        outer = {x, y, x + outer.Width(), y + outer.Height()};
        moves.push_back({x, y});
    }
    void SetEllipticShape(const Rect& box) override {
        shape = box;
        ++shapeChanges;
    }
    void RemoveShape() override {
        shape.reset();
        ++shapeChanges;
    }
    void FrameChanged() override { ++frameChanges; }
    void SetTopMost(bool t) override {
        topMost = t;
        topMostCalls.push_back(t);
    }
    void Show() override { shown = true; }
    void Update() override { ++updates; }
    void Destroy() override {
        if (destroyed) return;
        // Sent while `destroyed` is still false, because Send drops messages once it is set.
        Send(msg::Destroy{});
        destroyed = true;
    }
    void PostClose() override { ++postedCloses; }
    // Setting an armed timer again replaces its interval in `timers`, while `timerSets` keeps both
    // calls. Nothing fires by itself; a test sends the timer messages.
    void SetTimer(unsigned id, unsigned ms) override {
        timers[id] = ms;
        timerSets.push_back({id, ms});
    }
    void KillTimer(unsigned id) override {
        timers.erase(id);
        // Counts the call even when no such timer was armed.
        ++timerKills;
    }
    PixelRows Surface() override { return RowsOf(surface); }
    void ShowSurface() override { ++surfaceShows; }

    Rect outer;
    bool topMost = false;
    bool acceptFiles = false;
    std::optional<Rect> shape;  // the elliptic box; none: the full rectangle
    int shapeChanges = 0;
    int frameChanges = 0;
    std::vector<bool> topMostCalls;
    std::vector<Point> moves;
    bool shown = false;
    int updates = 0;
    bool destroyed = false;
    int postedCloses = 0;
    std::map<unsigned, unsigned> timers;  // armed timers: id -> interval
    std::vector<std::pair<unsigned, unsigned>> timerSets;
    int timerKills = 0;
    Image surface;
    int surfaceShows = 0;

private:
    void SyncSurface() {
        const Rect c = GetClientRect();
        // Replaced only when the client size changes, so a resize to the same size keeps the
        // pixels drawn.
        if (surface.width != c.right || surface.height != c.bottom) surface = Image(c.right, c.bottom);
    }
};

class FakeWindowSystem final : public WindowSystem {
public:
    bool registerSucceeds = true;
    bool createSucceeds = true;
    // Separate from the frame sizes in FakeMetrics; a test that changes one pair must change the
    // other to keep them in agreement.
    int fx = 4, fy = 4;
    // As a window system does, the outer size is at most this.
    int maxWidth = 1928, maxHeight = 1088;
    int commonControlsInits = 0;
    std::optional<WindowCreation> created;
    std::unique_ptr<FakeWindow> window;
    std::optional<int> quitCode;
    int loopRuns = 0;
    // What happens while the message loop runs; the loop then returns the
    // quit code (or -1 when nobody posted the quit).
    std::function<void(FakeWindow&)> script;

    bool RegisterClockClass() override { return registerSucceeds; }
    void InitCommonControls() override { ++commonControlsInits; }
    ClockWindow* CreateClockWindow(const WindowCreation& c, WindowHandler& handler) override {
        // Keeps the request as asked for, before the limits below, and also when creation fails.
        created = c;
        if (!createSucceeds) return nullptr;
        WindowCreation limited = c;
        // A width of 3000 becomes 1928, whose client area with frames of 4 is 1920; a negative
        // width becomes 0.
        limited.outer.right = limited.outer.left + std::clamp(c.outer.Width(), 0, maxWidth);
        limited.outer.bottom = limited.outer.top + std::clamp(c.outer.Height(), 0, maxHeight);
        // Stored before the first message, so code run by the handler can already find the window
        // here. The caller gets a plain pointer; this object remains the owner.
        window = std::make_unique<FakeWindow>(handler, limited, fx, fy);
        window->Send(msg::Create{});
        const Rect client = window->GetClientRect();
        window->Send(
            msg::Size{static_cast<std::uint16_t>(client.right), static_cast<std::uint16_t>(client.bottom)});
        return window.get();
    }
    // Delivers no messages of its own: the script plays the whole loop, and the call returns when
    // the script does.
    int RunMessageLoop() override {
        ++loopRuns;
        if (script && window) script(*window);
        return quitCode.value_or(-1);
    }
    void PostQuit(int code) override { quitCode = code; }
};

class FakeLocalClock final : public LocalClock {
public:
    LocalTime now{2026, 12, 0, 20, 9, 30, 0, 0};
    // Mutable because Now is const but still counts its calls.
    mutable int reads = 0;
    LocalTime Now() const override {
        ++reads;
        return now;
    }
    // Changes the time of day and leaves the date alone; time stands still between calls.
    void Set(int hour, int minute, int second) {
        now.hour = static_cast<std::uint16_t>(hour);
        now.minute = static_cast<std::uint16_t>(minute);
        now.second = static_cast<std::uint16_t>(second);
    }
};

class FakePointer final : public PointerInput {
public:
    Point cursor{};
    bool shift = false;
    mutable int shiftReads = 0;
    Point CursorPosition() const override { return cursor; }
    bool ShiftHeld() const override {
        ++shiftReads;
        return shift;
    }
};

class FakeMetrics final : public SystemMetrics {
public:
    // Not derived from `screens`, so a test with another screen layout sets both.
    int screenWidth = 1920;
    int fx = 4, fy = 4;
    std::vector<Rect> screens{{0, 0, 1920, 1080}};
    int ScreenWidth() const override { return screenWidth; }
    int FrameWidth() const override { return fx; }
    int FrameHeight() const override { return fy; }
    bool OnSomeScreen(const Rect& r) const override {
        for (const Rect& s : screens) {
            // Edges that merely touch do not overlap: on a screen from 0 to 1920, a window
            // starting at 1920 is off it and one starting at 1919 is on it.
            if (r.left < s.right && s.left < r.right && r.top < s.bottom && s.top < r.bottom) return true;
        }
        return false;
    }
    // The classic scheme, but for the colours a test sets.
    std::map<SysColour, COLORREF> colours;
    COLORREF SystemColour(SysColour index) const override {
        auto it = colours.find(index);
        return it == colours.end() ? ClassicSystemColour(index) : it->second;
    }
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        ClockWindow* owner;
        std::string text;
        std::string title;
        MessageIcon icon;
        DialogHost* dialog = nullptr;  // the owner when a dialog owns the box
    };
    std::vector<Shown> shown;
    // Runs while the box is open (the clock's messages keep coming).
    std::function<void()> whileOpen;
    void Show(ClockWindow* owner, std::string_view text, std::string_view title, MessageIcon icon) override {
        // Recorded before the callback runs, so the callback can already look at this box.
        shown.push_back({owner, std::string(text), std::string(title), icon});
        if (whileOpen) whileOpen();
    }
    void Show(DialogHost& owner, std::string_view text, std::string_view title, MessageIcon icon) override {
        // The window owner is null here; the dialog goes in the last field instead.
        shown.push_back({nullptr, std::string(text), std::string(title), icon, &owner});
        if (whileOpen) whileOpen();
    }
};

// A registry key in memory.  Writes are kept aside and take effect when the
// key is closed, so `commits` counts whole saves.
class MemoryHive final : public SettingsHive {
public:
    struct Value {
        RegType type;
        std::vector<std::uint8_t> bytes;
    };
    std::map<std::string, Value> values;
    int readOpens = 0;
    int writeOpens = 0;
    int commits = 0;

    // The key's name is ignored, so all keys of a hive share one set of values.
    std::unique_ptr<SettingsKey> CreateKey(std::string_view, KeyAccess access) override {
        (access == KeyAccess::Read ? readOpens : writeOpens)++;
        return std::make_unique<Key>(*this, access);
    }

    // Puts a value straight into the store, without a key and without raising `commits`, so
    // preparing a test does not count as a save.
    void SetDword(const std::string& name, std::int32_t v) {
        Value& value = values[name];
        value.type = kRegDword;
        const auto u = static_cast<std::uint32_t>(v);
        // Lowest byte first: 300, which is 0x12C, is stored as 2C 01 00 00.
        value.bytes = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                       static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    }
    std::optional<std::int32_t> Dword(const std::string& name) const {
        auto it = values.find(name);
        // Judges by length alone; the stored type is not looked at.
        if (it == values.end() || it->second.bytes.size() != 4) return std::nullopt;
        const std::vector<std::uint8_t>& b = it->second.bytes;
        return static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                         std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
    }

private:
    // Refers to its hive, also when closing, so it must not outlive it.
    class Key final : public SettingsKey {
    public:
        Key(MemoryHive& hive, KeyAccess access) : hive_(hive), access_(access) {}
        // Dropping a key commits its writes too; after an explicit Close this does nothing.
        ~Key() override { Close(); }
        bool Query(std::string_view name, void* buffer, std::uint32_t& size, RegType* type) override {
            // Looks in the hive, not in the pending writes, so a key does not see what it has set
            // until it is closed.
            auto it = hive_.values.find(std::string(name));
            if (it == hive_.values.end()) return false;
            const auto stored = static_cast<std::uint32_t>(it->second.bytes.size());
            if (type) *type = it->second.type;
            // A buffer too small gets no bytes, but `size` then tells the need: 4 stored bytes and
            // a size of 2 give false and a size of 4.
            if (stored > size) {
                size = stored;
                return false;
            }
            std::memcpy(buffer, it->second.bytes.data(), stored);
            size = stored;
            return true;
        }
        bool Set(std::string_view name, RegType type, const void* data, std::uint32_t size) override {
            if (access_ != KeyAccess::Write) return false;
            const auto* p = static_cast<const std::uint8_t*>(data);
            // Copies the bytes, so the caller may reuse its buffer; a second write of the same
            // name replaces the first.
            pending_[std::string(name)] = Value{type, std::vector<std::uint8_t>(p, p + size)};
            return true;
        }
        bool Close() override {
            if (closed_) return true;
            closed_ = true;
            // A key opened for writing but never written adds no commit, and one with ten values
            // adds a single one.
            if (access_ == KeyAccess::Write && !pending_.empty()) {
                for (auto& [name, value] : pending_)
                    hive_.values[name] = value;
                ++hive_.commits;
            }
            return true;
        }

    private:
        MemoryHive& hive_;
        KeyAccess access_;
        bool closed_ = false;
        std::map<std::string, Value> pending_;
    };
};

// Everything together, and a clock over it.
struct FakePlatform {
    FakeWindowSystem windows;
    FakeLocalClock time;
    FakePointer pointer;
    FakeMetrics metrics;
    FakeMessageBoxes messageBoxes;
    MemoryHive settings;
    FakePopupMenus menus;
    FakeDialogService dialogs;
    FakeDateTips dateTips;
    FakeBeeper beeper;
    FakeDateTimeSettings dateTime;
    FakeColourChooser colourChooser;
    FakeFileDialogs fileDialogs;

    Platform MakePlatform() { return WholePlatform(*this, NullService<NoFileLayer>()); }
};

// A clock whose window has been created (creation and first size
// delivered) but whose message loop has not run: tests send it messages.
struct RunningClock {
    // Declared before the clock, so it exists when the clock is made from it and is destroyed
    // after the clock.
    FakePlatform fake;
    Clock clock{fake.MakePlatform()};

    // Starts the clock at (x, y) with the outer size w x h and these flags.
    explicit RunningClock(int x = 1872, int y = 0, int w = 48, int h = 48, int frame = 0, int topMost = 0,
                          int yoke = 0) {
        // The settings must be in the hive before RunClock starts the clock. The default x of 1872
        // puts a window 48 wide against the right edge of the 1920 screen.
        fake.settings.SetDword("NowX", x);
        fake.settings.SetDword("NowY", y);
        fake.settings.SetDword("width", w);
        fake.settings.SetDword("height", h);
        fake.settings.SetDword("FrameFlag", frame);
        fake.settings.SetDword("TopMostFlag", topMost);
        fake.settings.SetDword("YokeFlag", yoke);
        fake.windows.script = [](FakeWindow&) {};
        RunClock(clock);
    }
    // Valid only if creation succeeded, as it does by default; otherwise there is no window to
    // refer to.
    FakeWindow& window() { return *fake.windows.window; }
    MessageResult Send(const ClockMessage& m) { return window().Send(m); }
};

}  // namespace sorika::testing
