// The dialog host on Qt (offscreen): the controls it builds from templates
// 104 and 110 with their pixel geometry for the dialog font's base units,
// and how the boxes answer Escape, the close box and OK.  Also the tooltip,
// the accessible name and the date and time tool.
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dialogs/about_box.h"
#include "dialogs/alarm_dialog.h"
#include "dialogs/alarm_notification.h"
#include "dialogs/design_dialog.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window.h"
#include "qt_test_support.h"

namespace sorika::qt {
namespace {

// One expected control: its name for the failure trace and its place in the dialog's pixels.
struct Geometry {
    int id;
    const char* what;
    QRect rect;
};

// Compares by position, so the expected list must follow the order of the template's controls. The
// size check comes first because the loop indexes Controls() without looking at its end. A failed
// ASSERT here leaves this helper alone, and the calling test goes on.
void ExpectLayout(QtDialog& d, std::initializer_list<Geometry> expected) {
    ASSERT_EQ(d.Controls().size(), expected.size());
    std::size_t i = 0;
    for (const Geometry& g : expected) {
        SCOPED_TRACE(g.what);
        EXPECT_EQ(d.Controls()[i++]->geometry(), g.rect);
    }
}

TEST(QtDialogHost, FontAndBaseUnits) {
    App();
    const QFont font = DialogFont();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(font).pixelSize(), 12);
    // The horizontal unit is the average letter width: 369 / 52 is about 7.1, so 7. The vertical
    // unit is the font's height. All the pixel geometry expected in these tests rests on this
    // pair, 7 and 13, and another font or size would move every rectangle.
    const BaseUnits units = DialogBaseUnits(font);
    // IPAPGothic at 12 pixels: the 52 letters take 369 pixels, 13 high.
    EXPECT_EQ(units.x, 7);
    // A dialog unit is a quarter of the horizontal and an eighth of the vertical base unit. That
    // is why the widths below are scaled by 7 / 4 and the heights by 13 / 8.
    EXPECT_EQ(units.y, 13);
    EXPECT_EQ(MulDiv(74, 7, 4), 130);  // 129.5 rounds away from zero
    EXPECT_EQ(MulDiv(-74, 7, 4), -130);
    // 43.75, which rounds up to 44; cutting off the fraction would give 43.
    EXPECT_EQ(MulDiv(25, 7, 4), 44);
}

TEST(QtDialogHost, AboutBoxControlsAndGeometry) {
    Owner owner;
    QtDialogService service;
    service.RegisterProcedure(104, AboutBoxProc);
    std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), 104));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("SORIKAについて"));
    // The title bar offers no close button and no system menu, which fits a box that leaves a
    // close request unanswered.
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowSystemMenuHint);
    // 173 x 51 dialog units at 7 x 13.
    EXPECT_EQ(d->size(), QSize(303, 83));
    // Positions and sizes are converted with the same rounding: the dialog's 173 x 7 / 4 is
    // 302.75, so 303, and its 51 x 13 / 8 is 82.875, so 83. OK starts at 130, which is 74 x 7 / 4
    // rounded up from 129.5. The icons alone are in plain pixels.
    ExpectLayout(*d, {
                         {1, "OK", QRect(130, 26, 44, 31)},
                         {-1, "second line", QRect(18, 65, 236, 13)},
                         {-1, "version", QRect(53, 8, 130, 13)},
                         {-1, "icon 101 (icons take 32 x 32)", QRect(9, 8, 32, 32)},
                         {-1, "icon 105", QRect(263, 42, 32, 32)},
                     });
    // Control() looks a control up by its id. The labels and icons share the id -1 and are
    // therefore fetched by their position in Controls() below.
    auto* ok = qobject_cast<QPushButton*>(d->Control(1));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    auto* second = qobject_cast<QLabel*>(d->Controls()[1]);
    auto* version = qobject_cast<QLabel*>(d->Controls()[2]);
    ASSERT_TRUE(second && version);
    EXPECT_EQ(version->text(), QStringLiteral("SORIKA Version 1.07"));
    EXPECT_EQ(second->text(), QStringLiteral("右クリックでメニューを開きます。"));
    // The texts fit their boxes in the dialog font.
    EXPECT_LE(version->fontMetrics().horizontalAdvance(version->text()), version->width());
    EXPECT_LE(second->fontMetrics().horizontalAdvance(second->text()), second->width());
    for (int i : {3, 4}) {
        auto* icon = qobject_cast<QLabel*>(d->Controls()[std::size_t(i)]);
        ASSERT_TRUE(icon);
        EXPECT_FALSE(icon->pixmap().isNull());
        EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    }
    // The first control lies on top.
    EXPECT_EQ(d->childAt(QPoint(131, 27)), ok);
}

TEST(QtDialogHost, NotificationControlsAndGeometry) {
    Owner owner;
    QtDialogService service;
    // No procedure is registered for 110, so what is checked is the bare template, with its
    // "00時00分です。" still in place.
    std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), 110));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("SORIKA"));
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(d->size(), QSize(156, 65));
    ExpectLayout(*d, {
                         {1, "OK", QRect(88, 33, 61, 24)},
                         {1035, "text", QRect(44, 8, 105, 16)},
                         {-1, "icon", QRect(9, 8, 32, 32)},
                     });
    auto* text = qobject_cast<QLabel*>(d->Control(1035));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("00時00分です。"));
    EXPECT_TRUE(text->alignment() & Qt::AlignRight);
}

