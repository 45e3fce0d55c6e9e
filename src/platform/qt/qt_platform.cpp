#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>

#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_language.h"
#include "platform/qt/qt_x11_desktop.h"

#include <fcntl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace sorika::qt {

namespace {

// The write end of the self-pipe; the signal handler only writes a byte.
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// The running clock's events and the GUI thread, for the exit handler.
SystemEvents* g_runningEvents = nullptr;
std::thread::id g_guiThread;

// Registered with atexit once a clock runs.  Only an exit() on the GUI
// thread counts: the xcb plugin's comes from the event dispatch there, where
// no clock handler is half way (a handler waits in a nested loop only under
// a modal dialog, a menu or a message box, where a signal is delivered too).
void AtProgramExit() {
    SystemEvents* events = g_runningEvents;
    if (events == nullptr || std::this_thread::get_id() != g_guiThread) return;
    events->OnProgramExit(events->DisplayLost());
}

COLORREF FromQColor(const QColor& c) {
    return MakeColorRef(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                        static_cast<std::uint8_t>(c.blue()));
}

}  // namespace

// --- SystemMetrics -----------------------------------------------------------

int QtSystemMetrics::ScreenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : 0;
}

bool QtSystemMetrics::OnSomeScreen(const Rect& rect) const {
    const QRect r(rect.left, rect.top, rect.Width(), rect.Height());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(r)) return true;
    }
    return false;
}

COLORREF QtSystemMetrics::FromPalette(const QPalette& palette, SysColour index) {
    // Each system colour is the palette's colour of the same role.  The
    // desktop's background and the captions' own colours have no role in a
    // palette: those keep the classic scheme's.
    auto active = [&](QPalette::ColorRole role) { return FromQColor(palette.color(QPalette::Active, role)); };
    switch (index) {
        case SysColour::ButtonFace: return active(QPalette::Button);
        case SysColour::ButtonText: return active(QPalette::ButtonText);
        case SysColour::ButtonHighlight: return active(QPalette::Light);
        case SysColour::Light3D: return active(QPalette::Midlight);
        case SysColour::ButtonShadow: return active(QPalette::Dark);
        case SysColour::DarkShadow3D: return active(QPalette::Shadow);
        case SysColour::Window: return active(QPalette::Base);
        case SysColour::WindowText: return active(QPalette::Text);
        case SysColour::Menu:
        case SysColour::MenuBar: return active(QPalette::Window);
        case SysColour::MenuText: return active(QPalette::WindowText);
        case SysColour::ActiveCaption:  // the active window's colour
        case SysColour::Highlight:
        case SysColour::MenuHighlight: return active(QPalette::Highlight);
        case SysColour::HighlightText: return active(QPalette::HighlightedText);
        case SysColour::GrayText: return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
        case SysColour::InfoText: return active(QPalette::ToolTipText);
        case SysColour::InfoBackground: return active(QPalette::ToolTipBase);
        case SysColour::HotLight: return active(QPalette::Link);
        default: return ClassicSystemColour(index);
    }
}

COLORREF QtSystemMetrics::SystemColour(SysColour index) const {
    if (qApp == nullptr) return ClassicSystemColour(index);
    return FromPalette(QGuiApplication::palette(), index);
}

// --- PointerInput, LocalClock, MessageBoxes ----------------------------------

Point QtPointerInput::CursorPosition() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

bool QtPointerInput::ShiftHeld() const {
    // Asks the keyboard now, not the state of the last event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

LocalTime SystemLocalClock::Now() const {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    LocalTime t;
    t.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    t.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    t.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    t.day = static_cast<std::uint16_t>(tm.tm_mday);
    t.hour = static_cast<std::uint16_t>(tm.tm_hour);
    t.minute = static_cast<std::uint16_t>(tm.tm_min);
    // A leap second (60) reads as 59.
    t.second = static_cast<std::uint16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    t.milliseconds = static_cast<std::uint16_t>(ts.tv_nsec / 1000000L);
    return t;
}

int MessageLineWidth(const QString& text, const QFont& font, int screenWidth) {
    const QFontMetrics metrics(font);
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
    return width <= screenWidth * 4 / 5 ? width : 0;
}

namespace {

// The box of both Show calls, owned by `parent` when it is not null.
void ShowMessageBox(QWidget* parent, std::string_view text, std::string_view title, MessageIcon icon) {
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    if (icon == MessageIcon::Error) qicon = QMessageBox::Critical;
    if (icon == MessageIcon::Warning) qicon = QMessageBox::Warning;
    if (icon == MessageIcon::Information) qicon = QMessageBox::Information;
    // On the heap: an owner destroyed while the box is open takes it along.
    QPointer<QMessageBox> box = new QMessageBox(qicon, ClockText(title), QString(), QMessageBox::Ok, parent);
    const QString message = ClockText(text);
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    // The box grows to the text's line (Qt's own box would stop at half the
    // screen and break the line, inside a word if need be).
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 0;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() != message) continue;
        if (const int line = MessageLineWidth(message, label->font(), screenWidth); line > 0)
            label->setMinimumWidth(line);
    }
    if (parent != nullptr) {
        // An owned box stays with its owner; one without an owner (the
        // start-up failure) is the program's only window and keeps its
        // taskbar entry, with the program's icon (the clock never painted).
        ShowOnEveryDesktop(box);
        LimitToOwnedWindowFunctions(box, true);
    } else if (QApplication::windowIcon().isNull()) {
        SetProgramIcon();
    }
    box->exec();
    delete box;
}

}  // namespace

