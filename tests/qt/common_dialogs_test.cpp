// The design dialog's place, and the colour chooser, the file dialogs and a
// message box on Qt (offscreen), each run modally over an open dialog and
// answered as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/qt_common_dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "qt_test_support.h"
#include "res/dialog_template.h"

namespace sorika::qt {
namespace {

// Returns the first visible top-level widget of type W, or null. Hidden ones must be passed over:
// OverAClock holds a QtDialog that is built but not shown, beside the one a test runs.
template <typename W>
W* Visible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = dynamic_cast<W*>(w); x && x->isVisible()) return x;
    return nullptr;
}

// A clock window at (100, 100), 48 x 48 with a frame of 4, and a design
// dialog built over it (not opened).
struct OverAClock {
    // The window is handed the handler and the metrics, so both are declared before it. The dialog
    // comes last and is thus destroyed before its service and its owner.
    NoHandler handler;
    QtSystemMetrics metrics;
    std::unique_ptr<QtClockWindow> window;
    QtDialogService service;
    std::unique_ptr<QtDialog> dialog;
    OverAClock() {
        WindowCreation creation;
        creation.outer = {100, 100, 148, 148};
        window = std::make_unique<QtClockWindow>(handler, metrics, creation);
        window->show();
        service.RegisterProcedure(kDesignTemplate, [](DialogHost& d, const DialogMessage& m) {
            const auto* c = std::get_if<dlg::Command>(&m);
            if (c && c->id == kIdCancel) d.EndDialog(0);
            return c != nullptr;
        });
        dialog.reset(service.Create(window.get(), kDesignTemplate));
    }
};

// Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
// height: 32 * 7 / 4 = 56 and 64 * 13 / 8 = 104.
TEST(QtDesignDialog, PlacedAtItsDialogUnitsFromTheOwnersClientArea) {
    OverAClock s;
    QPoint at;
    Soon([&] {
        QtDialog* d = Visible<QtDialog>();
        ASSERT_TRUE(d);
        at = d->geometry().topLeft();
        d->close();  // the close box: Cancel
    });
    EXPECT_EQ(s.service.RunModal(*s.window, kDesignTemplate, 0), 0);
    // The client starts at (104, 104); (32, 64) dialog units at 7 x 13.
    EXPECT_EQ(at, QPoint(104 + 56, 104 + 104));
}

TEST(QtDesignDialog, SwatchesAreDrawnWithTheFocusAndTheHeldDownState) {
    OverAClock s;
    std::vector<std::uint32_t> states;
    // Registered before RunModal, in place of the fixture's procedure, so this one receives the
    // dialog's messages.
    s.service.RegisterProcedure(kDesignTemplate, [&](DialogHost& d, const DialogMessage& m) {
        if (const auto* draw = std::get_if<dlg::DrawItem>(&m)) {
            if (draw->id == 1002) states.push_back(draw->state);
            draw->canvas->FillRectangle(0, 0, draw->width, draw->height,
                                        (draw->state & kItemFocus) ? 0 : 0xFFFFFF);
            return true;
        }
        const auto* c = std::get_if<dlg::Command>(&m);
        if (c && c->id == kIdCancel) d.EndDialog(0);
        return std::holds_alternative<dlg::Init>(m);  // the focus to the first tab stop
    });
    Soon([&] {
        QtDialog* d = Visible<QtDialog>();
        ASSERT_TRUE(d);
        // A widget reports the focus only while its window is the active one.
        QApplication::setActiveWindow(d);
        auto* swatch = qobject_cast<QAbstractButton*>(d->Control(1002));
        ASSERT_TRUE(swatch);
        EXPECT_TRUE(swatch->hasFocus());
        // grab paints the button at once, which sends a DrawItem with the state of that moment.
        swatch->grab();
        swatch->setDown(true);
        swatch->grab();
        swatch->setDown(false);
        d->close();
    });
    s.service.RunModal(*s.window, kDesignTemplate, 0);
    ASSERT_GE(states.size(), 2u);
    // Showing the dialog may have painted the swatch already, so the last two states are compared,
    // one for each grab.
    EXPECT_EQ(states[states.size() - 2], kItemFocus);
    EXPECT_EQ(states.back(), kItemFocus | kItemSelected);
}