TEST(QtDialogHost, EscapeAndTheCloseBoxDoNothingInTheAboutBox) {
    Owner owner;
    QtDialogService service;
    service.RegisterProcedure(104, AboutBoxProc);
    // Counts timeouts during the modal loop: a dialog that blocked the event loop would also stop
    // the clock from ticking.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    bool stayedOnEscape = false, stayedOnClose = false, ownerBlocked = false;
    // RunModal returns only once the dialog has ended, so the steps of the user are queued first.
    // They note what they see in the flags, which are checked after RunModal is back.
    Soon([&] {
        QtDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<QtDialog*>(w); dialog && dialog->isVisible()) d = dialog;
        ASSERT_TRUE(d);
        // Both halves matter: the dialog knows its owner, and the owner is disabled while the
        // dialog runs.
        ownerBlocked = d->owner() == owner.window.get() && !owner.window->isEnabled();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once, so the dialog has already answered when the next line looks
        // at it.
        QApplication::sendEvent(d, &escape);
        stayedOnEscape = d->isVisible() && !d->ended();
        QCloseEvent close;
        QApplication::sendEvent(d, &close);
        // A refused close shows in two ways: the dialog stays visible, and the event comes back
        // not accepted.
        stayedOnClose = d->isVisible() && !close.isAccepted();
        // Let the clock's timers run a while, then OK.
        QTimer::singleShot(60, d, [d] { qobject_cast<QPushButton*>(d->Control(1))->click(); });
    });
    // The button click queued for 60 ms later is what ends this call.
    const int result = service.RunModal(*owner.window, 104, 0);
    EXPECT_TRUE(stayedOnEscape);
    EXPECT_TRUE(stayedOnClose);
    EXPECT_TRUE(ownerBlocked);
    EXPECT_EQ(result, 0);
    // About twelve timeouts of 5 ms fit into the 60 ms before OK. Asking for three leaves room for
    // a slow machine.
    EXPECT_GE(ticks, 3);  // timers ran inside the modal loop
    EXPECT_TRUE(owner.window->isEnabled());
}

// An owner window, an alarm table and a beeper that counts, with the real notification procedure
// on template 110. The procedure reaches the table and the beeper through this, so the object must
// stay where it was constructed for as long as boxes can send messages.
struct NotificationBoxes {
    Owner owner;
    QtDialogService service;
    AlarmTable alarms{};
    struct CountingBeeper final : Beeper {
        int beeps = 0;
        void InformationBeep() override { ++beeps; }
    } beeper;

    NotificationBoxes() {
        // Hour, minute, repeat and enabled. Alarm 0 rings once and alarm 3 every day, both at
        // 7:05, so their boxes look alike and differ in what OK does to the alarm.
        alarms.entry[0] = {7, 5, 0, 1};
        alarms.entry[3] = {7, 5, 1, 1};
        service.RegisterProcedure(110, [this](DialogHost& box, const DialogMessage& m) {
            return AlarmNotification(alarms, beeper, box, m);
        });
    }
    // Finds the boxes among the application's top-level widgets, leaving out hidden ones and those
    // of another owner. They are sorted by UserData, the alarm index given to OpenModeless, so
    // alarm 0 comes before alarm 3. Two boxes for the same alarm come in no fixed order.
    std::vector<QtDialog*> Boxes() const {
        std::vector<QtDialog*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<QtDialog*>(w); d && d->isVisible() && d->owner() == owner.window.get())
                boxes.push_back(d);
        // In the order they opened.
        std::sort(boxes.begin(), boxes.end(),
                  [](QtDialog* a, QtDialog* b) { return a->UserData() < b->UserData(); });
        return boxes;
    }
};

TEST(QtDialogHost, NotificationOkEndsTheBox) {
    NotificationBoxes n;
    ASSERT_TRUE(n.service.OpenModeless(*n.owner.window, 110, 0));
    ASSERT_TRUE(n.service.OpenModeless(*n.owner.window, 110, 3));
    std::vector<QtDialog*> boxes = n.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    // One beep for each box opened.
    EXPECT_EQ(n.beeper.beeps, 2);
    // A QPointer turns null when its object is deleted. The checks further down need that, as a
    // plain pointer could not tell.
    QPointer<QtDialog> once = boxes[0], daily = boxes[1];
    EXPECT_EQ(once->ItemText(1035), "7時5分です。");
    // Centred in the work area, both at the same place.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The centre of a rectangle is a whole pixel, so an odd and an even width can differ by one.
    EXPECT_LE(std::abs(once->geometry().center().x() - work.center().x()), 1);
    EXPECT_EQ(once->geometry(), daily->geometry());

    // Escape and the close box leave it open.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(once, &escape);
    once->close();
    EXPECT_TRUE(once->isVisible());

    // The later box is closed first, which shows that OK ends its own box and not the other.
    qobject_cast<QPushButton*>(daily->Control(1))->click();
    // The box is deleted through deleteLater, and no event loop runs in this test to carry that
    // out. The posted deletions are therefore delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(daily.isNull());  // gone
    // OK leaves a daily alarm on, while the alarm that rings once is switched off by it, as the
    // last check shows.
    EXPECT_EQ(n.alarms.entry[3].enabled, 1);
    qobject_cast<QPushButton*>(once->Control(1))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(once.isNull());
    EXPECT_EQ(n.alarms.entry[0].enabled, 0);
}

