// The program: SORIKA on a Linux desktop through the Qt 6 backend.  It only
// wires things up; the clock's rules are in the core.
#include <QApplication>

#include "app/clock.h"
#include "model/reg_file_key.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    if (!sorika::qt::PrepareDisplay()) return 1;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SORIKA"));
    QApplication::setDesktopFileName(QStringLiteral("sorika"));
    // The clock ends through its own close handling, never because a
    // window (a message box) closed.
    QApplication::setQuitOnLastWindowClosed(false);

    sorika::qt::QtBackend backend;
    sorika::RegFileHive settings;
    sorika::Platform platform = backend.MakePlatform();
    platform.settings = &settings;
    sorika::Clock clock(platform);
    return sorika::RunClock(clock);
}
