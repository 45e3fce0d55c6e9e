// Qt 6 backend: dialogs built from templates, and their host.
//
// Implements DialogService and DialogHost:
// - every control of a template becomes a widget at the template's place
//   and size, converted from dialog units with the dialog font's base units
//   (IPAPGothic 9 pt, that is 12 pixels at 96 dpi, the face the template's
//   "ＭＳ Ｐゴシック" is matched to): buttons (push, default, check box,
//   automatic radio with WS_GROUP groups, group box, owner-drawn), statics
//   (left, centred, right, icon, frame), edits, combo boxes, trackbars,
//   up-down spinners with their buddy edit, tab controls with all their
//   tabs on one row;
// - template order is the tab order and the stacking order (the first on
//   top); only WS_TABSTOP controls take the focus from the keyboard;
// - clicks, combo selections, trackbar and spinner moves and tab changes
//   made by the user become the procedure's messages; what the procedure
//   sets through the host sends none;
// - Escape and the close box send Cancel: a procedure that leaves it
//   unhandled keeps the dialog open.  The close box exists only with
//   WS_SYSMENU;
// - every dialog is owned by a window: transient for it (kept above it)
//   and deleted with it, but not its child widget; a modal dialog runs a
//   nested event loop with its owner disabled, in which the owner's timers
//   and paints go on and its other dialogs (the notification boxes) stay
//   usable, and a click on the owner gives the dialog the focus back;
// - every dialog takes the keyboard focus when it opens, with or without a
//   window manager;
// - DS_CENTER centres the dialog in its screen's work area, DS_CENTERMOUSE
//   on the pointer, otherwise it is placed relative to the owner's client
//   area; always kept inside the work area.  DS_SETFOREGROUND raises and
//   activates it, WS_EX_TOPMOST keeps it above other windows, and on X11 a
//   modeless dialog opens on the current virtual desktop.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QRect>

#include <map>
#include <vector>

#include "platform/dialogs.h"
#include "res/dialog_template.h"

class QEventLoop;
class QAbstractButton;

namespace sorika::qt {

struct BaseUnits {
    int x = 0;  // average character width
    int y = 0;  // character height
};

// The dialog font and its base units, as Windows derives them from a font:
// x from the average width of the 52 Latin letters, y the font's height.
QFont DialogFont();
BaseUnits DialogBaseUnits(const QFont& font);

// a * b / c rounded half away from zero, as Win32's MulDiv.
int MulDiv(int a, int b, int c);
// A control's rectangle in pixels for a place and size in dialog units.
QRect DialogUnitsToPixels(const BaseUnits& units, int x, int y, int cx, int cy);

// The widths of the tabs of a one-row tab control with `available` pixels
// for the row, from their texts' widths: each tab its text with the
// platform's 6 pixels either side; when the row would not fit, the padding
// narrows evenly; when the texts alone do not fit, the tabs share the room
// equally.  Every tab always shows: the row never scrolls.
std::vector<int> FitTabWidths(const std::vector<int>& textWidths, int available);

class QtDialog final : public QDialog, public DialogHost {
public:
    QtDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure, QWidget* owner);
    ~QtDialog() override;

    const DialogTemplate& dialogTemplate() const { return template_; }
    const BaseUnits& baseUnits() const { return units_; }
    // The widget of control `id`, or null.
    QWidget* Control(int id) const;
    // Every control's widget in template order.
    const std::vector<QWidget*>& Controls() const { return widgets_; }
    bool ended() const { return ended_; }
    int result() const { return result_; }

    // Hands one message to the procedure and, when it ended the dialog,
    // takes the dialog away.  The procedure's answer.
    bool Deliver(const DialogMessage& message);
    // Initialises, places and shows the dialog.
    void Open(std::intptr_t param, bool modal);
    QWidget* owner() const { return owner_; }
    // For a modal dialog: runs until it ends; its result.
    int RunLoop();

