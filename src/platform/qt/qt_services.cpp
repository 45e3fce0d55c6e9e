#include "platform/qt/qt_services.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QToolTip>

#include <canberra.h>
#include <dlfcn.h>

#include <algorithm>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_language.h"
#include "platform/qt/qt_window.h"

namespace sorika::qt {

namespace {

// The left button selects in the clock's menu; the right one does nothing
// on its items (a click outside still closes the menu).
class LeftButtonOnly final : public QObject {
public:
    explicit LeftButtonOnly(QMenu& menu) : menu_(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &menu_ &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
             event->type() == QEvent::MouseButtonDblClick)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton && menu_.rect().contains(mouse->position().toPoint()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu& menu_;
};

}  // namespace

// --- popup menu ----------------------------------------------------------------

void QtPopupMenus::TrackPopupMenu(ClockWindow& owner, std::span<const MenuItem> items, Point screen) {
    QWidget* parent = WidgetOf(owner);
    QMenu menu(parent);
    LeftButtonOnly leftOnly(menu);
    menu.installEventFilter(&leftOnly);
    for (const MenuItem& item : items) {
        if (item.flags & kMenuSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ClockText(item.text));
        action->setData(item.command);
        if (item.flags & kMenuChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    QPoint at(screen.x, screen.y);
    // Opened from the keyboard: at the clock's centre, not at the pointer.
    if (const auto* clock = dynamic_cast<const QtClockWindow*>(&owner); clock && clock->KeyboardMenuPlace())
        at = *clock->KeyboardMenuPlace();
    QAction* chosen = menu.exec(at);
    if (chosen == nullptr) return;
    const auto id = static_cast<std::uint16_t>(chosen->data().toInt());
    // The command comes afterwards, as its own message.
    QPointer<QtClockWindow> window = dynamic_cast<QtClockWindow*>(&owner);
    if (!window) return;
    QMetaObject::invokeMethod(
        window.data(),
        [window, id] {
            if (window) window->Deliver(msg::Command{id, 0});
        },
        Qt::QueuedConnection);
}

// --- tooltip -------------------------------------------------------------------

bool QtDateTips::CreateTip(ClockWindow& tool, std::string_view text) {
    if (tool_) tool_->removeEventFilter(this);
    tool_ = WidgetOf(tool);
    if (!tool_) return false;
    // Shown whether or not the clock is the active window.
    tool_->setAttribute(Qt::WA_AlwaysShowToolTips);
    tool_->installEventFilter(this);
    ShowText(ClockText(text));
    return true;
}

void QtDateTips::UpdateTipText(std::string_view text, const LocalTime& time) {
    ShowText(DateTipText(text, time));
}

void QtDateTips::ShowText(const QString& text) {
    text_ = text;
    if (!tool_) return;
    tool_->setToolTip(text_);
    // A screen reader reads the time from the window's name.
    tool_->setAccessibleName(text_);
    // A tip on the screen shows the new text at once.
    if (QToolTip::isVisible() && tool_->underMouse()) ShowTip(QCursor::pos());
}

bool QtDateTips::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tool_ && event->type() == QEvent::ToolTip) {
        ShowTip(static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QtDateTips::ShowTip(const QPoint& global) {
    QToolTip::showText(global, text_, tool_);
    // The tip's own window carries the text as its title too, where tools
    // that look at windows (and tests) can read it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel")) w->setWindowTitle(text_);
    }
}

// --- beep ------------------------------------------------------------------------

// libcanberra and the sound libraries it pulls in are loaded at the first
// beep, not at start-up; null when the library is not there.
struct QtBeeper::Canberra {
    decltype(&ca_context_create) create;
    decltype(&ca_context_destroy) destroy;
    decltype(&ca_context_change_props) changeProps;
    decltype(&ca_context_play) play;
};

namespace {

// ALSA's library writes what goes wrong on standard error unless told
// otherwise: on a machine without a sound card, eight lines at every beep.
// The beep falls back to the display's bell then, so those lines say
// nothing the user needs; they are dropped.  The handler is the library's
// own, set through the library libcanberra's ALSA driver will use (one
// library of that name in the process); without ALSA there is nothing to do.
void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) return;
    const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(IgnoreAlsaError);
}

}  // namespace

const QtBeeper::Canberra* QtBeeper::LoadCanberra() {
    static const Canberra* const library = []() -> const Canberra* {
        void* handle = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        QuietenAlsa();
        static Canberra c;
        c.create = reinterpret_cast<decltype(c.create)>(dlsym(handle, "ca_context_create"));
        c.destroy = reinterpret_cast<decltype(c.destroy)>(dlsym(handle, "ca_context_destroy"));
        c.changeProps = reinterpret_cast<decltype(c.changeProps)>(dlsym(handle, "ca_context_change_props"));
        c.play = reinterpret_cast<decltype(c.play)>(dlsym(handle, "ca_context_play"));
        if (!c.create || !c.destroy || !c.changeProps || !c.play) return nullptr;
        return &c;
    }();
    return library;
}

QtBeeper::~QtBeeper() {
    if (context_) canberra_->destroy(context_);
}

void QtBeeper::InformationBeep() {
    if (!context_ && !contextFailed_) {
        canberra_ = LoadCanberra();
        if (canberra_ != nullptr && canberra_->create(&context_) == CA_SUCCESS) {
            canberra_->changeProps(context_, CA_PROP_APPLICATION_NAME, "SORIKA", CA_PROP_APPLICATION_ID,
                                   "sorika", CA_PROP_APPLICATION_ICON_NAME, "sorika", nullptr);
        } else {
            context_ = nullptr;
            contextFailed_ = true;
        }
    }
    if (context_ && canberra_->play(context_, 0, CA_PROP_EVENT_ID, "dialog-information",
                                    CA_PROP_EVENT_DESCRIPTION, "SORIKA", nullptr) == CA_SUCCESS) {
        return;
    }
    QApplication::beep();
}

// --- date and time settings --------------------------------------------------------

std::vector<SettingsTool> QtDateTimeSettings::DesktopTools() {
    const auto tool = [](const char* desktop, const char* program, QStringList arguments) {
        return SettingsTool{QString::fromLatin1(program), std::move(arguments), QString::fromLatin1(desktop)};
    };
    return {
        tool("GNOME", "gnome-control-center", {QStringLiteral("datetime")}),
        tool("KDE", "systemsettings", {QStringLiteral("kcm_clock")}),
        tool("KDE", "kcmshell6", {QStringLiteral("kcm_clock")}),
        tool("KDE", "kcmshell5", {QStringLiteral("clock")}),
        tool("X-Cinnamon", "cinnamon-settings", {QStringLiteral("calendar")}),
        tool("MATE", "mate-time-admin", {}),
        tool("LXQt", "lxqt-admin-time", {}),
        tool("Budgie", "budgie-control-center", {QStringLiteral("datetime")}),
        tool("Unity", "unity-control-center", {QStringLiteral("datetime")}),
        // The older GNOME system tools' date and time, which XFCE and LXDE
        // sessions use.
        tool("XFCE", "time-admin", {}),
    };
}

std::vector<SettingsTool> QtDateTimeSettings::InTurn(std::vector<SettingsTool> tools,
                                                     const QString& currentDesktops) {
    // The tools of the desktop the user is in first, in the order the
    // desktop names them; then every other, in the list's order.
    const QStringList desktops = currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    std::vector<SettingsTool> ordered;
    for (const QString& desktop : desktops) {
        for (const SettingsTool& t : tools) {
            if (t.desktop.compare(desktop, Qt::CaseInsensitive) == 0) ordered.push_back(t);
        }
    }
    for (const SettingsTool& t : tools) {
        const bool theirs = std::any_of(desktops.begin(), desktops.end(), [&](const QString& d) {
            return t.desktop.compare(d, Qt::CaseInsensitive) == 0;
        });
        if (!theirs) ordered.push_back(t);
    }
    return ordered;
}

bool QtDateTimeSettings::Open() {
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    for (const SettingsTool& tool : InTurn(tools_, desktops)) {
        const QString program = QStandardPaths::findExecutable(tool.program);
        if (program.isEmpty()) continue;
        if (QProcess::startDetached(program, tool.arguments)) return true;
    }
    return false;
}

}  // namespace sorika::qt