// A modal dialog disables its owner alone: a notification box stays usable.
TEST(QtDialogHost, BoxesStayUsableWhileAModalDialogRuns) {
    NotificationBoxes n;
    n.service.RegisterProcedure(104, AboutBoxProc);
    n.service.OpenModeless(*n.owner.window, 110, 0);
    QPointer<QtDialog> box = n.Boxes().at(0);
    // Qt sends WindowBlocked to a window that a modal one shuts out. The filter counts these
    // events and returns false, so the box still receives everything.
    struct BlockSpy : QObject {
        int blocked = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::WindowBlocked) ++blocked;
            return false;
        }
    } spy;
    box->installEventFilter(&spy);
    bool boxUsable = false, clockDisabled = false;
    // Does all its work inside the loop of the modal dialog: it looks at the first box, opens and
    // answers a second one, answers the first, and finally clicks OK in dialog 104. That last
    // click has to happen, since it is what lets RunModal return.
    Soon([&] {
        clockDisabled = !n.owner.window->isEnabled();
        boxUsable = box && box->isEnabled() && box->Control(1)->isEnabled() && spy.blocked == 0;
        // A box opened meanwhile, and its OK, work too.
        n.service.OpenModeless(*n.owner.window, 110, 3);
        // The box just opened is picked out by its alarm index, as both are visible at this point.
        for (QtDialog* d : n.Boxes())
            if (d->UserData() == 3) qobject_cast<QPushButton*>(d->Control(1))->click();
        qobject_cast<QPushButton*>(box->Control(1))->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<QtDialog*>(w); d && d->dialogTemplate().id == 104 && d->isVisible())
                qobject_cast<QPushButton*>(d->Control(1))->click();
    });
    EXPECT_EQ(n.service.RunModal(*n.owner.window, 104, 0), 0);
    EXPECT_TRUE(clockDisabled);
    EXPECT_TRUE(boxUsable);
    EXPECT_EQ(n.alarms.entry[0].enabled, 0);  // its OK went through
    // The first box and the one opened during the modal loop.
    EXPECT_EQ(n.beeper.beeps, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(n.Boxes().empty());
}

// Opens two boxes for the same alarm, so a single alarm can have more than one box open at a time.
TEST(QtDialogHost, BoxesGoWithTheirOwner) {
    NotificationBoxes n;
    n.service.OpenModeless(*n.owner.window, 110, 0);
    n.service.OpenModeless(*n.owner.window, 110, 0);
    // Filled while the boxes live. The pointers tell afterwards whether deleting the owner deleted
    // them as well.
    std::vector<QPointer<QtDialog>> boxes;
    for (QtDialog* d : n.Boxes())
        boxes.emplace_back(d);
    ASSERT_EQ(boxes.size(), 2u);
    // Destroys the clock window itself. No deferred deletions are sent here, so the boxes must be
    // gone by the time this returns.
    n.owner.window.reset();
    for (auto& b : boxes)
        EXPECT_TRUE(b.isNull());
    // Closing with boxes open does not acknowledge them.
    EXPECT_EQ(n.alarms.entry[0].enabled, 1);
}

TEST(QtDateTips, TipAndAccessibleNameFollowTheText) {
    Owner owner;
    QtDateTips tips;
    // With the Japanese default the text goes in unchanged, full-width letter included.
    ASSERT_TRUE(tips.CreateTip(*owner.window, "xxxx年xx月xx日 Ｘ曜日 xx時xx分"));
    // Without this attribute Qt shows tooltips for active windows only, and the clock is seldom
    // the active one.
    EXPECT_TRUE(owner.window->testAttribute(Qt::WA_AlwaysShowToolTips));
    EXPECT_EQ(owner.window->toolTip(), QStringLiteral("xxxx年xx月xx日 Ｘ曜日 xx時xx分"));
    LocalTime time;
    // The tip shows neither seconds nor milliseconds, so these are not set here.
    time.year = 2000, time.month = 4, time.dayOfWeek = 1, time.day = 3, time.hour = 9, time.minute = 5;
    tips.UpdateTipText("2000年4月3日 月曜日 9時5分", time);
    EXPECT_EQ(owner.window->toolTip(), QStringLiteral("2000年4月3日 月曜日 9時5分"));
    EXPECT_EQ(owner.window->accessibleName(), QStringLiteral("2000年4月3日 月曜日 9時5分"));
}

TEST(QtMessageBoxes, TheBoxIsAsWideAsItsLineAndALongerTextWraps) {
    Owner owner;
    const QString fallback =
        QStringLiteral("ビットマップが読み込まれていないので、模様を「Mono Color」に設定し直します。");
    // Measured while the box is open and kept for the checks after Show, when the box is no longer
    // on the screen.
    struct Seen {
        int labelWidth = 0, lineWidth = 0, labelHeight = 0, lineHeight = 0;
    } seen;
    // Queued before Show, which blocks until accept() is called at the end of this function.
    Soon([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Other labels of the box, such as the icon's, do not carry the text.
            if (label->text() != fallback) continue;
            const QFontMetrics metrics(label->font());
            seen = {label->width(), metrics.horizontalAdvance(fallback), label->height(), metrics.height()};
        }
        box->accept();
    });
    QtMessageBoxes().Show(owner.window.get(), fallback.toStdString(), "SORIKA", MessageIcon::Error);
    // Qt's own box stops at half the screen and breaks the line.
    EXPECT_GE(seen.labelWidth, seen.lineWidth);
    // Makes sure the test means something: a line shorter than half the screen would stay whole
    // without any help.
    EXPECT_GT(seen.lineWidth, QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
    // A label less than two lines high can hold one line only.
    EXPECT_LT(seen.labelHeight, 2 * seen.lineHeight) << "the text takes more than one line";

    const QFont font = App().font();
    const int line = QFontMetrics(font).horizontalAdvance(fallback);
    EXPECT_GE(MessageLineWidth(fallback, font, 1280), line);
    // The width given is just enough for four fifths of it to hold the line. With a line of 600
    // pixels, 600 x 5 / 4 + 4 is 754, and four fifths of that is 603. The result is then the same
    // as on a screen with plenty of room.
    EXPECT_EQ(MessageLineWidth(fallback, font, line * 5 / 4 + 4), MessageLineWidth(fallback, font, 1280));
    EXPECT_EQ(MessageLineWidth(fallback, font, line), 0);  // wider than four fifths: it wraps
}

