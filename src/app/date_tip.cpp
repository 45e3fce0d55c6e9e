/*
 * Keeps the tooltip's text in clock.dateTipText and hands views of it to the platform's tip
 * service. CreateDateTip starts it with the placeholder; RefreshDateTip rewrites the same buffer
 * before passing it on.
 */
#include "app/date_tip.h"

#include <cstdio>

#include "app/clock.h"

namespace sorika {

DateTipText InitialDateTipText() {
    DateTipText text;
    // The bytes start as zeros and the copy leaves the last one alone, so view() finds its NUL.
    kDateTipPlaceholder.copy(text.bytes.data(), text.bytes.size() - 1);
    return text;
}

void FormatDateTip(DateTipText& text, const LocalTime& time) {
    const std::string_view weekday = kWeekdayNames[time.dayOfWeek % kWeekdayNames.size()];
    std::snprintf(text.bytes.data(), text.bytes.size(), "%d年%d月%d日 %.*s曜日 %d時%d分", int{time.year},
                  int{time.month}, int{time.day}, static_cast<int>(weekday.size()), weekday.data(),
                  int{time.hour}, int{time.minute});
}

void CreateDateTip(Clock& clock, ClockWindow& window) {
    clock.dateTipText = InitialDateTipText();
    clock.platform.dateTips->CreateTip(window, clock.dateTipText.view());
}

void RefreshDateTip(Clock& clock, const LocalTime& time) {
    FormatDateTip(clock.dateTipText, time);
    clock.platform.dateTips->UpdateTipText(clock.dateTipText.view(), time);
}

}  // namespace sorika
