/*
 * Turns native window messages into the core's message types and the core's window operations into
 * system calls. WindowProc finds the object stored with the window, Handle translates the message,
 * and Deliver passes it to the handler or on to the default procedure. Drawing goes to an image in
 * memory, kept at the client area's size, which Present copies to the screen. The window system
 * registers the class, which must happen before CreateClockWindow, and then runs the message loop.
 */
#include "platform/win32/win32_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "platform/win32/win32_text.h"

namespace sorika::win32 {
namespace {

constexpr wchar_t kClassName[] = L"VORANTIK_SORIKA_CLASS";
constexpr wchar_t kTitle[] = L"SORIKA";
// ClockFrameSize computes with the same style, so the frame it reports stays that of the real
// window.
constexpr DWORD kClockStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_THICKFRAME;  // 0x94040000
constexpr DWORD kClockExStyle = WS_EX_TOOLWINDOW;

// Codes without a counterpart, such as HTCLOSE, become Nowhere.
HitCode ToHitCode(LRESULT code) {
    switch (code) {
        case HTCLIENT: return HitCode::Client;
        case HTCAPTION: return HitCode::Caption;
        case HTLEFT: return HitCode::Left;
        case HTRIGHT: return HitCode::Right;
        case HTTOP: return HitCode::Top;
        case HTTOPLEFT: return HitCode::TopLeft;
        case HTTOPRIGHT: return HitCode::TopRight;
        case HTBOTTOM: return HitCode::Bottom;
        case HTBOTTOMLEFT: return HitCode::BottomLeft;
        case HTBOTTOMRIGHT: return HitCode::BottomRight;
        default: return HitCode::Nowhere;
    }
}

// The halves are signed, since screens left of or above the primary one have negative coordinates:
// 0xFFF6 is -10, not 65526.
Point CursorOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The dropped files' names; a name that the 8-bit code page cannot spell
// exactly is left out, since its bytes would name another file.
msg::DropFiles DroppedFiles(HDROP drop) {
    msg::DropFiles files;
    // This index asks for the number of files instead of a name.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        // The length leaves out the NUL that the call writes: a name of 12 characters needs 13
        // here and is cut back to 12 below.
        std::wstring name(length + 1, L'\0');
        ::DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(length);
        std::string bytes;
        if (WideToCodePagePath(name, bytes)) files.paths.push_back(std::move(bytes));
    }
    return files;
}

}  // namespace

// Grows an empty rectangle by the frame, which pushes left and top below zero: a frame 4 thick
// gives left -4 and so a width of 4.
SIZE ClockFrameSize() {
    RECT r{0, 0, 0, 0};
    ::AdjustWindowRectEx(&r, kClockStyle, FALSE, kClockExStyle);
    return SIZE{-r.left, -r.top};
}

// Gives null for a null window and for a ClockWindow of another backend.
HWND HwndOf(const ClockWindow* window) {
    const auto* w = dynamic_cast<const Win32ClockWindow*>(window);
    return w != nullptr ? w->hwnd() : nullptr;
}

// --- Win32ClockWindow ---------------------------------------------------------

bool Win32ClockWindow::Create(HINSTANCE instance, const WindowCreation& creation) {
    DWORD ex = kClockExStyle;
    if (creation.acceptFiles) ex |= WS_EX_ACCEPTFILES;
    if (creation.topMost) ex |= WS_EX_TOPMOST;
    const Rect& o = creation.outer;
    const HWND hwnd = ::CreateWindowExW(ex, kClassName, kTitle, kClockStyle, o.left, o.top, o.Width(),
                                        o.Height(), nullptr, nullptr, instance, this);
    // WindowProc sets hwnd_ while CreateWindowExW is still running, so the handler can already use
    // the window in its Create message. The comparison also fails if the window was destroyed on
    // the way.
    return hwnd != nullptr && hwnd_ == hwnd;
}

