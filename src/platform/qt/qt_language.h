// The clock's language on a Linux desktop, and its English texts.
//
// The clock speaks Japanese or English.  The language is the first of the
// user's languages the clock has, walked as the C library and Qt walk them:
// the list in LANGUAGE, then the locale named by LC_ALL, LC_MESSAGES or
// LANG (the first that is set).  A user whose languages are all others gets
// English; the C and POSIX locales, and an environment naming none, get
// Japanese, the clock's own language.  As in the C library, LANGUAGE counts
// only outside the C locale.
//
// The core's texts stay Japanese; the backend shows each in the clock's
// language through ClockText, one table keyed by the Japanese text.  The
// texts the core formats come with what they were made from: the alarm
// notification's with its format and values (ClockFormatted), the date
// tip's with its time (DateTipText).
#pragma once

#include <QLocale>
#include <QString>

#include <span>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace sorika::qt {

// The variables the language is read from, as the environment has them
// (empty when unset).
struct LanguageEnvironment {
    std::string language;    // LANGUAGE
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// This process's environment.
LanguageEnvironment ProcessLanguageEnvironment();

// The clock's language for `environment`: Japanese (ja_JP) or English in the
// English locale that matched (en_GB, en_US, or plain en).
QLocale ChooseClockLanguage(const LanguageEnvironment& environment);

// Whether `language` is English, in which the clock's texts are shown in
// English.
bool IsEnglish(const QLocale& language);

// The clock's text in the language of QLocale() (which the program sets to
// the clock's language): for English, the English text of the Japanese one
// when it has one; otherwise the text as it is.  A text of several lines
// goes line by line (the failed save's sentence, then the file's name and
// the system's reason as they are).
QString ClockText(std::string_view japanese);

// A text the core formatted from the printf format `format` with `values`
// (`japanese`), in the clock's language: for English, formatted from the
// format's English text when it has one.
QString ClockFormatted(std::string_view japanese, std::string_view format, std::span<const unsigned> values);

// The date tip's text for `time` of which the core made `japanese`: in
// English the locale's long date and short time.
QString DateTipText(std::string_view japanese, const LocalTime& time);

}  // namespace sorika::qt