TEST(QtDateTimeSettings, TriesTheToolsInTurnWithoutAShell) {
    App();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("args"));
    // Writes a stand-alone shell script under the tool's name. When started, it appends its own
    // path, a bar and its arguments to the log, so a line shows which tool ran and what it was
    // given. The execute permission is needed for it to be started as a program.
    auto tool = [&](const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // arg() replaces %1 with the log's path and leaves the two %s for the script's printf.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$0\" \"$*\" >> '%1'\n").arg(log).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray oldPath = qgetenv("PATH");
    // With the temporary directory as the whole PATH, no settings tool installed on the machine
    // can be found or started by the test. The scripts still run, as they name their shell by its
    // full path.
    qputenv("PATH", dir.path().toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
    // Opens the settings and returns what the started tool logged. The waiting time also says what
    // Open must return: true for the usual 3000 ms, false for a wait of 200 ms or less, where no
    // tool is expected.
    auto run = [&](int waitMs = 3000) {
        // A log left from the run before would end the wait at once and be read as this run's
        // answer.
        QFile::remove(log);
        EXPECT_EQ(QtDateTimeSettings().Open(), waitMs > 200);
        // The tool runs as a process of its own, so its log is looked for every 10 ms until it
        // appears or the time is up.
        for (int i = 0; i < waitMs / 10 && !QFile::exists(log); ++i)
            QThread::msleep(10);
        // The file exists a moment before its line is written, so the script gets a little longer
        // to finish.
        QThread::msleep(20);
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };
    EXPECT_EQ(run(200), QString());  // none: nothing starts, and Open says so
    // Outside GNOME and KDE, the common tools of other desktops.
    tool(QStringLiteral("time-admin"));
    // Nothing after the bar means that the tool was started without arguments.
    EXPECT_EQ(run(), dir.filePath(QStringLiteral("time-admin")) + QStringLiteral("|"));
    // The tools are added from the last choice to the first. Each new one must win over those
    // already there, so none has to be removed between the runs.
    tool(QStringLiteral("mate-time-admin"));
    EXPECT_EQ(run(), dir.filePath(QStringLiteral("mate-time-admin")) + QStringLiteral("|"));
    tool(QStringLiteral("systemsettings"));
    EXPECT_EQ(run(), dir.filePath(QStringLiteral("systemsettings")) + QStringLiteral("|kcm_clock"));
    tool(QStringLiteral("gnome-control-center"));
    EXPECT_EQ(run(), dir.filePath(QStringLiteral("gnome-control-center")) + QStringLiteral("|datetime"));
    // In a KDE session KDE's own comes first, though GNOME's is there too.
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(run(), dir.filePath(QStringLiteral("systemsettings")) + QStringLiteral("|kcm_clock"));
    qunsetenv("XDG_CURRENT_DESKTOP");
    qputenv("PATH", oldPath);
}

TEST(QtDateTimeSettings, TheCurrentDesktopsToolsComeFirst) {
    // Program, arguments and desktop. The order is deliberately mixed, with k1 and k2 apart, to
    // show whether tools of the same desktop keep their order when they move forward.
    const std::vector<SettingsTool> tools = {{QStringLiteral("g"), {}, QStringLiteral("GNOME")},
                                             {QStringLiteral("k1"), {}, QStringLiteral("KDE")},
                                             {QStringLiteral("m"), {}, QStringLiteral("MATE")},
                                             {QStringLiteral("k2"), {}, QStringLiteral("KDE")},
                                             {QStringLiteral("x"), {}, QStringLiteral("XFCE")}};
    // The argument has the form of XDG_CURRENT_DESKTOP, names separated by colons. The result is
    // the programs' names in the order they would be tried.
    const auto order = [&](const char* desktops) {
        QStringList names;
        for (const SettingsTool& t : QtDateTimeSettings::InTurn(tools, QString::fromLatin1(desktops)))
            names << t.program;
        return names.join(QLatin1Char(' '));
    };
    EXPECT_EQ(order(""), QStringLiteral("g k1 m k2 x"));
    // The two KDE tools move to the front in their own order, and g, m and x follow in theirs.
    EXPECT_EQ(order("KDE"), QStringLiteral("k1 k2 g m x"));
    EXPECT_EQ(order("XFCE"), QStringLiteral("x g k1 m k2"));
    // A name that no tool has, here ubuntu, is passed over and the next one counts.
    EXPECT_EQ(order("ubuntu:GNOME"), QStringLiteral("g k1 m k2 x"));
    // The order of the desktops decides before the order of the table: m comes first because mate
    // does, although k1 stands before m in the list.
    EXPECT_EQ(order("mate:kde"), QStringLiteral("m k1 k2 g x"));  // names are matched without case
    EXPECT_EQ(order("Unknown"), QStringLiteral("g k1 m k2 x"));
}

}  // namespace
}  // namespace sorika::qt

