// Dialogs built from templates, and the host a dialog procedure works with.
//
// A dialog procedure receives the dialog's messages (the initialisation, a
// control's command, a scroll, a notification, an owner-drawn control to
// draw) and answers true when it handled one; false leaves the default
// handling, so a procedure that ignores the Cancel command keeps its dialog
// open on Escape and on the close box.  It reaches the dialog's controls by
// id through the host.  The backend builds each dialog's controls from its
// template (res/dialog_template.h) and turns its widgets' signals into these
// messages.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/window.h"

namespace sorika {

class Canvas;

// Notification codes of commands, with Win32's values.
constexpr int kButtonClicked = 0;    // BN_CLICKED
constexpr int kComboSelChange = 1;   // CBN_SELCHANGE
constexpr int kTabSelChange = -551;  // TCN_SELCHANGE

// Scroll codes (SB_* for spinners, TB_* for trackbars: the same numbers).
constexpr int kScrollLineUp = 0;
constexpr int kScrollLineDown = 1;
constexpr int kScrollPageUp = 2;
constexpr int kScrollPageDown = 3;
constexpr int kScrollThumbPosition = 4;
constexpr int kScrollThumbTrack = 5;
constexpr int kScrollTop = 6;
constexpr int kScrollBottom = 7;
constexpr int kScrollEnd = 8;

// Draw-item states (ODS_*).
constexpr std::uint32_t kItemSelected = 0x0001u;
constexpr std::uint32_t kItemFocus = 0x0010u;

namespace dlg {
// The dialog exists with its controls, not yet shown.  `param` is what the
// opener passed.  Answering true puts the focus on the first tab stop.
struct Init {
    std::intptr_t param = 0;
};
// A button was clicked, Enter chose the default button (kIdOk or its id),
// Escape or the close box asked to cancel (kIdCancel), or another control
// reports `code`.
struct Command {
    int id = 0;
    int code = kButtonClicked;
};
// A trackbar (horizontal) or a spinner (vertical) moved.
struct Scroll {
    bool vertical = false;
    int sender = 0;    // the control's id
    int code = 0;      // kScroll*
    int position = 0;  // meaningful with kScrollThumbPosition and kScrollThumbTrack
};
struct Notify {
    int id = 0;
    int code = 0;
};
// Owner-drawn control `id` must be drawn whole onto `canvas`, which is
// width x height pixels.
struct DrawItem {
    int id = 0;
    std::uint32_t state = 0;  // kItem*
    Canvas* canvas = nullptr;
    int width = 0;
    int height = 0;
};
}  // namespace dlg

using DialogMessage = std::variant<dlg::Init, dlg::Command, dlg::Scroll, dlg::Notify, dlg::DrawItem>;

// One open dialog.  Operations on an id the dialog does not have do nothing
// and read as empty, 0 or unchecked.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // Ends the dialog: a modal one returns `result` to its opener, a
    // modeless one leaves the screen.  It goes once the procedure returns.
    virtual void EndDialog(int result) = 0;

    // A value the procedure keeps with this dialog for its whole life.
    virtual void SetUserData(std::intptr_t value) = 0;
    virtual std::intptr_t UserData() const = 0;

    virtual void SetItemText(int id, std::string_view text) = 0;  // UTF-8
    // Sets the text `text`, which the core formatted from the printf format
    // `format` with `values`: a host showing the clock in another language
    // formats its own from the format's text in that language.
    virtual void SetItemFormatted(int id, std::string_view text, std::string_view format,
                                  std::span<const unsigned> values) = 0;
    virtual std::string ItemText(int id) const = 0;
    virtual void SetItemInt(int id, unsigned value) = 0;
    // The item's text read as an unsigned decimal; 0 when it is none.
    virtual unsigned ItemInt(int id) const = 0;

    virtual void CheckButton(int id, bool checked) = 0;
    virtual bool IsButtonChecked(int id) const = 0;
    // Checks `check` and clears the others of first..last.
    virtual void CheckRadioButton(int first, int last, int check) = 0;
    virtual void EnableItem(int id, bool enabled) = 0;
    // The control (or the whole dialog) is drawn again, owner-drawn
    // controls through their draw-item message.
    virtual void RedrawItem(int id) = 0;
    virtual void RedrawAll() = 0;

    virtual void ComboAddString(int id, std::string_view text) = 0;
    // -1 (or any index outside the list) selects nothing.
    virtual void ComboSetSelection(int id, int index) = 0;
    virtual int ComboSelection(int id) const = 0;  // -1 for none

    virtual void TrackbarSetRange(int id, int minimum, int maximum) = 0;
    // Shown at the nearer end of the range when outside it.
    virtual void TrackbarSetPosition(int id, int position) = 0;
    virtual int TrackbarPosition(int id) const = 0;
    virtual void TrackbarSetPageSize(int id, int size) = 0;
    virtual void TrackbarSetLineSize(int id, int size) = 0;

    virtual void TabInsertItem(int id, int index, std::string_view text) = 0;
    virtual void TabSetItemText(int id, int index, std::string_view text) = 0;
    virtual int TabSelection(int id) const = 0;  // -1 for none

    virtual void SpinnerSetRange(int id, int minimum, int maximum) = 0;
    virtual void SpinnerSetPosition(int id, int position) = 0;
};

using DialogProcedure = std::function<bool(DialogHost&, const DialogMessage&)>;

// Opens dialogs from templates.  Each dialog is owned by the window it is
// opened for, stays above it and is destroyed with it.
class DialogService {
public:
    virtual ~DialogService() = default;

    // The procedure that serves template `templateId` from now on.
    virtual void RegisterProcedure(int templateId, DialogProcedure procedure) = 0;

    // Runs the dialog modally: its owner is disabled until it ends, while
    // the owner's timer and paints keep running.  Returns the result given
    // to EndDialog, or -1 when the dialog cannot be made.
    virtual int RunModal(ClockWindow& owner, int templateId, std::intptr_t param) = 0;
    // Opens the dialog modeless and returns at once; false when it cannot
    // be made.  Any number may be open at a time.
    virtual bool OpenModeless(ClockWindow& owner, int templateId, std::intptr_t param) = 0;

    // Brings a window (the dialogs' owner) to the foreground.
    virtual void BringToForeground(ClockWindow& window) = 0;
};

}  // namespace sorika
