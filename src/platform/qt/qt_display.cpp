// Choosing the display before Qt starts, and the clock's own message when
// Qt cannot reach it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sorika::qt {

namespace {

QtMessageHandler qtHandler = nullptr;
bool unreachable = false;

// Qt's messages, passed on, except for a display that Qt cannot connect to:
// its warning, and what follows it up to the fatal error that would end
// the program with an abort, become the clock's message and exit code 1.
// That is found out on Qt's own connection, so the clock needs no second
// one to check the display first.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!unreachable && type == QtWarningMsg && context.category != nullptr &&
        std::strcmp(context.category, "qt.qpa.xcb") == 0 &&
        message.startsWith(QLatin1String("could not connect to display"))) {
        unreachable = true;
    }
    if (unreachable) {
        if (type != QtFatalMsg) return;
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "sorika: cannot open the X display \"%s\"\n", display != nullptr ? display : "");
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (qtHandler != nullptr) qtHandler(type, context, message);
}

}  // namespace

bool PrepareDisplay() {
    // Always the xcb platform, whatever the environment asks for: the clock
    // places itself by screen coordinates and shapes its window, which only
    // X11 allows (on a Wayland session through XWayland).  Qt would abort
    // on a platform plugin the clock cannot use.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A window this small gains nothing from shared-memory images, and each
    // of their completion events wakes the idle clock twice more a minute.
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (wayland != nullptr && *wayland != '\0') {
            std::fprintf(stderr,
                         "sorika: this Wayland session has no XWayland (DISPLAY is not set); SORIKA "
                         "needs XWayland to run\n");
        } else {
            std::fprintf(stderr,
                         "sorika: no X display (DISPLAY is not set); start SORIKA inside a "
                         "desktop session\n");
        }
        return false;
    }
    qtHandler = qInstallMessageHandler(OnQtMessage);
    return true;
}

}  // namespace sorika::qt