    // DialogHost
    void EndDialog(int result) override;
    void SetUserData(std::intptr_t value) override { userData_ = value; }
    std::intptr_t UserData() const override { return userData_; }
    void SetItemText(int id, std::string_view text) override;
    void SetItemFormatted(int id, std::string_view text, std::string_view format,
                          std::span<const unsigned> values) override;
    std::string ItemText(int id) const override;
    void SetItemInt(int id, unsigned value) override;
    unsigned ItemInt(int id) const override;
    void CheckButton(int id, bool checked) override;
    bool IsButtonChecked(int id) const override;
    void CheckRadioButton(int first, int last, int check) override;
    void EnableItem(int id, bool enabled) override;
    void RedrawItem(int id) override;
    void RedrawAll() override;
    void ComboAddString(int id, std::string_view text) override;
    void ComboSetSelection(int id, int index) override;
    int ComboSelection(int id) const override;
    void TrackbarSetRange(int id, int minimum, int maximum) override;
    void TrackbarSetPosition(int id, int position) override;
    int TrackbarPosition(int id) const override;
    void TrackbarSetPageSize(int id, int size) override;
    void TrackbarSetLineSize(int id, int size) override;
    void TabInsertItem(int id, int index, std::string_view text) override;
    void TabSetItemText(int id, int index, std::string_view text) override;
    int TabSelection(int id) const override;
    void SpinnerSetRange(int id, int minimum, int maximum) override;
    void SpinnerSetPosition(int id, int position) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    QWidget* MakeControl(const ControlTemplate& c, QWidget* previous);
    // Where a text in the clock's language (not the template's own) is
    // wider than its control, the control, whatever spans it and the
    // dialog grow by the difference and what lies right of it moves over.
    void WidenForTexts(QSize& client);
    // Control `id`'s text `text`, a label's and a button's as `shown` in the
    // clock's language.
    void SetShownText(int id, std::string_view text, const QString& shown);
    void ConnectButton(QAbstractButton* button, const ControlTemplate& c);
    void ClickRadio(QAbstractButton* button);
    void Place(QWidget* owner);
    void Finish();

    const DialogTemplate& template_;
    DialogProcedure procedure_;
    BaseUnits units_;
    std::vector<QWidget*> widgets_;  // template order
    std::map<int, QWidget*> byId_;
    std::map<QWidget*, int> groupOf_;  // radio buttons: their WS_GROUP group
    std::intptr_t userData_ = 0;
    bool ended_ = false;
    bool finished_ = false;
    int result_ = 0;
    int delivering_ = 0;
    QEventLoop* loop_ = nullptr;
    QPointer<QWidget> owner_;
};

class QtDialogService final : public DialogService {
public:
    void RegisterProcedure(int templateId, DialogProcedure procedure) override;
    int RunModal(ClockWindow& owner, int templateId, std::intptr_t param) override;
    bool OpenModeless(ClockWindow& owner, int templateId, std::intptr_t param) override;
    void BringToForeground(ClockWindow& window) override;

    // Builds a dialog without opening it (for the backend tests); null for
    // an unknown template.
    QtDialog* Create(QWidget* owner, int templateId);

private:
    std::map<int, DialogProcedure> procedures_;
};

// Makes a top-level `window` one of `owner`'s windows, as every window the
// clock opens is, before it is first shown: transient for the owner (kept
// above it), on every virtual desktop without a taskbar entry, and offering
// the window manager only moving and, when `closable`, closing.  It is not
// the owner's child widget, which would be disabled with the owner.
void MakeOwnedWindow(QWidget* window, QWidget* owner, bool closable);

// Runs `loop` as the modal loop of `window`, a shown window of `owner`'s,
// until it quits: the owner alone takes no input meanwhile (it is disabled,
// its timers and paints go on, and its other windows, such as the
// notification boxes, stay usable), and a click on the owner or its
// activation gives the focus back to `window`, as a disabled owner passes
// it to its modal dialog on Windows.  The owner is enabled again afterwards
// when it was enabled before, and takes back the focus that `window` had.
void RunOwnedModalLoop(QWidget* window, QWidget* owner, QEventLoop& loop);

// The widget behind a ClockWindow of this backend, or null.
QWidget* WidgetOf(ClockWindow& window);

}  // namespace sorika::qt
