// Qt 6 backend: the popup menu, the date tooltip, the information beep and
// the desktop's date and time settings.
//
// Implements:
// - PopupMenus: a QMenu run at the point (its own event loop, in which the
//   clock's timer and paints go on); the chosen item is queued to the clock
//   window as its command message;
// - DateTips: the clock window's tooltip (shown also while the window is
//   inactive, Qt::WA_AlwaysShowToolTips), kept current while it is on the
//   screen; the tip's window is titled with its text, and the clock
//   window's accessible name carries the same text;
// - Beeper: the desktop's "dialog-information" sound through libcanberra,
//   the display's bell when that cannot play;
// - DateTimeSettings: the current desktop's date and time tool, else the
//   first of the other common ones that is installed, started as a program
//   with its arguments (no shell) and left running on its own; false when
//   none could be started.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

#include "platform/beep.h"
#include "platform/date_time_settings.h"
#include "platform/popup_menu.h"
#include "platform/tooltip.h"

struct ca_context;

namespace sorika::qt {

class QtPopupMenus final : public PopupMenus {
public:
    void TrackPopupMenu(ClockWindow& owner, std::span<const MenuItem> items, Point screen) override;
};

class QtDateTips final : public QObject, public DateTips {
public:
    bool CreateTip(ClockWindow& tool, std::string_view text) override;
    void UpdateTipText(std::string_view text, const LocalTime& time) override;

    QWidget* tool() const { return tool_; }
    const QString& text() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowText(const QString& text);
    void ShowTip(const QPoint& global);

    QPointer<QWidget> tool_;
    QString text_;
};

class QtBeeper final : public Beeper {
public:
    ~QtBeeper() override;
    void InformationBeep() override;

private:
    struct Canberra;
    static const Canberra* LoadCanberra();

    const Canberra* canberra_ = nullptr;
    ca_context* context_ = nullptr;
    bool contextFailed_ = false;
};

// One way of opening a desktop's date and time settings.
struct SettingsTool {
    QString program;
    QStringList arguments;
    QString desktop;  // the desktop it belongs to, as XDG_CURRENT_DESKTOP names it
};

class QtDateTimeSettings final : public DateTimeSettings {
public:
    // GNOME's, KDE's (Plasma's system settings, then its older
    // single-module shells), then those of Cinnamon, MATE, LXQt, Budgie and
    // Unity, and the GNOME system tools' one.
    static std::vector<SettingsTool> DesktopTools();
    // The order they are tried in: the current desktops' own (a list as in
    // XDG_CURRENT_DESKTOP, "A:B") first, then the others.
    static std::vector<SettingsTool> InTurn(std::vector<SettingsTool> tools, const QString& currentDesktops);

    QtDateTimeSettings() : tools_(DesktopTools()) {}
    explicit QtDateTimeSettings(std::vector<SettingsTool> tools) : tools_(std::move(tools)) {}
    bool Open() override;

private:
    std::vector<SettingsTool> tools_;
};

}  // namespace sorika::qt