// The host's controls for the design and alarm dialogs' templates, driven as
// a user would, with a procedure that records what arrives.
namespace sorika::qt {
namespace {

// Keeps a copy of every message in the order of arrival. The procedure it hands out refers to the
// recorder through this, so a Recorder must outlive the dialog that sends to it. The tests declare
// it before the dialog for that reason.
struct Recorder {
    std::vector<DialogMessage> messages;
    DialogProcedure procedure() {
        return [this](DialogHost&, const DialogMessage& m) {
            messages.push_back(m);
            // Not handled, so the host does whatever it does by default.
            return false;
        };
    }
    // Picks out the messages of one kind, still in order. A new vector is built at each call, so a
    // result taken earlier does not grow with later messages.
    template <typename M>
    std::vector<M> Of() const {
        std::vector<M> out;
        for (const DialogMessage& m : messages)
            if (const auto* x = std::get_if<M>(&m)) out.push_back(*x);
        return out;
    }
};

TEST(QtDialogHost, EveryTemplateBuildsAtItsDialogUnits) {
    Owner owner;
    QtDialogService service;
    for (int id : {104, 106, 109, 110}) {
        SCOPED_TRACE(id);
        std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), id));
        ASSERT_TRUE(d);
        const DialogTemplate& t = d->dialogTemplate();
        // Must hold before the loop, which uses one index for the template's controls and for the
        // dialog's.
        ASSERT_EQ(d->Controls().size(), t.controls.size());
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const ControlTemplate& c = t.controls[i];
            SCOPED_TRACE(c.id);
            // The base units are written out as 7 and 13. A control of 10 x 10 units comes to 17.5
            // x 16.25 pixels and so to 18 x 16.
            const QRect want = DialogUnitsToPixels({7, 13}, c.x, c.y, c.cx, c.cy);
            const QRect got = d->Controls()[i]->geometry();
            EXPECT_EQ(got.topLeft(), want.topLeft());
            // Icons take their own size, combo boxes one line's height.
            const bool icon = c.controlClass == ControlClass::Static &&
                              (c.style & style::kStaticKindMask) == style::kStaticIcon;
            const bool frame = c.controlClass == ControlClass::Static &&
                               (c.style & style::kStaticKindMask) == style::kStaticBlackFrame;
            // The exceptions are narrow. The top left corner is checked for all controls, the
            // width for all but icons, and the height for all but icons, black frames and combo
            // boxes.
            if (!icon) {
                EXPECT_EQ(got.width(), want.width());
            }
            if (!icon && !frame && c.controlClass != ControlClass::ComboBox) {
                EXPECT_EQ(got.height(), want.height());
            }
            // Controls without an id of their own cannot be looked up by it, so the lookup is
            // checked for the others.
            if (c.id != kNoId) {
                EXPECT_EQ(d->Control(c.id), d->Controls()[i]);
            }
        }
    }
}

// Each of the thirteen pattern names shows whole: in the closed box's field
// (its text never scrolled) and in the dropped list, which is as wide as
// its widest name needs, wider than the box where it must be.
TEST(QtDialogHost, PatternNamesShowWhole) {
    Owner owner;
    QtDialogService service;
    std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), 106));
    // Puts a design into the controls. The count checked below shows that the pattern list is
    // filled after it.
    ShowDesign(*d, DesignRecord{});
    auto* combo = qobject_cast<QComboBox*>(d->Control(kPatternList));
    ASSERT_TRUE(combo);
    QLineEdit* field = combo->lineEdit();
    ASSERT_TRUE(field);
    ASSERT_EQ(combo->count(), kPatternCount);
    // The field and the dropped list are measured as they are on the screen, so the dialog has to
    // be visible.
    d->show();
    const QFontMetrics metrics(field->font());
    for (int i = 0; i < combo->count(); ++i) {
        const QString name = combo->itemText(i);
        SCOPED_TRACE(name.toStdString());
        combo->setCurrentIndex(i);
        // Where the cursor shows at the end and at the start of the text, as
        // painted (the field scrolls its text when it paints).
        const auto cursorAt = [&](bool end) {
            end ? field->end(false) : field->home(false);
            field->grab();
            return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        const int atEnd = cursorAt(true);
        const int atHome = cursorAt(false);
        // While the text stands still, the distance between the two places is the full width of
        // the name. If the field scrolled to show the end, the cursor would be held inside the
        // field and the distance would come out smaller.
        EXPECT_EQ(atEnd - atHome, metrics.horizontalAdvance(name)) << "the field scrolls its text";
    }
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex item = combo->model()->index(i, 0);
        SCOPED_TRACE(combo->itemText(i).toStdString());
        // Compares with the room inside the list, where a scroll bar or a frame is already taken
        // off.
        EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(item).width())
            << "the list cuts the name";
    }
    combo->hidePopup();
}

