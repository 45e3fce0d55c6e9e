// The program: SORIKA on a Linux desktop through the Qt 6 backend.  It only
// wires things up; the clock's rules are in the core.
#include <QApplication>

#include "app/clock.h"
#include "dialogs/clock_dialogs.h"
#include "platform/posix/reg_file_key.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_services.h"

int main(int argc, char** argv) {
    if (!sorika::qt::PrepareDisplay()) return 1;
    // The face is drawn pixel for pixel; on a high-density screen it is
    // scaled by a whole factor, so its pixels and the round shape's still
    // meet exactly.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SORIKA"));
    QApplication::setDesktopFileName(QStringLiteral("sorika"));
    // The clock ends through its own close handling, never because a
    // window (a message box) closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(sorika::qt::ResourceIcon(101));

    sorika::qt::QtBackend backend;
    sorika::RegFileHive settings(sorika::UserSettingsFilePath(), sorika::PosixFileLayer());
    sorika::Platform platform = backend.MakePlatform();
    platform.settings = &settings;
    sorika::qt::QtPopupMenus menus;
    sorika::qt::QtDialogService dialogs;
    sorika::qt::QtDateTips dateTips;
    sorika::qt::QtBeeper beeper;
    sorika::qt::QtDateTimeSettings dateTime;
    platform.menus = &menus;
    platform.dialogs = &dialogs;
    platform.dateTips = &dateTips;
    platform.beeper = &beeper;
    platform.dateTime = &dateTime;
    sorika::Clock clock(platform);
    sorika::RegisterClockDialogs(clock);
    return sorika::RunClock(clock);
}
