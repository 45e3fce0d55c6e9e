// The date tooltip's text: the full date, the weekday and the time of the
// latest paint, "%d年%d月%d日 %s曜日 %d時%d分".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/services.h"

namespace sorika {

struct Clock;

// Sized for UTF-8 (three bytes a kanji) and for any field values, so no text
// is ever cut: the longest real date, "2000年12月31日 日曜日 23時59分", takes
// 38 bytes and the NUL; five numbers of eleven characters each still fit.
constexpr std::size_t kDateTipTextBytes = 96;

struct DateTipText {
    std::array<char, kDateTipTextBytes> bytes{};
    std::string_view view() const { return bytes.data(); }
};

// The text before the first paint.
constexpr std::string_view kDateTipPlaceholder = "xxxx年xx月xx日 Ｘ曜日 xx時xx分";

// Weekday names by the local time's day of the week, 0 being Sunday.
constexpr std::array<std::string_view, 7> kWeekdayNames{"日", "月", "火", "水", "木", "金", "土"};

// The placeholder text.
DateTipText InitialDateTipText();

// Writes the tip's text for `time`: every number in decimal without leading
// zeros, the hour 0 to 23.  A day of the week outside 0 to 6 (never given
// by a clock) is taken modulo 7 rather than read past the table.
void FormatDateTip(DateTipText& text, const LocalTime& time);

// Creates the tip over the clock window with the placeholder text; first in
// the creation message.  A clock without a tip runs on without one.
void CreateDateTip(Clock& clock, ClockWindow& window);
// Rewrites the text for the local time a paint read and hands it to the
// tip; the last step of every paint.
void RefreshDateTip(Clock& clock, const LocalTime& time);

}  // namespace sorika
