// Win32 backend: dialogs built from the templates, and their host.
//
// Implements DialogService and DialogHost:
// - each template (res/dialog_template.h) becomes a DLGTEMPLATE in memory,
//   with its caption, styles, place, size, font and controls in template
//   order (predefined classes by atom, the common controls by class name,
//   icons by resource id), run by the dialog manager with
//   DialogBoxIndirectParamW (modal) or CreateDialogIndirectParamW
//   (modeless), owned by the clock window;
// - the dialog manager's messages become the procedure's: WM_INITDIALOG,
//   WM_COMMAND (Escape and the close box give IDCANCEL, Enter the default
//   button), WM_HSCROLL and WM_VSCROLL from trackbars and spinners,
//   WM_NOTIFY (the tab control's TCN_SELCHANGE) and WM_DRAWITEM, which draws
//   through the software canvas into an image shown with SetDIBitsToDevice;
// - the host's operations are the controls' own messages (SetDlgItemTextW,
//   CheckDlgButton, CB_*, TBM_*, TCM_*, UDM_*), texts UTF-8 on the core's
//   side and UTF-16 on the window system's.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "platform/dialogs.h"
#include "res/dialog_template.h"

namespace sorika::win32 {

// The in-memory DLGTEMPLATE (with its items) for a template, as the words
// the dialog manager reads.
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& t);

// The window of a dialog this backend opened; null for any other host.
HWND DialogWindow(const DialogHost& host);

class Win32DialogService final : public DialogService {
public:
    explicit Win32DialogService(HINSTANCE instance) : instance_(instance) {}

    void RegisterProcedure(int templateId, DialogProcedure procedure) override;
    int RunModal(ClockWindow& owner, int templateId, std::intptr_t param) override;
    bool OpenModeless(ClockWindow& owner, int templateId, std::intptr_t param) override;
    void BringToForeground(ClockWindow& window) override;

    // The same for an owner that is a plain window (the tools and tests).
    int RunModal(HWND owner, int templateId, std::intptr_t param);
    HWND OpenModeless(HWND owner, int templateId, std::intptr_t param);

private:
    HINSTANCE instance_;
    std::map<int, DialogProcedure> procedures_;
};

}  // namespace sorika::win32
