// Win32 backend: the clock window and the window system.
//
// Implements:
// - WindowSystem: the class "VORANTIK_SORIKA_CLASS" (CS_SAVEBITS, icon 101,
//   the arrow cursor, the button-face background), the clock window
//   (WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_THICKFRAME, a tool window
//   accepting dropped files, topmost on request), the plain message loop
//   and the quit message;
// - ClockWindow over that HWND: SetWindowPos for moves, the z-order band
//   and frame changes, SetWindowRgn with CreateEllipticRgn for the round
//   shape, SetTimer/KillTimer, and the client pixels as an Image shown with
//   SetDIBitsToDevice (a top-down 32-bit DIB is the Image's own layout, so
//   nothing is converted);
// - the window procedure turns WM_CREATE, WM_DESTROY, WM_SIZE, WM_PAINT,
//   WM_CLOSE, WM_ENDSESSION, WM_TIMECHANGE, WM_NCHITTEST (with
//   DefWindowProc's code as the default), WM_NCLBUTTONUP,
//   WM_NCLBUTTONDBLCLK, WM_NCRBUTTONUP, WM_COMMAND, WM_TIMER and
//   WM_DROPFILES into the core's messages; WM_QUERYENDSESSION lets the
//   session end.  Everything the clock leaves to the default goes to
//   DefWindowProc.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/services.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "render/image.h"

namespace sorika::win32 {

// Where the client area begins inside the clock window: the sizing frame's
// thickness for the window's own styles.
SIZE ClockFrameSize();

class Win32ClockWindow final : public ClockWindow {
public:
    Win32ClockWindow(WindowHandler& handler, const SystemMetrics& metrics, int showCommand)
        : handler_(handler), metrics_(metrics), showCommand_(showCommand) {}
    Win32ClockWindow(const Win32ClockWindow&) = delete;
    Win32ClockWindow& operator=(const Win32ClockWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Creates the window; false when it cannot be made.
    bool Create(HINSTANCE instance, const WindowCreation& creation);

    Rect GetWindowRect() const override;
    Rect GetClientRect() const override;
    void MoveTo(int x, int y) override;
    void SetEllipticShape(const Rect& box) override;
    void RemoveShape() override;
    void FrameChanged() override;
    void SetTopMost(bool topMost) override;
    void Show() override;
    void Update() override;
    void Destroy() override;
    void PostClose() override;
    void SetTimer(unsigned id, unsigned intervalMs) override;
    void KillTimer(unsigned id) override;
    PixelRows Surface() override;
    void ShowSurface() override;

    // The tooltip that follows the pointer over the window.  The whole face
    // is the caption, so the pointer's moves come as non-client moves, which
    // a tooltip's own watching of the window does not see: they are handed
    // to it here as the moves over the tool they are.
    void RelayMovesTo(HWND tooltip) { tooltip_ = tooltip; }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The core's answer, or DefWindowProc's where it leaves the default.
    LRESULT Deliver(const ClockMessage& message, UINT native, WPARAM wParam, LPARAM lParam);
    void SyncSurface();
    void Present(HDC dc);

    WindowHandler& handler_;
    const SystemMetrics& metrics_;
    int showCommand_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    Image surface_;
};

class Win32WindowSystem final : public WindowSystem {
public:
    Win32WindowSystem(HINSTANCE instance, int showCommand, const SystemMetrics& metrics)
        : instance_(instance), showCommand_(showCommand), metrics_(metrics) {}

    bool RegisterClockClass() override;
    void InitCommonControls() override;
    ClockWindow* CreateClockWindow(const WindowCreation& creation, WindowHandler& handler) override;
    int RunMessageLoop() override;
    void PostQuit(int code) override;

    HINSTANCE instance() const { return instance_; }
    // The clock window's handle, null before it exists.
    HWND clockHwnd() const { return window_ ? window_->hwnd() : nullptr; }

private:
    HINSTANCE instance_;
    int showCommand_;
    const SystemMetrics& metrics_;
    std::unique_ptr<Win32ClockWindow> window_;
};

// The HWND behind a clock window of this backend, or null.
HWND HwndOf(const ClockWindow* window);

}  // namespace sorika::win32
