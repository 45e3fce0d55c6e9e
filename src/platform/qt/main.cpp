// The program: SORIKA on a Linux desktop through the Qt 6 backend.  It only
// wires things up; the clock's rules are in the core.
#include <QApplication>

#include <cstdio>
#include <cstring>

#include "app/clock.h"
#include "dialogs/clock_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "render/cpu_tier.h"

namespace {

constexpr const char kUsage[] =
    "Usage: sorika [--help | --version]\n"
    "A small analog desktop clock with alarms.  It is worked by mouse: drag the\n"
    "face to move it, double-click it for a sizing frame, right-click it for its\n"
    "menu (design, alarms, exit).\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/VORANTIK/SORIKA.reg (~/.config/VORANTIK/SORIKA.reg),\n"
    "read at start and written when the clock closes.  SIGTERM, SIGHUP and SIGINT\n"
    "close it as the end of the session does.\n"
    "\n"
    "It speaks the first of the user's languages it has, Japanese or English, from\n"
    "LANGUAGE, LC_ALL, LC_MESSAGES and LANG (English when it has none of them,\n"
    "Japanese in the C locale); LANGUAGE=ja sorika starts it in Japanese.\n"
    "See sorika(1).\n";

// --help and --version answer on standard output without a display; -1
// when the clock is to run.  Every other argument is left to the toolkit.
int AnswerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0) {
            std::fputs("SORIKA " SORIKA_VERSION "\n", stdout);
            return 0;
        }
    }
    return -1;
}

// What is left of the command line once the toolkit took its own options
// (-display, -platform, -style and the like): any argument there is one
// neither the clock nor the toolkit knows, said with the usage on standard
// error; 2 then, -1 when there is none.
int RefuseLeftArguments(int argc, char** argv) {
    if (argc <= 1) return -1;
    std::fprintf(stderr, "sorika: unknown argument \"%s\"\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = AnswerCommandLine(argc, argv); answered >= 0) return answered;
    if (!sorika::qt::PrepareDisplay()) return 1;
    sorika::ActiveCpuTier();  // SORIKA_CPU is read now, and a bad value said at once
    // A high-density screen's factor is rounded to a whole one: the clock
    // draws its face and its round shape at the screen's device pixels, and
    // every unit of its place and size is an exact square of them.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    if (const int refused = RefuseLeftArguments(argc, argv); refused >= 0) return refused;
    QApplication::setApplicationName(QStringLiteral("SORIKA"));
    QApplication::setDesktopFileName(QStringLiteral("sorika"));
    // The clock ends through its own close handling, never because a
    // window (a message box) closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // The clock's texts and Qt's standard dialogs speak the clock's language.
    const QLocale language = sorika::qt::ClockLanguage();
    QLocale::setDefault(language);
    sorika::qt::InstallToolkitTranslations(language);
    sorika::qt::QtBackend backend;
    sorika::Clock clock(backend.MakePlatform());
    sorika::RegisterClockDialogs(clock);
    return sorika::RunClock(clock);
}
