/*
 * Picks Japanese or English from the process's locale variables and turns the clock's Japanese
 * texts into what is shown. The Japanese text itself is the key of the English table, so a text
 * without an entry is shown in Japanese. The choice works only on the strings handed to it, while
 * the text functions ask Qt's default locale; the chosen locale therefore has to be made the
 * default before texts are requested.
 */
#include "platform/qt/qt_language.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace sorika::qt {
namespace {

// An unset variable and an empty one both come back as an empty string, so the choice below need
// not tell them apart.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The language part of a locale name: "en" of "en_GB.UTF-8@euro".
std::string_view LanguagePart(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

// The code set is cut off first, so "C.UTF-8" counts too, as does an empty name.
bool IsCLocale(std::string_view name) {
    const std::string_view language = LanguagePart(name);
    return name.empty() || language == "C" || language == "POSIX";
}

// The locale name without its code set and modifier: "en_GB" of
// "en_GB.UTF-8@euro".
QString WithoutCodeSet(std::string_view name) {
    const std::string_view bare = name.substr(0, name.find_first_of(".@"));
    return QString::fromUtf8(bare.data(), static_cast<qsizetype>(bare.size()));
}

// Every text the clock shows, by its Japanese text.
const std::unordered_map<std::string_view, std::string_view>& EnglishTexts() {
    // Keys must match the shown text byte for byte, including mnemonics such as "(&A)" and
    // half-width kana. The views point at string literals, so they stay valid as long as the
    // program runs.
    static const std::unordered_map<std::string_view, std::string_view> texts{
        // The menu.
        {"枠を透明化", "&Transparent frame"},
        {"常に手前に表示", "Always on to&p"},
        {"カーソルをよける", "Dodge the &cursor"},
        {"日付と時刻の調整(&A)...", "&Adjust date and time..."},
        {"アラームの設定(&R)...", "Ala&rm settings..."},
        {"デザインの設定(&D)...", "&Design settings..."},
        {"SORIKAについて(&Z)...", "A&bout SORIKA..."},
        {"終了(&X)", "E&xit"},
        // The message boxes.
        {"起動時にエラーが発生しました。", "The clock could not start."},
        {"日付と時刻を調整するプログラムが見つかりません。",
         "No program for setting the date and time was found."},
        {"ビットマップが読み込まれていないので、模様を「Mono Color」に設定し直します。",
         "The picture could not be loaded, so the pattern is set back to \"Mono Color\"."},
        {"デザインファイルを保存できませんでした。", "The design file could not be saved."},
        // The dialogs' captions.
        {"SORIKAについて", "About SORIKA"},
        {"デザインの設定", "Design settings"},
        {"SORIKA - アラームの設定", "SORIKA - Alarm settings"},
        // The about box.
        {"右クリックでメニューを開きます。", "Right-click the clock for its menu."},
        // The design dialog.
        {"色", "Colours"},
        {"カラー&1", "Colour &1"},
        {"カラー&2", "Colour &2"},
        {"カラー&3", "Colour &3"},
        {"カラー&4", "Colour &4"},
        {"針の色(&H)", "&Hands"},
        {"目盛りの色(&M)", "Tick &marks"},
        {"枠にも色(&F)", "Colour the &frame"},
        {"枠の色(&N)", "Frame colo&ur"},
        {"針の形", "Hand shape"},
        {"四角", "Square"},
        {"三角", "Triangle"},
        {"細線", "Thin line"},
        {"目盛り", "Ticks"},
        {"無し", "None"},
        {"模様", "Pattern"},
        {"針の太さ", "Hand thickness"},
        {"設定の保存", "Save design..."},
        {"設定の読み込み", "Load design..."},
        {"ｷｬﾝｾﾙ", "Cancel"},
        // The alarm dialog.
        {"時", "h"},
        {"分", "min"},
        {"一度だけ(&O)", "&Once"},
        {"毎日(&E)", "&Every day"},
        // The notification's and the date tip's texts before they are set.
        {"00時00分です。", "It is 00:00."},
        {"xxxx年xx月xx日 Ｘ曜日 xx時xx分", "--"},
    };
    return texts;
}

QString EnglishLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    const auto& texts = EnglishTexts();
    // The view borrows from `bytes`, which has to live until the lookup is done.
    if (const auto found =
            texts.find(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        found != texts.end())
        return QString::fromUtf8(found->second.data(), static_cast<qsizetype>(found->second.size()));
    return line;
}

}  // namespace

LanguageEnvironment ProcessLanguageEnvironment() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

QLocale ChooseClockLanguage(const LanguageEnvironment& environment) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    std::string_view locale = environment.lcAll;
    if (locale.empty()) locale = environment.lcMessages;
    if (locale.empty()) locale = environment.lang;
    // Checked before LANGUAGE is read: LANG=C with LANGUAGE=en still gives Japanese, as does an
    // environment with nothing set.
    if (IsCLocale(locale)) return japanese;
    std::vector<std::string_view> names;
    for (std::string_view rest = environment.language; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        names.push_back(rest.substr(0, colon));
        // Without the npos test, npos + 1 would wrap to 0 and the last name would repeat forever.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    // Last in the list, so LANGUAGE takes precedence over it.
    names.push_back(locale);
    // The first Japanese or English name wins and others are passed over: "de:en_GB" gives British
    // English.
    for (std::string_view name : names) {
        const std::string_view language = LanguagePart(name);
        if (language == "ja") return japanese;
        if (language == "en") return QLocale(WithoutCodeSet(name));
    }
    // No name matched, as with LANG=fr_FR alone.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

bool IsEnglish(const QLocale& language) { return language.language() == QLocale::English; }

QString ClockText(std::string_view japanese) {
    const QString text = QString::fromUtf8(japanese.data(), static_cast<qsizetype>(japanese.size()));
    if (!IsEnglish(QLocale())) return text;
    // Each line is looked up by itself, so a text of several lines needs one table entry per line;
    // blank lines are kept.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = EnglishLine(line);
    return lines.join(QLatin1Char('\n'));
}

QString ClockFormatted(std::string_view japanese, std::string_view format, std::span<const unsigned> values) {
    if (!IsEnglish(QLocale())) return ClockText(japanese);
    // The alarm notification's "%u時%u分です。": the time as a clock shows it.
    if (format == "%u時%u分です。" && values.size() == 2)
        return QStringLiteral("It is %1:%2.").arg(values[0]).arg(values[1], 2, 10, QLatin1Char('0'));
    return ClockText(japanese);
}

QString DateTipText(std::string_view japanese, const LocalTime& time) {
    if (!IsEnglish(QLocale())) return ClockText(japanese);
    // The territory kept from the locale name decides the order of the date and the 12 or 24 hour
    // time.
    const QLocale locale;
    return locale.toString(QDate(time.year, time.month, time.day), QLocale::LongFormat) + QLatin1Char(' ') +
           locale.toString(QTime(time.hour, time.minute), QLocale::ShortFormat);
}

}  // namespace sorika::qt
