// win32-probe: answers the Windows end-to-end tests' questions about the
// running clock and its dialogs through the Win32 API, under Wine.
//
//   win32-probe window [TIMEOUT_MS]     the clock window: "x y w h" (outer),
//                                       then "client W H", "exstyle HEX",
//                                       then its region's spans "y left right"
//                                       (window coordinates), or "none"
//   win32-probe facediff SHOT.ppm EXPECTED.ppm
//                                       compares the clock's client area in a
//                                       screenshot, inside the window's
//                                       region, with a rendering of it
//   win32-probe menu-checks SHOT.ppm    the open popup menu as a screenshot
//                                       shows it: one line a text item, top
//                                       to bottom, "checked" or "-" for its
//                                       check mark, and a point of its text
//                                       "X Y" on the screen
//   win32-probe tooltip [TIMEOUT_MS]    a tooltip on the screen: "x y w h"
//   win32-probe dialog CAPTION [TIMEOUT_MS]
//                                       the open dialog of that caption:
//                                       "client W H", "ok X Y" (the OK
//                                       button's centre on the screen), then
//                                       "item ID TEXT" for each control
//   win32-probe item-rect CAPTION ID [TIMEOUT_MS]
//                                       control ID of that dialog on the
//                                       screen: "left top right bottom"
//   win32-probe tab-rect CAPTION ID INDEX [TIMEOUT_MS]
//                                       tab INDEX of tab control ID of that
//                                       dialog on the screen: "left top right
//                                       bottom"
//   win32-probe check-template ID [CAPTION]
//                                       the open dialog (or, without one, a
//                                       dialog the backend builds here from
//                                       template ID) has the template's client
//                                       size and every control the template's
//                                       place and size, converted with the
//                                       dialog's own base units
// Exit code 0 when the answer is there and right, 1 otherwise.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_text.h"
#include "res/dialog_template.h"

namespace {

using sorika::win32::WideToUtf8;

struct Span {
    int y, left, right;
};

// Waits up to `ms` for `find` to give a window.
template <typename F>
HWND WaitFor(F find, int ms) {
    for (int waited = 0;; waited += 100) {
        if (HWND w = find()) return w;
        if (waited >= ms) return nullptr;
        ::Sleep(100);
    }
}

HWND ClockWindow() { return ::FindWindowW(L"VORANTIK_SORIKA_CLASS", nullptr); }

std::vector<Span> RegionSpans(HWND w) {
    std::vector<Span> spans;
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(w, rgn) == ERROR) {
        ::DeleteObject(rgn);
        return spans;
    }
    const DWORD size = ::GetRegionData(rgn, 0, nullptr);
    std::vector<char> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size > 0 && ::GetRegionData(rgn, size, data) == size) {
        const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
        for (DWORD i = 0; i < data->rdh.nCount; ++i)
            for (int y = r[i].top; y < r[i].bottom; ++y)
                spans.push_back({y, r[i].left, r[i].right});
    }
    ::DeleteObject(rgn);
    return spans;
}

struct Ppm {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    unsigned at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
    }
};

bool ReadPpm(const char* path, Ppm& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    if (!in || magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) return false;
    in.get();
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == image.rgb.size();
}

int Window(int ms) {
    const HWND w = WaitFor(ClockWindow, ms);
    if (w == nullptr || !::IsWindowVisible(w)) return 1;
    RECT r{}, c{};
    ::GetWindowRect(w, &r);
    ::GetClientRect(w, &c);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::printf("client %ld %ld\n", c.right, c.bottom);
    std::printf("exstyle %08lx\n", static_cast<unsigned long>(::GetWindowLongW(w, GWL_EXSTYLE)));
    const std::vector<Span> spans = RegionSpans(w);
    if (spans.empty()) std::printf("none\n");
    for (const Span& s : spans)
        std::printf("%d %d %d\n", s.y, s.left, s.right);
    return 0;
}