TEST(QtDesignDialog, NoProcedureNoDialog) {
    OverAClock s;
    // Nobody would answer its Cancel: it is not made.
    EXPECT_EQ(s.service.RunModal(*s.window, kAlarmTemplate, 0), -1);
    EXPECT_FALSE(s.service.OpenModeless(*s.window, kNotificationTemplate, 0));
}

TEST(QtColourChooser, StartsAtTheColourAndKeepsTheCustomColours) {
    OverAClock s;
    QtColourChooser chooser;
    COLORREF custom[kCustomColourCount] = {};
    custom[2] = MakeColorRef(1, 2, 3);
    QColor shownCustom, shownCurrent;
    QWindow* owner = nullptr;
    Soon([&] {
        auto* c = Visible<QColorDialog>();
        ASSERT_TRUE(c);
        // A window of the dialog's, not its child widget.
        EXPECT_EQ(c->parentWidget(), nullptr);
        owner = c->windowHandle()->transientParent();
        shownCurrent = c->currentColor();
        shownCustom = QColorDialog::customColor(2);
        QColorDialog::setCustomColor(7, QColor(9, 8, 7));
        c->setCurrentColor(QColor(0x12, 0x34, 0x56));
        c->accept();
    });
    const auto chosen = chooser.ChooseColour(*s.dialog, MakeColorRef(0xAA, 0xBB, 0xCC), custom);
    EXPECT_EQ(owner, s.dialog->windowHandle());
    EXPECT_EQ(shownCurrent, QColor(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(shownCustom, QColor(1, 2, 3));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, MakeColorRef(0x12, 0x34, 0x56));
    EXPECT_EQ(custom[7], MakeColorRef(9, 8, 7));

    // Cancelled: no colour, but the custom colours changed meanwhile stay.
    Soon([&] {
        QColorDialog::setCustomColor(8, QColor(5, 5, 5));
        Visible<QColorDialog>()->reject();
    });
    EXPECT_FALSE(chooser.ChooseColour(*s.dialog, 0, custom));
    EXPECT_EQ(custom[8], MakeColorRef(5, 5, 5));
    EXPECT_EQ(custom[2], MakeColorRef(1, 2, 3));
}

// A box over a dialog (the failed design file save) belongs to the dialog
// and shows the icon, the title and the text it is given.
TEST(QtMessageBoxes, ABoxOverADialogBelongsToItWithItsIcon) {
    OverAClock s;
    const std::string text =
        "デザインファイルを保存できませんでした。\n\n/tmp/a.srk\nNo space left on device";
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, shown;
    Soon([&] {
        auto* box = Visible<QMessageBox>();
        ASSERT_TRUE(box);
        parent = box->parentWidget();
        icon = box->icon();
        title = box->windowTitle();
        shown = box->text();
        box->accept();
    });
    QtMessageBoxes().Show(*s.dialog, text, "SORIKA", MessageIcon::Warning);
    EXPECT_EQ(parent, s.dialog.get());
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(title, QStringLiteral("SORIKA"));
    EXPECT_EQ(shown, QString::fromStdString(text));
}

// The chooser and the file dialogs are modal to the dialog that opened them
// alone: it is disabled meanwhile, and a click on it gives them the focus
// back; a notification box (the clock's, a sibling of that dialog) opened
// meanwhile takes the focus and is acknowledged with a click.
TEST(QtCommonDialogs, ModalToTheirDialogAloneNotificationBoxesStayUsable) {
    const std::function<void(OverAClock&)> runs[] = {
        [](OverAClock& s) {
            COLORREF custom[kCustomColourCount] = {};
            QtColourChooser().ChooseColour(*s.dialog, 0, custom);
        },
        [](OverAClock& s) {
            QtFileDialogs().ChooseFile(*s.dialog, {FileDialogKind::Open, "*.srk", "srk"});
        },
    };
    for (const auto& run : runs) {
        OverAClock s;
        int acknowledged = 0;
        s.service.RegisterProcedure(kNotificationTemplate, [&](DialogHost& d, const DialogMessage& m) {
            const auto* c = std::get_if<dlg::Command>(&m);
            if (c && c->id == kIdOk) {
                ++acknowledged;
                d.EndDialog(1);
            }
            return c != nullptr;
        });
        s.dialog->show();
        bool dialogEnabled = true, modal = true, boxActive = false, focusBack = false;
        Soon([&] {
            QDialog* chooser = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((qobject_cast<QColorDialog*>(w) || qobject_cast<QFileDialog*>(w)) && w->isVisible())
                    chooser = qobject_cast<QDialog*>(w);
            ASSERT_TRUE(chooser);
            dialogEnabled = s.dialog->isEnabled();
            modal = chooser->isModal() || QGuiApplication::modalWindow() != nullptr;
            ASSERT_TRUE(s.service.OpenModeless(*s.window, kNotificationTemplate, 0));
            QtDialog* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<QtDialog*>(w); d && d != s.dialog.get() && d->isVisible()) box = d;
            ASSERT_TRUE(box);
            boxActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == box; });
            // Clicks as the window system delivers them (where a modal
            // window would block them).
            QWidget* ok = box->Control(kIdOk);
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
            // A click on the disabled dialog: the focus is the chooser's.
            QTest::mouseClick(s.dialog->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
            focusBack = QTest::qWaitFor([&] { return QApplication::activeWindow() == chooser; });
            chooser->reject();
        });
        run(s);
        EXPECT_FALSE(dialogEnabled);
        EXPECT_FALSE(modal);
        EXPECT_TRUE(boxActive);
        EXPECT_EQ(acknowledged, 1);
        EXPECT_TRUE(focusBack);
        EXPECT_TRUE(s.dialog->isEnabled());
        // The chooser's focus went back to the dialog.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == s.dialog.get(); }));
    }
}