// Every titled group box: the top edge of its frame runs through the middle
// of the title's line, left of the title and right of it, above every
// control inside the group, as on Windows.
TEST(QtDialogHost, GroupFramesRunThroughTheMiddleOfTheirTitles) {
    Owner owner;
    QtDialogService service;
    // Counts the titled boxes that were examined. Without it the test would also pass if the loops
    // found none.
    int boxes = 0;
    for (int id : {104, 106, 109, 110}) {
        std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), id));
        for (QWidget* w : d->Controls()) {
            auto* box = qobject_cast<QGroupBox*>(w);
            if (box == nullptr || box->title().isEmpty()) continue;
            ++boxes;
            SCOPED_TRACE(box->title().toStdString());
            // The edge is looked for in the painted picture, because the geometry does not tell
            // where the style draws the frame.
            const QImage image = box->grab().toImage();
            // The first row in column x that differs from the top row there.
            const auto edgeAt = [&](int x) {
                for (int y = 1; y < image.height(); ++y)
                    if (image.pixel(x, y) != image.pixel(x, 0)) return y;
                // No edge in this column. The value fails the lower bound below, as -1 + 1 is less
                // than the middle row.
                return -1;
            };
            // The etched edge is two rows, which hold the title's middle row.
            const int middle = QFontMetrics(box->font()).height() / 2;
            // Two columns just inside the left and right borders, clear of the vertical edges, so
            // the first change of colour going down is the top edge.
            for (const auto& [x, where] :
                 {std::pair{2, "left of the title"}, std::pair{image.width() - 3, "right of the title"}}) {
                EXPECT_LE(edgeAt(x), middle) << where;
                EXPECT_GE(edgeAt(x) + 1, middle) << where;
            }
            for (QWidget* inside : d->Controls()) {
                // What belongs to a group is judged by geometry alone: any other control that lies
                // wholly within the box.
                if (inside == box || !box->geometry().contains(inside->geometry())) continue;
                // Both sides are counted from the top of the box, so the control has to start
                // below the first row of the edge.
                EXPECT_GT(inside->y() - box->y(), edgeAt(image.width() - 3))
                    << inside->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(boxes, 4);
}

TEST(QtDialogHost, RadioGroupsCheckBoxesAndCombos) {
    Owner owner;
    QtDialogService service;
    Recorder r;
    service.RegisterProcedure(106, r.procedure());
    std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), 106));
    // Set through the host as a procedure would do it. 1024 belongs to the hand shapes and 1015 to
    // the ticks, so there are two groups with one button checked in each.
    d->CheckButton(1024, true);
    d->CheckButton(1015, true);
    // Acts as the user does, and therefore sends a command, unlike CheckButton.
    auto click = [&](int id) { qobject_cast<QAbstractButton*>(d->Control(id))->click(); };
    click(1025);
    // The hand-shape group: only 1025; the tick group is another group.
    EXPECT_FALSE(d->IsButtonChecked(1024));
    EXPECT_TRUE(d->IsButtonChecked(1025));
    EXPECT_TRUE(d->IsButtonChecked(1015));
    // The range is cleared, and -1 names no button to check in it. It also shows that a group can
    // be left with none checked, which clicking cannot do.
    d->CheckRadioButton(1024, 1026, -1);  // none checked
    EXPECT_FALSE(d->IsButtonChecked(1025));
    click(1006);
    EXPECT_TRUE(d->IsButtonChecked(1006));
    const auto commands = r.Of<dlg::Command>();
    ASSERT_EQ(commands.size(), 2u);  // what the procedure set sends nothing
    EXPECT_EQ(commands[0].id, 1025);
    EXPECT_EQ(commands[1].id, 1006);

    for (const char* name : {"<BITMAP>", "Mono Color", "Target #1"})
        d->ComboAddString(1019, name);
    // Adding names selects none of them.
    EXPECT_EQ(d->ComboSelection(1019), -1);
    d->ComboSetSelection(1019, 2);
    EXPECT_EQ(d->ComboSelection(1019), 2);
    // The list has three names, so 13 is past its end. The selection is cleared rather than kept
    // at 2 or moved to the last name.
    d->ComboSetSelection(1019, 13);
    EXPECT_EQ(d->ComboSelection(1019), -1);
    auto* combo = qobject_cast<QComboBox*>(d->Control(1019));
    // Changing the index sends nothing by itself. The one further command counted below comes from
    // activated, which Qt emits when the user chooses.
    combo->setCurrentIndex(1);
    emit combo->activated(1);  // the user's choice
    ASSERT_EQ(r.Of<dlg::Command>().size(), 3u);
    EXPECT_EQ(r.Of<dlg::Command>()[2].id, 1019);
    EXPECT_EQ(r.Of<dlg::Command>()[2].code, kComboSelChange);

    d->TrackbarSetRange(1022, 1, 40);
    // Below the range of 1 to 40, so it is moved to 1.
    d->TrackbarSetPosition(1022, 0);
    EXPECT_EQ(d->TrackbarPosition(1022), 1);  // shown at the nearer end
    d->TrackbarSetPageSize(1022, 2);
    // One page of 2 from position 1 ends at 3. The procedure gets the page step first and then the
    // end of the scroll, while the range and position set by the host calls above sent nothing.
    qobject_cast<QSlider*>(d->Control(1022))->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const auto scrolls = r.Of<dlg::Scroll>();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].code, kScrollPageDown);
    EXPECT_EQ(scrolls[1].code, kScrollEnd);
    EXPECT_EQ(d->TrackbarPosition(1022), 3);
}

TEST(QtDialogHost, OwnerDrawnControlsAreDrawnByTheProcedure) {
    Owner owner;
    QtDialogService service;
    // Fills the whole of the control with one colour and reports the drawing as done.
    service.RegisterProcedure(106, [](DialogHost&, const DialogMessage& m) {
        if (const auto* draw = std::get_if<dlg::DrawItem>(&m)) {
            draw->canvas->FillRectangle(0, 0, draw->width, draw->height, MakeColorRef(0x12, 0x34, 0x56));
            return true;
        }
        return false;
    });
    std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), 106));
    // grab() makes the control paint itself, which is when the DrawItem message is sent.
    const QImage face = d->Control(1002)->grab().toImage();
    EXPECT_EQ(face.size(), QSize(18, 16));  // 10 x 10 dialog units
    // The mask drops the alpha byte. What remains is red, green, blue from the top, the order in
    // which MakeColorRef was given 0x12, 0x34 and 0x56.
    EXPECT_EQ(face.pixel(5, 5) & 0xFFFFFFu, 0x123456u);
}

