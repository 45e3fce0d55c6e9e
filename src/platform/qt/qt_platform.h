// Qt 6 backend: the window system services and the program's wiring.
//
// Implements:
// - WindowSystem: the clock window (QtClockWindow), the message loop
//   (QApplication::exec) and the quit message;
// - SystemMetrics: the primary screen's width, a 4 x 4 sizing frame, the
//   system colours from the desktop's palette, and whether a place lies on
//   any attached screen;
// - PointerInput: QCursor::pos and the keyboard's real Shift state;
// - LocalClock: the system's local time;
// - MessageBoxes: QMessageBox, modal, OK only, as wide as its text, owned
//   by the clock window or by a dialog;
// - the session's end (SIGTERM, SIGHUP, SIGINT through a self-pipe, the
//   session manager's quit, and the loss of the X connection, on which the
//   toolkit ends the program) as the session-ending message, changes of
//   the system clock (a timerfd with TFD_TIMER_CANCEL_ON_SET) as the
//   time-change message, and changes of the screens as the display-change
//   message.
#pragma once

#include <QLocale>
#include <QObject>
#include <QPalette>

#include <memory>

#include "platform/platform.h"
#include "platform/posix/reg_file_key.h"
#include "platform/qt/qt_common_dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window.h"

class QSocketNotifier;
struct xcb_connection_t;
class QTranslator;

namespace sorika::qt {

// Before the QApplication exists: the xcb platform is chosen whatever
// QT_QPA_PLATFORM says (on a Wayland session that is XWayland), since the
// clock places itself on the screen.  False, with a message on standard
// error, when no X display is named (on a Wayland session without XWayland
// the message says that XWayland is needed).  A display named but out of
// reach is found out on Qt's own connection, as the QApplication starts:
// the program then ends there with a message and exit code 1.
bool PrepareDisplay();

// Once the QApplication exists: Qt's own texts (the colour chooser's, the
// file dialogs' and the message boxes' titles, buttons and messages) in the
// clock's language, from Qt's translations ("qtbase" in QLibraryInfo's
// translations folder; Debian's qt6-translations-l10n).  The translator,
// owned by the application, or null for English (Qt's own) and when there
// is none for the language (Qt's texts then stay English).
QTranslator* InstallToolkitTranslations(const QLocale& language);

// The language of the clock's own texts, from the process's environment
// (see qt_language.h).  The program makes it QLocale's default, which
// ClockText follows.
QLocale ClockLanguage();

class QtSystemMetrics final : public SystemMetrics {
public:
    int ScreenWidth() const override;
    int FrameWidth() const override { return 4; }
    int FrameHeight() const override { return 4; }
    bool OnSomeScreen(const Rect& rect) const override;
    COLORREF SystemColour(SysColour index) const override;

    // The mapping from a palette, for the tests.
    static COLORREF FromPalette(const QPalette& palette, SysColour index);
};

class QtPointerInput final : public PointerInput {
public:
    Point CursorPosition() const override;
    bool ShiftHeld() const override;
};

class SystemLocalClock final : public LocalClock {
public:
    LocalTime Now() const override;
};

// How wide a message box's text is on one line, which the box makes room
// for while it takes at most four fifths of a screen this wide; 0 for a
// longer text, which wraps between words.
int MessageLineWidth(const QString& text, const QFont& font, int screenWidth);

class QtMessageBoxes final : public MessageBoxes {
public:
    void Show(ClockWindow* owner, std::string_view text, std::string_view title, MessageIcon icon) override;
    void Show(DialogHost& owner, std::string_view text, std::string_view title, MessageIcon icon) override;
};

// Turns the end of the session, changes of the system clock and changes of
// the screens (one added or removed, a new primary, a new geometry) into
// the window's messages.
class SystemEvents final : public QObject {
public:
    explicit SystemEvents(QtClockWindow& window);
    ~SystemEvents() override;

    // The quit came from the clock itself (its destroy message).
    void QuitRequested() { quitRequested_ = true; }

    // The program is ending through exit() while the clock runs.  Qt's xcb
    // plugin does that from the GUI thread's event dispatch when the X
    // connection breaks (the server killed, crashed or gone with the
    // session): displayLost then, and that is the end of the session, as
    // SIGTERM is.  The exit status stays the toolkit's.
    void OnProgramExit(bool displayLost);
    // Whether the toolkit's X connection has broken (never off X11).
    bool DisplayLost() const;

private:
    void OnSignal();
    void OnTimeChange();
    void ArmTimeChange();
    void WatchScreens();
    void QueueDisplayChange();

    QtClockWindow& window_;
    bool quitRequested_ = false;
    bool displayChangeQueued_ = false;
    int timeFd_ = -1;
    xcb_connection_t* connection_ = nullptr;  // the toolkit's, on X11
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    std::unique_ptr<QSocketNotifier> timeNotifier_;
};

class QtWindowSystem final : public WindowSystem {
public:
    explicit QtWindowSystem(const SystemMetrics& metrics) : metrics_(metrics) {}
    ~QtWindowSystem() override;

    bool RegisterClockClass() override;
    void InitCommonControls() override {}
    ClockWindow* CreateClockWindow(const WindowCreation& creation, WindowHandler& handler) override;
    int RunMessageLoop() override;
    void PostQuit(int code) override;

    QtClockWindow* window() const { return window_.get(); }
    SystemEvents* events() const { return events_.get(); }

private:
    const SystemMetrics& metrics_;
    std::unique_ptr<QtClockWindow> window_;
    std::unique_ptr<SystemEvents> events_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
};

// All of the backend's services, ready to hand to a Clock: the Linux
// program's whole platform, with its settings in the user's key file and
// design files on the POSIX file system.  Made once the QApplication exists.
struct QtBackend {
    QtSystemMetrics metrics;
    QtPointerInput pointer;
    SystemLocalClock time;
    QtMessageBoxes messageBoxes;
    QtWindowSystem windows{metrics};
    RegFileHive settings{UserSettingsFilePath(), PosixFileLayer()};
    QtPopupMenus menus;
    QtDialogService dialogs;
    QtDateTips dateTips;
    QtBeeper beeper;
    QtDateTimeSettings dateTime;
    QtColourChooser colourChooser;
    QtFileDialogs fileDialogs;

    Platform MakePlatform();
};

}  // namespace sorika::qt