Rect Win32ClockWindow::GetWindowRect() const {
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect Win32ClockWindow::GetClientRect() const {
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32ClockWindow::MoveTo(int x, int y) {
    ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// The box is measured from the window's outer corner, frame included, not from the client area.
void Win32ClockWindow::SetEllipticShape(const Rect& box) {
    // The window owns the region from here on.
    ::SetWindowRgn(hwnd_, ::CreateEllipticRgn(box.left, box.top, box.right, box.bottom), TRUE);
}

void Win32ClockWindow::RemoveShape() { ::SetWindowRgn(hwnd_, nullptr, TRUE); }

// Makes the system compute the frame again, without moving or resizing the window.
void Win32ClockWindow::FrameChanged() {
    ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// SWP_NOZORDER must stay out of these flags, or the topmost change would be ignored.
void Win32ClockWindow::SetTopMost(bool topMost) {
    ::SetWindowPos(hwnd_, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Win32ClockWindow::Show() { ::ShowWindow(hwnd_, showCommand_); }
void Win32ClockWindow::Update() { ::UpdateWindow(hwnd_); }
// Runs the destroy messages before it returns, so hwnd_ is null afterwards; PostClose only queues
// its message for the loop.
void Win32ClockWindow::Destroy() { ::DestroyWindow(hwnd_); }
void Win32ClockWindow::PostClose() { ::PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

// With no callback, the ticks arrive as WM_TIMER and reach the handler through Handle.
void Win32ClockWindow::SetTimer(unsigned id, unsigned intervalMs) {
    ::SetTimer(hwnd_, id, intervalMs, nullptr);
}
void Win32ClockWindow::KillTimer(unsigned id) { ::KillTimer(hwnd_, id); }

PixelRows Win32ClockWindow::Surface() {
    SyncSurface();
    return RowsOf(surface_);
}

void Win32ClockWindow::SyncSurface() {
    RECT c{};
    ::GetClientRect(hwnd_, &c);
    // An unchanged size keeps the drawing; a new size discards it, and the handler has to draw
    // again.
    if (surface_.width == c.right && surface_.height == c.bottom) return;
    // Before the first paint the client shows the class's background.
    surface_ = Image(c.right, c.bottom, ToPixel(metrics_.SystemColour(SysColour::ButtonFace)));
}

void Win32ClockWindow::Present(HDC dc) {
    if (surface_.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = surface_.width;
    info.bmiHeader.biHeight = -surface_.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(surface_.width), static_cast<DWORD>(surface_.height), 0,
                        0, 0, static_cast<UINT>(surface_.height), surface_.pixels.data(), &info,
                        DIB_RGB_COLORS);
}

// Shows the image at once, outside WM_PAINT, as it was last drawn; it neither resizes the image
// nor asks the handler to draw.
void Win32ClockWindow::ShowSurface() {
    const HDC dc = ::GetDC(hwnd_);
    Present(dc);
    ::ReleaseDC(hwnd_, dc);
}

// The native message travels along so that the handler can decline and leave it to the system, as
// with WM_CLOSE, where the default destroys the window.
LRESULT Win32ClockWindow::Deliver(const ClockMessage& message, UINT native, WPARAM wParam, LPARAM lParam) {
    const MessageResult r = handler_.Handle(*this, message);
    if (r.useDefault) return ::DefWindowProcW(hwnd_, native, wParam, lParam);
    return r.value;
}

LRESULT Win32ClockWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return Deliver(msg::Create{}, message, wParam, lParam);
        case WM_DESTROY: return Deliver(msg::Destroy{}, message, wParam, lParam);
        case WM_SIZE:
            // The image takes its new size first, so a handler that draws on Size finds it
            // fitting.
            SyncSurface();
            return Deliver(msg::Size{LOWORD(lParam), HIWORD(lParam)}, message, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = ::BeginPaint(hwnd_, &ps);
            SyncSurface();
            // The handler draws into the image, and Present then copies it to the paint DC.
            // BeginPaint and EndPaint enclose both, as each needs the other.
            const MessageResult r = handler_.Handle(*this, msg::Paint{});
            Present(dc);
            ::EndPaint(hwnd_, &ps);
            // The default procedure is not called even when asked for, since the painting is
            // already done.
            return r.useDefault ? 0 : r.value;
        }
        case WM_CLOSE: return Deliver(msg::Close{}, message, wParam, lParam);
        // Agrees to the end of the session; WM_ENDSESSION then tells whether it really ends.
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION: return Deliver(msg::EndSession{wParam != 0}, message, wParam, lParam);
        case WM_TIMECHANGE: return Deliver(msg::TimeChange{}, message, wParam, lParam);
        case WM_DISPLAYCHANGE:  // a screen came or went, or changed its size
            return Deliver(msg::DisplayChange{}, message, wParam, lParam);
        case WM_NCHITTEST: {
            // The system's answer comes first, so the handler can keep it or replace it, for
            // example with a caption code that lets the client area drag the window.
            const LRESULT native = ::DefWindowProcW(hwnd_, message, wParam, lParam);
            const MessageResult r = handler_.Handle(*this, msg::HitTest{CursorOf(lParam), ToHitCode(native)});
            return r.useDefault ? native : r.value;
        }
        case WM_NCLBUTTONUP:
            return Deliver(msg::NonClientLeftUp{ToHitCode(static_cast<LRESULT>(wParam)), CursorOf(lParam)},
                           message, wParam, lParam);
        case WM_NCLBUTTONDBLCLK:
            return Deliver(
                msg::NonClientDoubleClick{ToHitCode(static_cast<LRESULT>(wParam)), CursorOf(lParam)}, message,
                wParam, lParam);
        case WM_NCMOUSEMOVE:
            // The tooltip expects client moves, so this one is rewritten as WM_MOUSEMOVE. With the
            // client area's corner at 100,50, a cursor at 130,70 becomes 30,20 in lParam, while pt
            // stays in screen coordinates.
            if (tooltip_ != nullptr) {
                MSG move{};
                move.hwnd = hwnd_;
                move.message = WM_MOUSEMOVE;
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                move.pt = at;
                ::ScreenToClient(hwnd_, &at);
                move.lParam = MAKELPARAM(at.x, at.y);
                move.time = static_cast<DWORD>(::GetMessageTime());
                ::SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
            }
            return ::DefWindowProcW(hwnd_, message, wParam, lParam);
        case WM_NCRBUTTONDOWN:
            // Kept from the default handling: Wine's captures the mouse for
            // a system menu (the clock has none) and swallows the release,
            // so the context menu's WM_NCRBUTTONUP would never come.  On
            // Windows the default does nothing here.
            return 0;
        case WM_NCRBUTTONUP:
            return Deliver(msg::NonClientRightUp{ToHitCode(static_cast<LRESULT>(wParam)), CursorOf(lParam)},
                           message, wParam, lParam);
        case WM_COMMAND:
            return Deliver(msg::Command{LOWORD(wParam), HIWORD(wParam)}, message, wParam, lParam);
        case WM_TIMER: return Deliver(msg::Timer{static_cast<unsigned>(wParam)}, message, wParam, lParam);
        case WM_DROPFILES: {
            const HDROP drop = reinterpret_cast<HDROP>(wParam);
            // The names are copied out before DragFinish frees the drop's memory.
            msg::DropFiles files = DroppedFiles(drop);
            ::DragFinish(drop);
            if (files.paths.empty()) return 0;
            return Deliver(files, message, wParam, lParam);
        }
        default: return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

// Messages sent before WM_NCCREATE find no object yet and get the default handling. The object has
// to outlive its window, whose messages use it up to WM_NCDESTROY.
LRESULT CALLBACK Win32ClockWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32ClockWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32ClockWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = self->Handle(message, wParam, lParam);
    // This is the window's last message, so the links in both directions are cut only after it has
    // been handled.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

// --- Win32WindowSystem --------------------------------------------------------

bool Win32WindowSystem::RegisterClockClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = Win32ClockWindow::WindowProc;
    wc.hInstance = instance_;
    wc.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(101));
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The class takes a system colour as its index plus one, so that zero can mean no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) != 0;
}

void Win32WindowSystem::InitCommonControls() {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS;
    ::InitCommonControlsEx(&icc);
}

ClockWindow* Win32WindowSystem::CreateClockWindow(const WindowCreation& creation, WindowHandler& handler) {
    auto window = std::make_unique<Win32ClockWindow>(handler, metrics_, showCommand_);
    // The handler receives its first messages in here, before window_ is set. On failure window_
    // keeps its earlier value.
    if (!window->Create(instance_, creation)) return nullptr;
    window_ = std::move(window);
    return window_.get();
}

int Win32WindowSystem::RunMessageLoop() {
    MSG m;
    BOOL got;
    while ((got = ::GetMessageW(&m, nullptr, 0, 0)) != 0) {
        // GetMessageW returns -1 on an error, which is not zero and would otherwise keep the loop
        // running on an unfilled message.
        if (got == -1) return 0;
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    // WM_QUIT carries the code given to PostQuit in wParam.
    return static_cast<int>(m.wParam);
}

void Win32WindowSystem::PostQuit(int code) { ::PostQuitMessage(code); }

}  // namespace sorika::win32
