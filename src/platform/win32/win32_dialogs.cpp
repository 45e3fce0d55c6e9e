/*
 * Builds dialog templates as words in memory and links the dialog manager to the registered
 * procedures. RunModal and OpenModeless find the template and its procedure, so RegisterProcedure
 * must come first, and pass a Win32DialogHost as the creation parameter. DialogProc stores that
 * pointer in DWLP_USER at WM_INITDIALOG, finds it there for later messages and turns them into
 * calls of Run; the procedure acts back on the dialog through the same host. A modal host lives on
 * RunModal's stack, while a modeless one lives on the heap until its window is gone.
 */
#include "platform/win32/win32_dialogs.h"

#include <commctrl.h>

#include <memory>
#include <string>

#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"
#include "render/software_canvas.h"

namespace sorika::win32 {
namespace {

// --- the template in memory ----------------------------------------------------

class TemplateWriter {
public:
    void Word(WORD w) { words_.push_back(w); }
    // Low word first, the memory order of a DWORD: 0x12345678 becomes 0x5678, 0x1234.
    void DWord(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Short(int v) { Word(static_cast<WORD>(static_cast<short>(v))); }
    void Text(std::string_view utf8) {
        for (wchar_t c : Utf8ToWide(utf8))
            Word(static_cast<WORD>(c));
        // The terminator is written even for empty text, which is then a single zero word.
        Word(0);
    }
    // 0xFFFF where a string would begin tells the reader that the next word is a number, not text.
    void Ordinal(WORD value) {
        Word(0xFFFF);
        Word(value);
    }
    // Items start on a DWORD boundary.
    void AlignDWord() {
        // Counted from the start of the buffer: after 15 words one zero is added and the next item
        // starts at word 16.
        if (words_.size() % 2 != 0) Word(0);
    }
    std::vector<WORD> Take() { return std::move(words_); }

private:
    std::vector<WORD> words_;
};

// The classes written by name must be registered when the dialog is created. A new ControlClass
// needs its own case, since without one nothing is written and the reader would take the item's
// text for its class.
void WriteClass(TemplateWriter& w, ControlClass c) {
    switch (c) {
        case ControlClass::Button: w.Ordinal(0x0080); break;
        case ControlClass::Edit: w.Ordinal(0x0081); break;
        case ControlClass::Static: w.Ordinal(0x0082); break;
        case ControlClass::ComboBox: w.Ordinal(0x0085); break;
        case ControlClass::Trackbar: w.Text("msctls_trackbar32"); break;
        case ControlClass::UpDown: w.Text("msctls_updown32"); break;
        case ControlClass::TabControl: w.Text("SysTabControl32"); break;
    }
}

// --- one open dialog ---------------------------------------------------------------

class Win32DialogHost final : public DialogHost {
public:
    Win32DialogHost(DialogProcedure& procedure, std::intptr_t param, bool modal)
        : procedure_(procedure), param_(param), modal_(modal) {}

    // Called at WM_INITDIALOG before the first Run, because the host's operations need the window.
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    HWND hwnd() const { return hwnd_; }
    std::intptr_t param() const { return param_; }
    bool modal() const { return modal_; }

    // The procedure's answer to one message; a modeless dialog it ended is
    // destroyed once it has returned.
    bool Run(const DialogMessage& message) {
        const bool handled = procedure_(*this, message);
        if (!modal_ && ended_ && !destroying_) {
            // Set before the call because DestroyWindow sends messages that enter Run again, and
            // those must not destroy the window a second time.
            destroying_ = true;
            ::DestroyWindow(hwnd_);
        }
        // The host may be deleted by now, since DestroyWindow delivers WM_NCDESTROY before it
        // returns. The answer is therefore a local, and no member may be touched here.
        return handled;
    }

    // For a modal dialog the result becomes RunModal's return value. For a modeless one it is
    // dropped: the flag is set and Run destroys the window.
    void EndDialog(int result) override {
        ended_ = true;
        if (modal_) ::EndDialog(hwnd_, result);
    }
    void SetUserData(std::intptr_t value) override { user_ = value; }
    std::intptr_t UserData() const override { return user_; }

