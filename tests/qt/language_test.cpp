// The clock's language from the environment, and its texts in English: the
// menu, the dialogs, the boxes, the notification and the date tip, every
// text whole in its control.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/date_tip.h"
#include "app/menu.h"
#include "dialogs/about_box.h"
#include "dialogs/alarm_dialog.h"
#include "dialogs/alarm_notification.h"
#include "dialogs/design_dialog.h"
#include "files/picture_store.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_language.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window.h"
#include "qt_test_support.h"

namespace sorika::qt {
namespace {

// A row fills LanguageEnvironment in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, with an empty
// string for a variable that is not set. The rows fix the precedence: LC_ALL, then LC_MESSAGES,
// then LANG give the locale, and LANGUAGE goes before it unless that locale is C or POSIX.
TEST(ClockLanguage, TheFirstOfTheUsersLanguagesTheClockHas) {
    struct Case {
        const char* what;
        LanguageEnvironment environment;
        const char* chosen;  // QLocale::name()
    };
    // The fallbacks differ. With nothing set, or in the C locale, the choice is ja_JP, but a user
    // whose languages the clock lacks gets en_US. In "fr:de:en_GB:ja" the entries fr and de are
    // passed over and en_GB wins, though ja is there too. C inside LANGUAGE is one more entry to
    // pass over, while C as the locale switches LANGUAGE off.
    const Case cases[] = {
        {"nothing set", {}, "ja_JP"},
        {"C", {"", "", "", "C"}, "ja_JP"},
        {"C.UTF-8", {"", "", "", "C.UTF-8"}, "ja_JP"},
        {"POSIX in LC_ALL", {"", "POSIX", "", "en_US.UTF-8"}, "ja_JP"},
        {"LANGUAGE does not count in the C locale", {"en", "C.UTF-8", "", ""}, "ja_JP"},
        {"English", {"", "", "", "en_US.UTF-8"}, "en_US"},
        {"British English", {"", "", "", "en_GB.UTF-8"}, "en_GB"},
        {"Japanese", {"", "", "", "ja_JP.UTF-8"}, "ja_JP"},
        {"another language only: English", {"", "", "", "de_DE.UTF-8"}, "en_US"},
        {"LANGUAGE first", {"ja", "", "", "en_US.UTF-8"}, "ja_JP"},
        {"LANGUAGE's first the clock has", {"fr:de:en_GB:ja", "", "", "fr_FR.UTF-8"}, "en_GB"},
        {"LANGUAGE's list, then the locale", {"fr:de", "", "", "ja_JP.UTF-8"}, "ja_JP"},
        {"LC_ALL before LC_MESSAGES and LANG", {"", "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, "ja_JP"},
        {"LC_MESSAGES before LANG", {"", "", "en_GB.UTF-8", "ja_JP.UTF-8"}, "en_GB"},
        {"a modifier", {"", "", "", "en_IE.UTF-8@euro"}, "en_IE"},
        {"a bare language", {"", "", "", "en"}, "en_US"},
        {"C in LANGUAGE is passed over", {"C:ja", "", "", "de_DE.UTF-8"}, "ja_JP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole locale name is compared, so the territory counts: en_GB and en_IE keep theirs,
        // and a bare "en" has to come out as en_US.
        EXPECT_EQ(ChooseClockLanguage(c.environment).name().toStdString(), c.chosen);
    }
}

// While it lives, QLocale's default (which ClockText follows) is `language`.
class InLanguage {
public:
    // QLocale's default belongs to the whole process, so a test that changes it without this guard
    // would pass its language on to the tests that run after it.
    explicit InLanguage(const QLocale& language) { QLocale::setDefault(language); }
    // Goes back to the Japanese default that main sets, not to the one found at construction, so
    // guards do not nest. It also runs when an ASSERT leaves the test early, and it covers tests
    // that set further defaults of their own.
    ~InLanguage() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }
};

// Qt's own dialogs are English without a translation: none is installed.
TEST(ClockLanguage, EnglishInstallsNoToolkitTranslation) {
    App();
    EXPECT_EQ(InstallToolkitTranslations(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
}

// Whether `text` is `expected`, a space before AM or PM of any width.
::testing::AssertionResult ShortTimeIs(QString text, const char* expected) {
    // U+202F is the narrow no-break space. The string came in by value, so the caller's text is
    // untouched, and everything but this space must match exactly.
    text.replace(QChar(0x202f), QLatin1Char(' '));
    if (text == QLatin1String(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.toStdString();
}

// There is no InLanguage here: the test relies on the Japanese default from main, which the guards
// of other tests restore.
TEST(ClockLanguage, TextsInJapaneseStayAsTheyAre) {
    for (const char* text :
         {"デザインの設定(&D)...", "12時5分です。", "2000年4月3日 月曜日 9時5分", "SORIKA"})
        EXPECT_EQ(ClockText(text), QString::fromUtf8(text));
    // In Japanese the ready-made first argument is what comes back. The values agree with it here,
    // 12 and 5, as they do when the core formats the text.
    const unsigned values[] = {12, 5};
    EXPECT_EQ(ClockFormatted("12時5分です。", kNotificationFormat, values), QStringLiteral("12時5分です。"));
}

TEST(ClockLanguage, FormattedTextsInEnglish) {
    InLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    // The first argument is a marker: if the English text were not found, the marker would come
    // back and the comparison would show it.
    const auto alarm = [](unsigned hour, unsigned minute) {
        const unsigned values[] = {hour, minute};
        return ClockFormatted("(the Japanese text)", kNotificationFormat, values);
    };
    // The minute is padded to two digits and the hour is not, so 12 and 5 give "12:05" and 0 and 0
    // give "0:00".
    EXPECT_EQ(alarm(12, 5), QStringLiteral("It is 12:05."));
    EXPECT_EQ(alarm(0, 0), QStringLiteral("It is 0:00."));
    // Values beyond a real time of day are neither clamped nor wrapped.
    EXPECT_EQ(alarm(255, 255), QStringLiteral("It is 255:255."));
    // A format without an English text keeps the core's text.
    const unsigned one[] = {1};
    EXPECT_EQ(ClockFormatted("1つ", "%uつ", one), QStringLiteral("1つ"));
    // The failed save: its first line, then the file and the reason as they are.
    EXPECT_EQ(ClockText("デザインファイルを保存できませんでした。\n\n/tmp/a.srk\nPermission denied"),
              QStringLiteral("The design file could not be saved.\n\n/tmp/a.srk\nPermission denied"));
    EXPECT_EQ(
        ClockText(kPictureFallbackText),
        QStringLiteral("The picture could not be loaded, so the pattern is set back to \"Mono Color\"."));
}

TEST(ClockLanguage, MenuItemsInEnglishWithTheirOwnAccessKeys) {
    InLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto items = BuildContextMenu(ClockSettings{});
    const QStringList expected{
        "&Transparent frame", "Always on to&p",      "Dodge the &cursor", "&Adjust date and time...",
        "Ala&rm settings...", "&Design settings...", "A&bout SORIKA...",  "E&xit"};
    QStringList seen;
    // Holds the access keys met so far, in lower case, so that two items whose keys differ in case
    // alone still count as sharing one.
    std::set<QChar> keys;
    for (const MenuItem& item : items) {
        if (item.flags & kMenuSeparator) continue;
        const QString text = ClockText(item.text);
        seen << text;
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // indexOf gives -1 for an item without an access key. The test has to stop there, since
        // amp + 1 would then point at the first letter and pass it off as the key.
        ASSERT_GE(amp, 0) << text.toStdString();
        // insert().second is false when the key is already in the set. The eight expected items
        // use t, p, c, a, r, d, b and x.
        EXPECT_TRUE(keys.insert(text.at(amp + 1).toLower()).second) << "shared key in " << text.toStdString();
    }
    // Comparing whole lists checks the number and the order of the items as well as their wording.
    EXPECT_EQ(seen, expected);
}

TEST(ClockLanguage, TheMenuShowsItsEnglishItemsWhole) {
    InLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    Owner owner;
    QStringList seen;
    // TrackPopupMenu does not return while the menu is open, so the inspection is queued
    // beforehand and runs from the menu's own event loop.
    QTimer::singleShot(0, App().instance(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            seen << action->text();
            // The ampersand marks the access key and is not drawn, so it is taken out before the
            // width is measured.
            EXPECT_LE(menu->fontMetrics().horizontalAdvance(QString(action->text()).remove('&')),
                      menu->actionGeometry(action).width())
                << action->text().toStdString();
        }
        // Closing the menu ends the nested loop and lets TrackPopupMenu return below.
        menu->close();
    });
    const auto items = BuildContextMenu(ClockSettings{});
    QtPopupMenus().TrackPopupMenu(*owner.window, items, {120, 120});
    // Separators were skipped, so eight is the number of items with a text. It also proves that
    // the queued inspection ran, since otherwise the list would be empty.
    EXPECT_EQ(seen.size(), 8);
    EXPECT_TRUE(seen.contains(QStringLiteral("&Design settings...")));
    EXPECT_TRUE(seen.contains(QStringLiteral("E&xit")));
}

// Whether the text of `w` shows whole in it.
void ExpectTextFits(const QWidget* w) {
    QString text;
    // Stays 0 for a widget that is none of the kinds below, which then passes whatever its width.
    int needed = 0;
    const QFontMetrics metrics = w->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text = label->text();
        // A label treats an ampersand as an access key mark only when it has a buddy. Without one
        // the character is drawn, so it must be measured.
        needed = metrics.horizontalAdvance(label->buddy() ? QString(text).remove('&') : text);
    } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        text = box->title();
        needed = metrics.horizontalAdvance(text);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        text = button->text();
        // A push button is held to its text alone. For the other buttons, such as check boxes and
        // radio buttons, the size hint is used because the indicator and its gap take room beside
        // the text.
        needed = qobject_cast<const QPushButton*>(w) ? metrics.horizontalAdvance(QString(text).remove('&'))
                                                     : w->sizeHint().width();
    }
    SCOPED_TRACE(text.toStdString());
    EXPECT_LE(needed, w->width());
}

TEST(ClockLanguage, DialogsInEnglishShowEveryTextWholeAndNothingOverlaps) {
    InLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    Owner owner;
    QtDialogService service;
    struct Expected {
        int id;
        const char* caption;
        QStringList texts;  // some of the controls' texts
    };
    const Expected dialogs[] = {
        {104, "About SORIKA", {"Right-click the clock for its menu.", "OK"}},
        {106,
         "Design settings",
         {"Colours", "Colour &1", "&Hands", "Tick &marks", "Colour the &frame", "Frame colo&ur", "Hand shape",
          "Triangle", "Thin line", "Ticks", "None", "Pattern", "Hand thickness", "Save design...",
          "Load design...", "Cancel"}},
        {109, "SORIKA - Alarm settings", {"h", "min", "&Once", "&Every day", "Cancel"}},
        {110, "SORIKA", {"It is 00:00."}},
    };
    // Each dialog is built but never run, so the texts are those of its template. The unique_ptr
    // destroys it at the end of the round, while the owner window still lives.
    for (const Expected& e : dialogs) {
        SCOPED_TRACE(e.id);
        std::unique_ptr<QtDialog> d(service.Create(owner.window.get(), e.id));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(e.caption));
        QStringList texts;
        for (const QWidget* w : d->Controls()) {
            if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
            if (const auto* box = qobject_cast<const QGroupBox*>(w)) texts << box->title();
            if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
            ExpectTextFits(w);
            // A control's geometry is in the dialog's coordinates, so this catches one that
            // reaches past the dialog's edge even when its text fits the control.
            EXPECT_TRUE(d->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
        for (const QString& text : e.texts)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        if (e.id == 110) {
            // The notification's text as the box's procedure writes it.
            const unsigned values[] = {7, 5};
            // The Japanese text, the format and the values go in together, and the English default
            // makes the dialog show "It is 7:05." in place of the template's "It is 00:00.".
            d->SetItemFormatted(kNotificationTextId, "7時5分です。", kNotificationFormat, values);
            EXPECT_EQ(qobject_cast<QLabel*>(d->Control(kNotificationTextId))->text(),
                      QStringLiteral("It is 7:05."));
        }
        // Controls apart in the template's layout stay apart.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        std::unique_ptr<QtDialog> japanese(service.Create(owner.window.get(), e.id));
        // English must be back before the next round, or the next dialog would be created in
        // Japanese. The guard at the top acts only at the end of the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Both dialogs come from the same template, so index i means the same control in each
        // list.
        const auto& a = japanese->Controls();
        const auto& b = d->Controls();
        // Each pair is looked at once, with j above i. Pairs that already overlap in the Japanese
        // layout, such as a group box and the controls inside it, are left out.
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = i + 1; j < a.size(); ++j)
                if (!a[i]->geometry().intersects(a[j]->geometry())) {
                    EXPECT_FALSE(b[i]->geometry().intersects(b[j]->geometry()))
                        << b[i]->objectName().toStdString() << " and " << b[j]->objectName().toStdString();
                }
    }
}

TEST(ClockLanguage, BoxesAndTheTipInEnglish) {
    InLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    Owner owner;
    QStringList seen;
    // Runs inside the modal loop of Show, looks at the active box and accepts it, which lets Show
    // return and the next text take its turn.
    const auto look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen << box->text();
        // A message box can have other labels, for instance for its icon, so the text label is
        // recognised by what it says.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == box->text()) {
                // Measures the part before the first newline, the sentence itself. The file name
                // and the reason after it are not held to the width.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text().section('\n', 0, 0)),
                          label->width());
            }
        box->accept();
    };
    for (const char* text :
         {kPictureFallbackText.data(), "日付と時刻を調整するプログラムが見つかりません。",
          "デザインファイルを保存できませんでした。\n\n/home/me/a.srk\nNo space left on device",
          "起動時にエラーが発生しました。"}) {
        // Queued before Show, which blocks until the box is accepted.
        QTimer::singleShot(0, App().instance(), look);
        QtMessageBoxes().Show(owner.window.get(), text, "SORIKA", MessageIcon::Error);
    }
    EXPECT_EQ(seen,
              (QStringList{"The picture could not be loaded, so the pattern is set back to \"Mono Color\".",
                           "No program for setting the date and time was found.",
                           "The design file could not be saved.\n\n/home/me/a.srk\nNo space left on device",
                           "The clock could not start."}));

    // The date tip: the locale's long date and short time, from the time the
    // core formatted its text for.  (Qt's English short time puts a space,
    // narrow in newer locale data, before AM and PM.)
    QtDateTips tips;
    ASSERT_TRUE(tips.CreateTip(*owner.window, kDateTipPlaceholder));
    // The Japanese placeholder has an English text of its own, shown until the first update.
    EXPECT_EQ(owner.window->toolTip(), QStringLiteral("--"));
    struct Case {
        // The fields run year, month, day of the week with Sunday as 0, day, hour, minute, second,
        // millisecond. In the first row 0 is Sunday and 3 the day of the month.
        LocalTime time;
        const char* japanese;
        const char* english;
    };
    // Seconds are dropped, not rounded: 23:59:30 stays 11:59 PM. The last row has midnight, which
    // the English short time calls 12:00 AM.
    const Case cases[] = {
        {{2027, 1, 0, 3, 23, 59, 30, 0}, "2027年1月3日 日曜日 23時59分", "Sunday, January 3, 2027 11:59 PM"},
        {{2000, 4, 1, 3, 9, 5, 0, 0}, "2000年4月3日 月曜日 9時5分", "Monday, April 3, 2000 9:05 AM"},
        {{2024, 12, 2, 31, 0, 0, 59, 999},
         "2024年12月31日 火曜日 0時0分",
         "Tuesday, December 31, 2024 12:00 AM"},
    };
    for (const Case& c : cases) {
        tips.UpdateTipText(c.japanese, c.time);
        EXPECT_TRUE(ShortTimeIs(owner.window->toolTip(), c.english));
        EXPECT_TRUE(ShortTimeIs(owner.window->accessibleName(), c.english));
    }
    // British English: day before month.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    // The same time as in the first row, now in a locale with a 24-hour clock, so 11:59 PM becomes
    // 23:59. The string is compared directly because there is no AM or PM to put a space before.
    tips.UpdateTipText(cases[0].japanese, cases[0].time);
    EXPECT_EQ(owner.window->toolTip(), QStringLiteral("Sunday, 3 January 2027 23:59"));
}

}  // namespace
}  // namespace sorika::qt