int FaceDiff(const char* shotPath, const char* expectedPath) {
    Ppm shot, expected;
    if (!ReadPpm(shotPath, shot) || !ReadPpm(expectedPath, expected)) {
        std::fprintf(stderr, "win32-probe: cannot read the images\n");
        return 1;
    }
    const HWND w = ClockWindow();
    if (w == nullptr) return 1;
    RECT r{};
    ::GetWindowRect(w, &r);
    POINT origin{0, 0};
    ::ClientToScreen(w, &origin);
    const int fx = origin.x - r.left, fy = origin.y - r.top;
    const std::vector<Span> spans = RegionSpans(w);
    auto shown = [&](int wx, int wy) {
        if (spans.empty()) return true;
        for (const Span& s : spans)
            if (s.y == wy && wx >= s.left && wx < s.right) return true;
        return false;
    };
    long compared = 0, differing = 0;
    for (int cy = 0; cy < expected.height; ++cy) {
        for (int cx = 0; cx < expected.width; ++cx) {
            const int sx = origin.x + cx, sy = origin.y + cy;
            if (!shown(cx + fx, cy + fy) || sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                continue;
            ++compared;
            if (shot.at(sx, sy) != expected.at(cx, cy)) {
                if (differing < 5)
                    std::printf("client (%d, %d): screen %06x, expected %06x\n", cx, cy, shot.at(sx, sy),
                                expected.at(cx, cy));
                ++differing;
            }
        }
    }
    std::printf("%ld of %ld pixels differ\n", differing, compared);
    return differing == 0 && compared > 0 ? 0 : 1;
}

HWND FindMenu() {
    HWND w = ::FindWindowW(L"#32768", nullptr);
    return w != nullptr && ::IsWindowVisible(w) ? w : nullptr;
}

// The menu's items as rows of dark (text) pixels in the screenshot: each
// band of text rows is one item, and its check mark is dark pixels in the
// margin left of the text.  Separators are drawn in lighter shades.
int MenuChecks(const char* shotPath) {
    Ppm shot;
    const HWND w = FindMenu();
    if (w == nullptr || !ReadPpm(shotPath, shot)) return 1;
    RECT r{};
    ::GetWindowRect(w, &r);
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return false;
        const unsigned p = shot.at(x, y);
        const unsigned luma = ((p >> 16) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
        return luma < 100;
    };
    auto rowHas = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (dark(x, y)) return true;
        return false;
    };
    const int checkLeft = r.left + 2, textLeft = r.left + 18;
    int bands = 0;
    for (int y = r.top + 2; y < r.bottom - 2;) {
        if (!rowHas(y, textLeft, r.right - 4)) {
            ++y;
            continue;
        }
        // A band ends after three rows without text (an underline or a
        // glyph's gap does not end it).
        int last = y, checked = 0;
        for (int yy = y; yy < r.bottom - 2 && yy - last <= 3; ++yy) {
            if (rowHas(yy, textLeft, r.right - 4)) last = yy;
            if (rowHas(yy, checkLeft, textLeft - 2)) checked = 1;
        }
        std::printf("%s %d %d\n", checked ? "checked" : "-", textLeft + 8, (y + last) / 2);
        ++bands;
        y = last + 4;
    }
    return bands > 0 ? 0 : 1;
}

HWND FindDialog(const std::wstring& caption) {
    HWND w = ::FindWindowW(L"#32770", caption.c_str());
    return w != nullptr && ::IsWindowVisible(w) ? w : nullptr;
}