void QtMessageBoxes::Show(ClockWindow* owner, std::string_view text, std::string_view title,
                          MessageIcon icon) {
    ShowMessageBox(dynamic_cast<QtClockWindow*>(owner), text, title, icon);
}

void QtMessageBoxes::Show(DialogHost& owner, std::string_view text, std::string_view title,
                          MessageIcon icon) {
    ShowMessageBox(dynamic_cast<QWidget*>(&owner), text, title, icon);
}

// --- the toolkit's language ----------------------------------------------------

QLocale ClockLanguage() { return ChooseClockLanguage(ProcessLanguageEnvironment()); }

QTranslator* InstallToolkitTranslations(const QLocale& language) {
    // Qt's texts are English as they stand.
    if (IsEnglish(language)) return nullptr;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

// --- SystemEvents ------------------------------------------------------------

SystemEvents::SystemEvents(QtClockWindow& window) : window_(window) {
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
    if (g_signalPipe[0] >= 0) {
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(s, &action, nullptr);
        signalNotifier_ = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        connect(signalNotifier_.get(), &QSocketNotifier::activated, this, &SystemEvents::OnSignal);
    }

    timeFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timeFd_ >= 0) {
        ArmTimeChange();
        timeNotifier_ = std::make_unique<QSocketNotifier>(timeFd_, QSocketNotifier::Read);
        connect(timeNotifier_.get(), &QSocketNotifier::activated, this, &SystemEvents::OnTimeChange);
    }

    WatchScreens();

    connection_ = ToolkitConnection();
    g_runningEvents = this;
    g_guiThread = std::this_thread::get_id();
    [[maybe_unused]] static const bool exitHandled = std::atexit(AtProgramExit) == 0;

    // The session manager's quit ends the loop without the clock asking.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!quitRequested_ && !window_.destroyed()) window_.Deliver(msg::EndSession{true});
    });
}

SystemEvents::~SystemEvents() {
    if (g_runningEvents == this) g_runningEvents = nullptr;
    signalNotifier_.reset();
    timeNotifier_.reset();
    if (timeFd_ >= 0) ::close(timeFd_);
}

void SystemEvents::WatchScreens() {
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &SystemEvents::QueueDisplayChange);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        QueueDisplayChange();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &SystemEvents::QueueDisplayChange);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &SystemEvents::QueueDisplayChange);
}

void SystemEvents::QueueDisplayChange() {
    // After the toolkit has taken in the whole change (a removed screen
    // leaves the list only after its signal), and once for a burst of them.
    if (displayChangeQueued_) return;
    displayChangeQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            displayChangeQueued_ = false;
            if (!window_.destroyed()) window_.Deliver(msg::DisplayChange{});
        },
        Qt::QueuedConnection);
}

void SystemEvents::OnSignal() {
    char bytes[16];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!window_.destroyed()) window_.Deliver(msg::EndSession{true});
}

bool SystemEvents::DisplayLost() const {
    return connection_ != nullptr && xcb_connection_has_error(connection_) != 0;
}

void SystemEvents::OnProgramExit(bool displayLost) {
    if (displayLost && !window_.destroyed()) window_.Deliver(msg::EndSession{true});
}

void SystemEvents::ArmTimeChange() {
    // A far deadline on the real-time clock that is cancelled whenever the
    // clock is set.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec when{};
    when.it_value.tv_sec = now.tv_sec + 100LL * 365 * 24 * 3600;
    ::timerfd_settime(timeFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void SystemEvents::OnTimeChange() {
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(timeFd_, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN) return;
    const bool changed = n < 0 && errno == ECANCELED;
    ArmTimeChange();
    if (changed && !window_.destroyed()) window_.Deliver(msg::TimeChange{});
}

// --- QtWindowSystem ----------------------------------------------------------

bool QtWindowSystem::RegisterClockClass() {
    // The window's desktop properties are named by atoms the server is
    // asked for now, while the settings are read.
    AskDesktopAtoms();
    return true;
}

QtWindowSystem::~QtWindowSystem() {
    events_.reset();
    window_.reset();
}

ClockWindow* QtWindowSystem::CreateClockWindow(const WindowCreation& creation, WindowHandler& handler) {
    if (QGuiApplication::primaryScreen() == nullptr) return nullptr;
    window_ = std::make_unique<QtClockWindow>(handler, metrics_, creation);
    // The native window exists from here on, so its flags can change live.
    window_->createWinId();
    // No taskbar entry (Qt's tool windows do not ask for that themselves),
    // and on every virtual desktop.
    ShowOnEveryDesktop(window_.get());
    events_ = std::make_unique<SystemEvents>(*window_);
    window_->DeliverCreation();
    return window_.get();
}

int QtWindowSystem::RunMessageLoop() {
    if (quitPosted_) return quitCode_;
    return QApplication::exec();
}

void QtWindowSystem::PostQuit(int code) {
    quitPosted_ = true;
    quitCode_ = code;
    if (events_) events_->QuitRequested();
    QCoreApplication::exit(code);
}

Platform QtBackend::MakePlatform() { return WholePlatform(*this, PosixFileLayer()); }

}  // namespace sorika::qt