// With Qt's translations for the clock's language installed, the colour
// chooser and the file dialogs speak Japanese: their titles and buttons.
TEST(QtCommonDialogs, SpeakTheClocksLanguage) {
    OverAClock s;
    std::unique_ptr<QTranslator> translator(
        InstallToolkitTranslations(QLocale(QLocale::Japanese, QLocale::Japan)));
    ASSERT_TRUE(translator) << "no qtbase translation for Japanese in "
                            << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    QStringList seen;
    const auto look = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible() || dynamic_cast<QtDialog*>(d)) continue;
            seen << d->windowTitle();
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (b->isVisible() && !b->text().isEmpty()) seen << b->text();
            d->reject();
        }
    };
    const std::function<void()> runs[] = {
        [&] {
            COLORREF custom[kCustomColourCount] = {};
            QtColourChooser().ChooseColour(*s.dialog, 0, custom);
        },
        [&] {
            QtFileDialogs().ChooseFile(*s.dialog, {FileDialogKind::Save, "*.srk", "srk"});
        },
        [&] {
            QtFileDialogs().ChooseFile(*s.dialog, {FileDialogKind::Open, "*.srk", "srk"});
        },
    };
    for (const auto& run : runs) {
        Soon(look);
        run();
    }
    // Titles and buttons: "Select Color", "Cancel", "Save As", "&Save", "&Open".
    for (const char* text : {"色を選択", "キャンセル", "名前を付けて保存", "保存(&S)", "開く(&O)"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(text)))
            << text << " in " << seen.join(u'|').toStdString();
}