    void SetItemText(int id, std::string_view text) override {
        ::SetDlgItemTextW(hwnd_, id, Utf8ToWide(text).c_str());
    }
    // The second text and the numbers are ignored; the first text is shown as it stands.
    void SetItemFormatted(int id, std::string_view text, std::string_view,
                          std::span<const unsigned>) override {
        SetItemText(id, text);
    }
    std::string ItemText(int id) const override {
        const HWND item = ::GetDlgItem(hwnd_, id);
        if (item == nullptr) return {};
        // One more than the length, for the terminator GetWindowTextW writes. For "12:30" the
        // buffer holds 6 and the call returns 5, to which the text is then cut.
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(item)) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(::GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
        return WideToUtf8(text);
    }
    void SetItemInt(int id, unsigned value) override { ::SetDlgItemInt(hwnd_, id, value, FALSE); }
    // Gives 0 for a missing item and for text that does not read as an unsigned number, so a typed
    // 0 looks the same.
    unsigned ItemInt(int id) const override {
        BOOL ok = FALSE;
        const UINT v = ::GetDlgItemInt(hwnd_, id, &ok, FALSE);
        return ok ? v : 0;
    }

    void CheckButton(int id, bool checked) override {
        ::CheckDlgButton(hwnd_, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    // A three-state button in its indeterminate state counts as not checked.
    bool IsButtonChecked(int id) const override { return ::IsDlgButtonChecked(hwnd_, id) == BST_CHECKED; }
    void CheckRadioButton(int first, int last, int check) override {
        ::CheckRadioButton(hwnd_, first, last, check);
    }
    void EnableItem(int id, bool enabled) override {
        if (const HWND item = ::GetDlgItem(hwnd_, id)) ::EnableWindow(item, enabled ? TRUE : FALSE);
    }
    // UpdateWindow paints before it returns, so for an owner-drawn item the procedure is entered
    // again with dlg::DrawItem during this call.
    void RedrawItem(int id) override {
        if (const HWND item = ::GetDlgItem(hwnd_, id)) {
            ::InvalidateRect(item, nullptr, TRUE);
            ::UpdateWindow(item);
        }
    }
    void RedrawAll() override {
        ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    void ComboAddString(int id, std::string_view text) override {
        const std::wstring w = Utf8ToWide(text);
        Send(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
    }
    // An index of -1 clears the selection.
    void ComboSetSelection(int id, int index) override {
        Send(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    int ComboSelection(int id) const override {
        // A message to a missing item returns 0, which would read as the first entry being
        // selected. CB_GETCURSEL itself gives -1 when nothing is selected, so both cases agree.
        if (::GetDlgItem(hwnd_, id) == nullptr) return -1;
        return static_cast<int>(Send(id, CB_GETCURSEL, 0, 0));
    }

    void TrackbarSetRange(int id, int minimum, int maximum) override {
        // The WPARAM of these two messages is the redraw flag; the bar is redrawn once, after both
        // ends are set.
        Send(id, TBM_SETRANGEMIN, FALSE, minimum);
        Send(id, TBM_SETRANGEMAX, TRUE, maximum);
    }
    void TrackbarSetPosition(int id, int position) override { Send(id, TBM_SETPOS, TRUE, position); }
    int TrackbarPosition(int id) const override { return static_cast<int>(Send(id, TBM_GETPOS, 0, 0)); }
    void TrackbarSetPageSize(int id, int size) override { Send(id, TBM_SETPAGESIZE, 0, size); }
    void TrackbarSetLineSize(int id, int size) override { Send(id, TBM_SETLINESIZE, 0, size); }

    void TabInsertItem(int id, int index, std::string_view text) override {
        std::wstring w = Utf8ToWide(text);
        TCITEMW item{};
        // The mask names the fields that are valid, so the zeroed image and parameter are not
        // read.
        item.mask = TCIF_TEXT;
        item.pszText = w.data();
        Send(id, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    void TabSetItemText(int id, int index, std::string_view text) override {
        std::wstring w = Utf8ToWide(text);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = w.data();
        Send(id, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    int TabSelection(int id) const override {
        // As in ComboSelection, a missing control must not look like tab 0.
        if (::GetDlgItem(hwnd_, id) == nullptr) return -1;
        return static_cast<int>(Send(id, TCM_GETCURSEL, 0, 0));
    }

    void SpinnerSetRange(int id, int minimum, int maximum) override {
        // The 32-bit messages are used because UDM_SETRANGE and UDM_SETPOS carry 16-bit values.
        Send(id, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
    }
    void SpinnerSetPosition(int id, int position) override { Send(id, UDM_SETPOS32, 0, position); }

private:
    // Does nothing and returns 0 when the dialog has no item with this id.
    LRESULT Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
        return ::SendDlgItemMessageW(hwnd_, id, message, wParam, lParam);
    }

    // Refers to the element in the service's procedures_ map, so the service must outlive the
    // dialog.
    DialogProcedure& procedure_;
    std::intptr_t param_;
    bool modal_;
    // Null until WM_INITDIALOG.
    HWND hwnd_ = nullptr;
    std::intptr_t user_ = 0;
    // Read for modeless dialogs only: ended_ asks for destruction, and destroying_ marks it as
    // begun.
    bool ended_ = false;
    bool destroying_ = false;
};

// An owner-drawn control drawn through the software canvas.
bool DrawItem(Win32DialogHost& host, const DRAWITEMSTRUCT& d) {
    const int w = d.rcItem.right - d.rcItem.left;
    const int h = d.rcItem.bottom - d.rcItem.top;
    if (w <= 0 || h <= 0) return false;
    Image image(w, h);
    SoftwareCanvas canvas(image);
    // The canvas has its origin at the item's own corner, not at rcItem's place in the device. It
    // lives on this stack frame, so the procedure must not keep the pointer.
    const bool handled = host.Run(dlg::DrawItem{static_cast<int>(d.CtlID), d.itemState, &canvas, w, h});
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height means the first row in memory is the top one; a positive height would show
    // the image upside down.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // When the procedure declines, the blank image is not copied over the control.
    if (handled) {
        ::SetDIBitsToDevice(d.hDC, d.rcItem.left, d.rcItem.top, static_cast<DWORD>(w), static_cast<DWORD>(h),
                            0, 0, 0, static_cast<UINT>(h), image.pixels.data(), &info, DIB_RGB_COLORS);
    }
    return handled;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* host = reinterpret_cast<Win32DialogHost*>(lParam);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(host));
        host->Attach(hwnd);
        // TRUE lets the dialog manager set the first focus; FALSE means the procedure has placed
        // it.
        return host->Run(dlg::Init{host->param()}) ? TRUE : FALSE;
    }
    auto* host = reinterpret_cast<Win32DialogHost*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    // Some messages, WM_SETFONT among them, arrive before WM_INITDIALOG has stored the host.
    if (host == nullptr) return FALSE;
    switch (message) {
        case WM_COMMAND: return host->Run(dlg::Command{LOWORD(wParam), HIWORD(wParam)}) ? TRUE : FALSE;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const HWND sender = reinterpret_cast<HWND>(lParam);
            // A window's own scroll bar sends no control handle, so there is no id to report.
            if (sender == nullptr) return FALSE;
            // The position is a signed 16-bit value: 0xFFFF becomes -1, not 65535.
            return host->Run(dlg::Scroll{message == WM_VSCROLL, ::GetDlgCtrlID(sender), LOWORD(wParam),
                                         static_cast<short>(HIWORD(wParam))})
                       ? TRUE
                       : FALSE;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // NMHDR holds the code unsigned; as an int it compares equal to the negative
            // constants, such as TCN_SELCHANGE at -551.
            return host->Run(dlg::Notify{static_cast<int>(header->idFrom), static_cast<int>(header->code)})
                       ? TRUE
                       : FALSE;
        }
        case WM_DRAWITEM:
            return DrawItem(*host, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
            // A modal host belongs to RunModal's stack frame and must not be deleted here.
            if (!host->modal()) delete host;
            return FALSE;
        default: return FALSE;
    }
}

}  // namespace

HWND DialogWindow(const DialogHost& host) {
    const auto* ours = dynamic_cast<const Win32DialogHost*>(&host);
    return ours != nullptr ? ours->hwnd() : nullptr;
}

// The order of the fields is fixed. The part up to cy takes 9 words, and menu and class bring it
// to 11; without a font, the caption "ABC" adds 4 to make 15, so the first control is padded to
// word 16.
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& t) {
    TemplateWriter w;
    w.DWord(t.style);
    w.DWord(t.exStyle);
    w.Word(static_cast<WORD>(t.controls.size()));
    w.Short(t.x);
    w.Short(t.y);
    w.Short(t.cx);
    w.Short(t.cy);
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(t.caption);
    // The size and font name must be there exactly when the style bit is set, or the reader takes
    // them for the first control or the reverse.
    if ((t.style & style::kDialogSetFont) != 0) {
        w.Word(static_cast<WORD>(t.pointSize));
        w.Text(t.fontName);
    }
    for (const ControlTemplate& c : t.controls) {
        w.AlignDWord();
        w.DWord(c.style);
        w.DWord(c.exStyle);
        w.Short(c.x);
        w.Short(c.y);
        w.Short(c.cx);
        w.Short(c.cy);
        w.Word(static_cast<WORD>(c.id));
        WriteClass(w, c.controlClass);
        // A nonzero icon id takes the place of the text, which is then not written.
        if (c.icon != 0) {
            w.Ordinal(static_cast<WORD>(c.icon));
        } else {
            w.Text(c.text);
        }
        w.Word(0);  // no creation data
    }
    return w.Take();
}

// Registering an id again replaces the procedure in place, also for a modeless dialog of that id
// that is still open.
void Win32DialogService::RegisterProcedure(int templateId, DialogProcedure procedure) {
    procedures_[templateId] = std::move(procedure);
}

int Win32DialogService::RunModal(ClockWindow& owner, int templateId, std::intptr_t param) {
    return RunModal(HwndOf(&owner), templateId, param);
}

bool Win32DialogService::OpenModeless(ClockWindow& owner, int templateId, std::intptr_t param) {
    return OpenModeless(HwndOf(&owner), templateId, param) != nullptr;
}

// Returns when the dialog has ended. An unknown template or procedure gives -1, as does a failed
// creation, so a procedure that ends with -1 cannot be told from these.
int Win32DialogService::RunModal(HWND owner, int templateId, std::intptr_t param) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    const auto found = procedures_.find(templateId);
    if (t == nullptr || found == procedures_.end()) return -1;
    const std::vector<WORD> words = BuildDialogTemplate(*t);
    Win32DialogHost host(found->second, param, true);
    const INT_PTR r = ::DialogBoxIndirectParamW(instance_, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                                owner, DialogProc, reinterpret_cast<LPARAM>(&host));
    return static_cast<int>(r);
}

HWND Win32DialogService::OpenModeless(HWND owner, int templateId, std::intptr_t param) {
    const DialogTemplate* t = FindDialogTemplate(templateId);
    const auto found = procedures_.find(templateId);
    if (t == nullptr || found == procedures_.end()) return nullptr;
    // The words are read during creation only, so a local buffer is enough.
    const std::vector<WORD> words = BuildDialogTemplate(*t);
    // Freed with the dialog (WM_NCDESTROY).
    auto host = std::make_unique<Win32DialogHost>(found->second, param, false);
    const HWND hwnd = ::CreateDialogIndirectParamW(instance_, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                                   owner, DialogProc, reinterpret_cast<LPARAM>(host.get()));
    if (hwnd == nullptr) return nullptr;
    // The window owns the host from here on. release() does not read the host, which is already
    // gone if the procedure ended the dialog during dlg::Init.
    host.release();
    // The dialog manager shows a modal dialog by itself, but a modeless one without WS_VISIBLE
    // stays hidden until shown.
    if (::IsWindow(hwnd) && !::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_SHOW);
    return ::IsWindow(hwnd) ? hwnd : nullptr;
}

void Win32DialogService::BringToForeground(ClockWindow& window) { ::SetForegroundWindow(HwndOf(&window)); }

}  // namespace sorika::win32