// The control's own text, asked of it (GetWindowText on another process's
// window gives only the text it was made with, not an edit's current one).
std::string TextOf(HWND w) {
    std::wstring text(static_cast<std::size_t>(::SendMessageW(w, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return WideToUtf8(text);
}

HWND FindTooltip() {
    for (HWND w = ::FindWindowW(L"tooltips_class32", nullptr); w != nullptr;
         w = ::FindWindowExW(nullptr, w, L"tooltips_class32", nullptr))
        if (::IsWindowVisible(w)) return w;
    return nullptr;
}

int Tooltip(int ms) {
    const HWND w = WaitFor(FindTooltip, ms);
    if (w == nullptr) return 1;
    RECT r{};
    ::GetWindowRect(w, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

// Argument `index` as the system gave it, in UTF-16 (argv holds the 8-bit
// code page's form, which cannot spell every caption).
std::wstring WideArgument(int index) {
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring arg = args != nullptr && index < count ? args[index] : L"";
    ::LocalFree(args);
    return arg;
}

int Dialog(const std::wstring& wide, int ms) {
    const HWND w = WaitFor([&] { return FindDialog(wide); }, ms);
    if (w == nullptr) return 1;
    RECT c{};
    ::GetClientRect(w, &c);
    std::printf("client %ld %ld\n", c.right, c.bottom);
    if (HWND ok = ::GetDlgItem(w, IDOK)) {
        RECT r{};
        ::GetWindowRect(ok, &r);
        std::printf("ok %ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    for (HWND child = ::GetWindow(w, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        std::printf("item %d %s\n", static_cast<short>(::GetDlgCtrlID(child)), TextOf(child).c_str());
    return 0;
}

// The screen rectangle of control `id` of an open dialog, as "left top
// right bottom", for a click on it.
int ItemRect(const std::wstring& caption, int id, int ms) {
    const HWND w = WaitFor([&] { return FindDialog(caption); }, ms);
    const HWND item = w != nullptr ? ::GetDlgItem(w, id) : nullptr;
    if (item == nullptr) return 1;
    RECT r{};
    ::GetWindowRect(item, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

// The screen rectangle of tab `index` of tab control `id` of an open dialog,
// as "left top right bottom".  The tab control answers in the clock's
// memory, so the answer is fetched from there.
int TabRect(const std::wstring& caption, int id, int index, int ms) {
    const HWND w = WaitFor([&] { return FindDialog(caption); }, ms);
    const HWND tabs = w != nullptr ? ::GetDlgItem(w, id) : nullptr;
    if (tabs == nullptr) return 1;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(tabs, &pid);
    const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return 1;
    void* remote = ::VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    RECT r{};
    const bool got = remote != nullptr &&
                     ::SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                    reinterpret_cast<LPARAM>(remote)) != 0 &&
                     ::ReadProcessMemory(process, remote, &r, sizeof r, nullptr);
    if (remote != nullptr) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    ::CloseHandle(process);
    if (!got) return 1;
    ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

// Whether a control lies where its template puts it.  A combo box's height
// is its drop-down's, the closed box is what the font makes of it; an icon
// static takes the icon's size, an up-down control with a buddy the width it
// draws itself at.
bool SameAsTemplate(HWND child, const sorika::ControlTemplate& control, const RECT& box, const RECT& got) {
    const int id = static_cast<short>(::GetDlgCtrlID(child));
    const bool combo = control.controlClass == sorika::ControlClass::ComboBox;
    const bool icon = control.icon != 0;
    const bool spinner = control.controlClass == sorika::ControlClass::UpDown;
    const bool same = id == control.id && got.left == box.left && got.top == box.top &&
                      (icon || spinner || got.right == box.right) &&
                      (combo || icon || got.bottom == box.bottom);
    if (!same)
        std::printf("control %d at %ld,%ld-%ld,%ld, expected %d at %ld,%ld-%ld,%ld\n", id, got.left, got.top,
                    got.right, got.bottom, control.id, box.left, box.top, box.right, box.bottom);
    return same;
}

// The template's sizes against the dialog's: the client area and each
// control in template order, in pixels through MapDialogRect.
int CheckAgainstTemplate(HWND w, const sorika::DialogTemplate& t) {
    int wrong = 0;
    RECT want{0, 0, t.cx, t.cy};
    ::MapDialogRect(w, &want);
    RECT c{};
    ::GetClientRect(w, &c);
    std::printf("template %d: client %ld x %ld, expected %ld x %ld\n", t.id, c.right, c.bottom, want.right,
                want.bottom);
    if (c.right != want.right || c.bottom != want.bottom) ++wrong;
    HWND child = ::GetWindow(w, GW_CHILD);
    for (const sorika::ControlTemplate& control : t.controls) {
        if (child == nullptr) {
            std::printf("control %d missing\n", control.id);
            return 1;
        }
        // The dialog manager converts the place and the size each on its own.
        RECT place{control.x, control.y, control.cx, control.cy};
        ::MapDialogRect(w, &place);
        const RECT box{place.left, place.top, place.left + place.right, place.top + place.bottom};
        RECT got{};
        ::GetWindowRect(child, &got);
        ::MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&got), 2);
        if (!SameAsTemplate(child, control, box, got)) ++wrong;
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    std::printf("%s\n", wrong == 0 ? "sizes as the template" : "sizes differ");
    return wrong == 0 ? 0 : 1;
}

// A dialog of another process: its dialog units are not to be asked for,
// so they are found from the client size (the one pair of base units that
// turns the template's size into it) and every control is then checked with
// them, as the dialog manager converts a template.
int CheckAgainstTemplateElsewhere(HWND w, const sorika::DialogTemplate& t) {
    RECT c{};
    ::GetClientRect(w, &c);
    for (int bx = 1; bx < 64; ++bx) {
        for (int by = 1; by < 64; ++by) {
            if (::MulDiv(t.cx, bx, 4) != c.right || ::MulDiv(t.cy, by, 8) != c.bottom) continue;
            int wrong = 0;
            HWND child = ::GetWindow(w, GW_CHILD);
            for (const sorika::ControlTemplate& control : t.controls) {
                if (child == nullptr) return 1;
                const RECT box{::MulDiv(control.x, bx, 4), ::MulDiv(control.y, by, 8),
                               ::MulDiv(control.x, bx, 4) + ::MulDiv(control.cx, bx, 4),
                               ::MulDiv(control.y, by, 8) + ::MulDiv(control.cy, by, 8)};
                RECT got{};
                ::GetWindowRect(child, &got);
                ::MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&got), 2);
                if (!SameAsTemplate(child, control, box, got)) ++wrong;
                child = ::GetWindow(child, GW_HWNDNEXT);
            }
            if (wrong == 0) {
                std::printf("template %d: client %ld x %ld, base units %d x %d: sizes as the template\n",
                            t.id, c.right, c.bottom, bx, by);
                return 0;
            }
        }
    }
    std::printf("template %d: client %ld x %ld: no base units give the template's sizes\n", t.id, c.right,
                c.bottom);
    return 1;
}

int CheckTemplate(int id, const std::wstring* caption) {
    const sorika::DialogTemplate* t = sorika::FindDialogTemplate(id);
    if (t == nullptr) return 1;
    if (caption != nullptr) {
        const HWND w = WaitFor([&] { return FindDialog(*caption); }, 15000);
        return w != nullptr ? CheckAgainstTemplateElsewhere(w, *t) : 1;
    }
    // Built here by the backend's dialog service, with a procedure that
    // handles nothing.
    sorika::win32::Win32DialogService service(::GetModuleHandleW(nullptr));
    service.RegisterProcedure(id, [](sorika::DialogHost&, const sorika::DialogMessage&) { return false; });
    const HWND w = service.OpenModeless(static_cast<HWND>(nullptr), id, 0);
    if (w == nullptr) {
        std::printf("template %d: no dialog\n", id);
        return 1;
    }
    const int result = CheckAgainstTemplate(w, *t);
    ::DestroyWindow(w);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc >= 2 ? argv[1] : "";
    const int ms = argc >= 3 ? std::atoi(argv[argc - 1]) : 15000;
    if (command == "window") return Window(argc >= 3 ? ms : 15000);
    if (command == "facediff" && argc == 4) return FaceDiff(argv[2], argv[3]);
    if (command == "tooltip") return Tooltip(argc >= 3 ? ms : 15000);
    if (command == "menu-checks" && argc == 3) return MenuChecks(argv[2]);
    if (command == "dialog" && argc >= 3) return Dialog(WideArgument(2), argc >= 4 ? ms : 15000);
    if (command == "item-rect" && argc >= 4)
        return ItemRect(WideArgument(2), std::atoi(argv[3]), argc >= 5 ? ms : 15000);
    if (command == "tab-rect" && argc >= 5)
        return TabRect(WideArgument(2), std::atoi(argv[3]), std::atoi(argv[4]), argc >= 6 ? ms : 15000);
    if (command == "check-template" && argc >= 3) {
        const std::wstring caption = WideArgument(3);
        return CheckTemplate(std::atoi(argv[2]), argc >= 4 ? &caption : nullptr);
    }
    std::fprintf(
        stderr,
        "usage: win32-probe window|facediff|menu-checks|tooltip|dialog|item-rect|tab-rect|check-template ...\n");
    return 2;
}