TEST(QtDialogHost, SpinnersWriteTheirBuddyAndTabsNotifyOnlyForTheUser) {
    Owner owner;
    QtDialogService service;
    Recorder r;
    service.RegisterProcedure(109, r.procedure());
    std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), 109));
    // 1034 is the spinner and 1028 its buddy, the field that shows the number. Setting the
    // position writes the field at once, as the two checks after it show.
    d->SpinnerSetRange(1034, 0, 23);
    d->SpinnerSetPosition(1034, 22);
    EXPECT_EQ(d->ItemText(1028), "22");
    EXPECT_EQ(d->ItemInt(1028), 22u);
    auto* spinner = d->Control(1034);
    // The spinner's first tool button steps up, the second down. value() gives null instead of
    // reading past the end if there is no such button.
    auto* up = spinner->findChildren<QToolButton*>().value(0);
    ASSERT_TRUE(up);
    up->click();
    up->click();  // stops at 23, no wrap
    EXPECT_EQ(d->ItemInt(1028), 23u);
    const auto scrolls = r.Of<dlg::Scroll>();
    // The first message belongs to the first click, from 22 to 23. The second click could not move
    // the position, so it adds no further thumb message to the count below.
    ASSERT_FALSE(scrolls.empty());
    EXPECT_TRUE(scrolls[0].vertical);
    EXPECT_EQ(scrolls[0].sender, 1034);
    EXPECT_EQ(scrolls[0].code, kScrollThumbPosition);
    EXPECT_EQ(scrolls[0].position, 23);
    EXPECT_EQ(std::count_if(scrolls.begin(), scrolls.end(),
                            [](const dlg::Scroll& s) { return s.code == kScrollThumbPosition; }),
              1);
    // Keys in the buddy step it too.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key goes to the buddy and not to the spinner, yet the value steps from 23 to 22.
    QApplication::sendEvent(d->Control(1028), &down);
    EXPECT_EQ(d->ItemInt(1028), 22u);

    for (int i = 0; i < 6; ++i)
        d->TabInsertItem(1027, i, "OFF");
    d->TabSetItemText(1027, 3, "07:05");
    // The first tab inserted becomes the selected one, and neither this nor the insertions notify
    // the procedure.
    EXPECT_EQ(d->TabSelection(1027), 0);
    EXPECT_TRUE(r.Of<dlg::Notify>().empty());
    auto* bar = d->Control(1027)->findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->tabText(3), QStringLiteral("07:05"));
    // Goes to the tab bar directly and past the host's own calls, so the host takes it for the
    // user's doing and notifies.
    bar->setCurrentIndex(2);  // as a click on the tab does
    ASSERT_EQ(r.Of<dlg::Notify>().size(), 1u);
    EXPECT_EQ(r.Of<dlg::Notify>()[0].id, 1027);
    EXPECT_EQ(r.Of<dlg::Notify>()[0].code, kTabSelChange);
    EXPECT_EQ(d->TabSelection(1027), 2);
    // The tab control lies beneath the controls on its page.
    EXPECT_EQ(d->childAt(d->Control(1032)->geometry().center())->objectName(),
              d->Control(1032)->objectName());
}

}  // namespace
}  // namespace sorika::qt

// The alarm dialog on the host, with its real procedure: the tab row, the
// spinners held and let go as a user does, and Cancel from the keyboard
// and the close box.

namespace sorika::qt {
namespace {

// FitTabWidths takes the widths of the texts and the room for the row, and gives each tab its
// width: the text with full padding, then with less, then equal shares of the room.
TEST(QtDialogHost, TabWidthsFitTheRow) {
    struct Case {
        const char* what;
        std::vector<int> texts;
        int available;
        std::vector<int> widths;
    };
    // Full padding is 12. Six texts of 34 would need 6 x 46 = 276 of the 250 pixels, so the
    // padding drops to 6 and the row takes 240. Six texts of 49 need 294 even without padding, so
    // 250 is shared out: 41 each, and the 4 left over go to the first four tabs. Negative room
    // counts as none.
    const Case cases[] = {
        {"the platform's padding when it fits", {23, 34, 23}, 250, {35, 46, 35}},
        {"six times OFF", {23, 23, 23, 23, 23, 23}, 250, {35, 35, 35, 35, 35, 35}},
        {"six times 07:05: the padding narrows", {34, 34, 34, 34, 34, 34}, 250, {40, 40, 40, 40, 40, 40}},
        {"texts alone fill it: no padding", {40, 40}, 80, {40, 40}},
        {"texts alone too wide: equal shares", {49, 49, 49, 49, 49, 49}, 250, {42, 42, 42, 42, 41, 41}},
        {"no room at all", {10, 10}, -4, {0, 0}},
        {"no tabs", {}, 250, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitTabWidths(c.texts, c.available), c.widths);
    }
}

// An owner window and the real alarm dialog procedure over a table of known alarms. The procedure
// refers to the table, the backup and the scroll list through this, so the object must not move
// while a dialog is open.
struct AlarmDialogOnQt {
    Owner owner;
    QtDialogService service;
    AlarmTable alarms{};
    AlarmTable backup{};
    std::vector<dlg::Scroll> scrolls;

    AlarmDialogOnQt() {
        // All alarms are on and ring once, one hour apart from 07:05 on. The hour shown therefore
        // tells which alarm a tab stands for.
        for (int i = 0; i < kAlarmCount; ++i)
            alarms.entry[i] = {std::uint8_t(7 + i), 5, 0, 1};
        service.RegisterProcedure(109, [this](DialogHost& d, const DialogMessage& m) {
            // The scroll message is noted before the dialog handles it, and the real procedure
            // still gets every message.
            if (const auto* s = std::get_if<dlg::Scroll>(&m)) scrolls.push_back(*s);
            return AlarmDialog(alarms, backup, d, m);
        });
    }
    // The dialog open over the owner, as a modeless one so the test goes on.
    QPointer<QtDialog> Open() {
        service.OpenModeless(*owner.window, 109, 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<QtDialog*>(w); d && d->isVisible() && d->dialogTemplate().id == 109)
                return d;
        return nullptr;
    }
};

// Runs an event loop for the given time. A plain sleep would not do, because the repeat timer of a
// held button fires only while events are processed.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtDialogHost, AllSixTabsShowAtOnce) {
    AlarmDialogOnQt a;
    // Changed before the dialog opens, so that the third tab starts as OFF.
    a.alarms.entry[2].enabled = 0;
    QPointer<QtDialog> d = a.Open();
    ASSERT_TRUE(d);
    auto* bar = d->Control(1027)->findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->count(), 6);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("07:05"));
    EXPECT_EQ(bar->tabText(2), QStringLiteral("OFF"));
    EXPECT_EQ(bar->width(), d->Control(1027)->width());
    // The left edge the next tab must have. QRect::right() is the last pixel inside the rectangle,
    // hence the + 1 when it moves on.
    int right = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QRect r = bar->tabRect(i);
        EXPECT_EQ(r.left(), right);  // side by side, from the left edge
        // Each text fits its tab whole.
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->tabText(i)), r.width());
        right = r.right() + 1;
    }
    // After the loop this is the end of the sixth tab, which must leave at least 4 pixels of the
    // bar free.
    EXPECT_LE(right, bar->width() - 4);
    // No scroll arrows.
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(b->isVisible());
    // The row ends above the controls on the page.
    EXPECT_LT(bar->geometry().bottom() + d->Control(1027)->y(), d->Control(1030)->y());
    // A click on the sixth tab shows its alarm.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(bar->tabRect(5).center()),
                      bar->mapToGlobal(QPointF(bar->tabRect(5).center())), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press alone selects the tab; no release is needed.
    QApplication::sendEvent(bar, &press);
    EXPECT_EQ(d->TabSelection(1027), 5);
    // The sixth alarm has index 5, and 7 + 5 is 12.
    EXPECT_EQ(d->ItemText(1028), "12");
    d->close();
}