TEST(QtFileDialogs, SaveAddsTheSuffixOpenWantsAnExistingFile) {
    OverAClock s;
    QtFileDialogs files;
    QTemporaryDir dir;
    const QString folder = dir.path();
    QStringList filters;
    // Starts as the opposite of what is expected, so the check fails if the callback never reaches
    // the dialog.
    bool confirms = true;
    Soon([&] {
        auto* f = Visible<QFileDialog>();
        ASSERT_TRUE(f);
        filters = f->nameFilters();
        confirms = !f->testOption(QFileDialog::DontConfirmOverwrite);
        f->setDirectory(folder);
        // The user types a name without an extension and presses Enter.
        auto* name = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("mine"));
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(f, "accept");
    });
    const auto saved = files.ChooseFile(*s.dialog, {FileDialogKind::Save, "*.srk", "srk"});
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.srk")});
    EXPECT_FALSE(confirms);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (folder + QStringLiteral("/mine.srk")).toStdString());

    // Open: a name that does not exist is not accepted; cancelled, none.
    Soon([&] {
        auto* f = Visible<QFileDialog>();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(f->acceptMode(), QFileDialog::AcceptOpen);
        f->reject();
    });
    EXPECT_FALSE(files.ChooseFile(*s.dialog, {FileDialogKind::Open, "*.srk", "srk"}));
}

// The folder each file dialog starts in: the user's home (never the
// working folder) until a file is chosen, then that file's folder, chosen in
// either dialog; a cancelled dialog changes nothing, and the next run (a
// new backend) starts at home again.
TEST(QtFileDialogs, StartInTheFolderOfTheFileLastChosenElseAtHome) {
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    for (const char* sub : {"home", "work", "a", "b"})
        ASSERT_TRUE(QDir(root).mkdir(QString::fromLatin1(sub)));
    {
        QFile existing(root + QStringLiteral("/b/old.srk"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    // The home and the working folder as they were, back at the end.
    struct Restore {
        QByteArray home = qgetenv("HOME");
        QString working = QDir::currentPath();
        ~Restore() {
            QDir::setCurrent(working);
            qputenv("HOME", home);
        }
    } restore;
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    ASSERT_TRUE(QDir::setCurrent(root + QStringLiteral("/work")));

    struct Step {
        FileDialogKind kind;
        const char* startsIn;  // under root
        const char* chooses;   // a file under root, or null to cancel
    };
    const std::vector<Step> steps = {
        {FileDialogKind::Open, "home", nullptr},  {FileDialogKind::Save, "home", "a/new.srk"},
        {FileDialogKind::Open, "a", "b/old.srk"}, {FileDialogKind::Save, "b", nullptr},
        {FileDialogKind::Open, "b", nullptr},
    };
    OverAClock s;
    const auto run = [&](QtFileDialogs& files, const Step& step) {
        QString startedIn;
        Soon([&] {
            auto* f = Visible<QFileDialog>();
            ASSERT_TRUE(f);
            startedIn = QFileInfo(f->directory().absolutePath()).canonicalFilePath();
            if (step.chooses == nullptr) return f->reject();
            const QFileInfo file(root + QLatin1Char('/') + QString::fromLatin1(step.chooses));
            f->setDirectory(file.absolutePath());
            f->selectFile(file.fileName());
            QMetaObject::invokeMethod(f, "accept");
        });
        const auto chosen = files.ChooseFile(*s.dialog, {step.kind, "*.srk", "srk"});
        EXPECT_EQ(startedIn.toStdString(),
                  (root + QLatin1Char('/') + QString::fromLatin1(step.startsIn)).toStdString());
        EXPECT_EQ(chosen.has_value(), step.chooses != nullptr);
    };
    QtFileDialogs files;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        run(files, steps[i]);
    }
    QtFileDialogs nextRun;
    run(nextRun, {FileDialogKind::Open, "home", nullptr});
}

}  // namespace
}  // namespace sorika::qt