TEST(QtDialogHost, AlarmSpinnerHeldAndLetGo) {
    AlarmDialogOnQt a;
    QPointer<QtDialog> d = a.Open();
    ASSERT_TRUE(d);
    auto* bar = d->Control(1027)->findChild<QTabBar*>();
    auto* edit = qobject_cast<QLineEdit*>(d->Control(1028));
    ASSERT_TRUE(edit);
    QToolButton* up = d->Control(1034)->findChildren<QToolButton*>().value(0);
    ASSERT_TRUE(up);
    // The buddy cannot be typed into.
    edit->setFocus();
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(edit, &five);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    // Takes the focus away from the field, so that the check after the press proves that pressing
    // the spinner brings it back.
    d->Control(1)->setFocus();

    // Pressed for a while: a step at once, then the repeats.
    const QPointF inside(up->width() / 2.0, up->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, up->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Only the press is sent. click() would release the button as well, and nothing would be held.
    QApplication::sendEvent(up, &press);
    EXPECT_EQ(a.alarms.entry[0].hour, 8);
    EXPECT_EQ(d->focusWidget(), edit);  // the keys go on from the buddy
    Wait(800);                          // the first repeat after 500 ms, then every 50 ms
    // How far the hour got depends on the machine's speed: about six repeats fit into the 300 ms
    // after the first delay, but a single one is enough here. The later checks compare with this
    // value and not with a fixed hour.
    const int held = a.alarms.entry[0].hour;
    EXPECT_GE(held, 9);
    // The alarm itself has changed with every step, but the tab keeps the old time until the
    // button is let go.
    EXPECT_EQ(bar->tabText(0), QStringLiteral("07:05"));  // not while held
    QMouseEvent release(QEvent::MouseButtonRelease, inside, up->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(up, &release);
    EXPECT_EQ(edit->text().toInt(), held);
    // The release brings the tab up to date, with the hour padded to two digits.
    EXPECT_EQ(bar->tabText(0), QStringLiteral("%1:05").arg(held, 2, 10, QLatin1Char('0')));
    ASSERT_FALSE(a.scrolls.empty());
    EXPECT_EQ(a.scrolls.back().code, kScrollEnd);
    EXPECT_EQ(std::count_if(a.scrolls.begin(), a.scrolls.end(),
                            [](const dlg::Scroll& s) { return s.code == kScrollEnd; }),
              1);
    // Starting from 7, a hold that reached 14 gives seven steps and one end message, eight in all.
    EXPECT_EQ(int(a.scrolls.size()), held - 7 + 1);  // a step each hour, then the end

    // The keys in the buddy: down to 0, where it stops.
    for (int i = 0; i < 30; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(edit, &down);
    }
    // Thirty presses are more than any hour of the day needs, so the surplus ones show that the
    // hour neither goes below 0 nor wraps to 23.
    EXPECT_EQ(a.alarms.entry[0].hour, 0);
    // Held keys follow the same rule as the held button: the tab still shows the hour from before,
    // and the key's release updates it.
    EXPECT_EQ(bar->tabText(0), QStringLiteral("%1:05").arg(held, 2, 10, QLatin1Char('0')));
    QKeyEvent downUp(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(edit, &downUp);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("00:05"));
    d->close();
}

TEST(QtDialogHost, EscapeAndTheCloseBoxCancelTheAlarmDialog) {
    // Both ways out must have the same effect, so the same changes are made afresh for each, on a
    // new table.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        AlarmDialogOnQt a;
        // A copy, since the dialog works on the live table.
        const AlarmTable before = a.alarms;
        // A value the dialog is not expected to return, so that the 0 checked below must come from
        // RunModal.
        int result = -2;
        Soon([&] {
            QtDialog* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = dynamic_cast<QtDialog*>(w); dialog && dialog->isVisible()) d = dialog;
            ASSERT_TRUE(d);
            qobject_cast<QAbstractButton*>(d->Control(1031))->click();
            qobject_cast<QAbstractButton*>(d->Control(1033))->click();
            // The second button of spinner 1035 steps down, so the minute goes from 5 to 4. Ids
            // count within one dialog: in the notification box 1035 is the text.
            d->Control(1035)->findChildren<QToolButton*>().value(1)->click();
            // The change is in the table while the dialog is still open. Cancelling therefore has
            // to put the old values back, not merely drop the new ones.
            EXPECT_EQ(a.alarms.entry[0].minute, 4);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(d, &key);
            } else {
                d->close();
            }
        });
        result = a.service.RunModal(*a.owner.window, 109, 0);
        EXPECT_EQ(result, 0);
        // Compares the whole table byte by byte, so that every field changed above, and any other
        // alarm, must be as it was.
        EXPECT_EQ(ToBytes(a.alarms), ToBytes(before));
    }
}

}  // namespace
}  // namespace sorika::qt
