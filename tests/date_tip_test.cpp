// The date tip's text: numbers without leading zeros, the weekday by index,
// UTF-8 bytes exactly as shown.
#include "app/date_tip.h"

#include <gtest/gtest.h>

namespace sorika {
namespace {

LocalTime At(int year, int month, int day, int weekday, int hour, int minute) {
    LocalTime t;
    t.year = std::uint16_t(year);
    t.month = std::uint16_t(month);
    t.day = std::uint16_t(day);
    t.dayOfWeek = std::uint16_t(weekday);
    t.hour = std::uint16_t(hour);
    t.minute = std::uint16_t(minute);
    t.second = 59;
    return t;
}

std::string Tip(const LocalTime& t) {
    DateTipText text = InitialDateTipText();
    FormatDateTip(text, t);
    return std::string(text.view());
}

TEST(DateTip, FormatsDatesWithoutLeadingZeros) {
    struct Case {
        const char* name;
        LocalTime time;
        std::string_view text;
    };
    const Case cases[] = {
        {"monday morning", At(2000, 4, 3, 1, 9, 5), "2000年4月3日 月曜日 9時5分"},
        {"the longest", At(2000, 12, 31, 0, 23, 59), "2000年12月31日 日曜日 23時59分"},
        {"midnight", At(2024, 1, 6, 6, 0, 0), "2024年1月6日 土曜日 0時0分"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tip(c.time), c.text);
    }
    // 38 bytes in UTF-8 for the longest form; the buffer holds it whole.
    EXPECT_EQ(std::string_view("2000年12月31日 日曜日 23時59分").size(), 38u);
}

TEST(DateTip, WeekdayTableRunsFromSunday) {
    const char* expected[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(kWeekdayNames[std::size_t(d)], expected[d]);
        EXPECT_EQ(Tip(At(2000, 1, 1, d, 1, 1)), std::string("2000年1月1日 ") + expected[d] + "曜日 1時1分");
    }
}

TEST(DateTip, PlaceholderBeforeTheFirstPaint) {
    EXPECT_EQ(InitialDateTipText().view(), "xxxx年xx月xx日 Ｘ曜日 xx時xx分");
}

TEST(DateTip, ExtremeFieldsAreNeitherCutNorReadPastTheTable) {
    // Values no clock gives; the text stays whole and the weekday valid.
    EXPECT_EQ(Tip(At(65535, 65535, 65535, 65535, 65535, 65535)),
              "65535年65535月65535日 月曜日 65535時65535分");
}

}  // namespace
}  // namespace sorika

// The tip over a running clock: created with the placeholder in the creation
// message, rewritten at every paint.
#include "fake_platform.h"

namespace sorika {
namespace {

TEST(DateTip, CreatedWithThePlaceholderAndRefreshedByEveryPaint) {
    testing::RunningClock c;
    const auto& tips = c.fake.dateTips;
    ASSERT_TRUE(tips.created);
    EXPECT_EQ(tips.tool, &c.window());
    ASSERT_GE(tips.texts.size(), 2u);
    EXPECT_EQ(tips.texts[0], kDateTipPlaceholder);
    // The first size message painted: 2026-12-20 09:30, a Sunday in the fake.
    EXPECT_EQ(tips.texts[1], "2026年12月20日 日曜日 9時30分");

    c.fake.time.now = {2000, 4, 1, 3, 9, 5, 2, 0};
    c.Send(msg::Timer{kClockTimerId});  // second 2: paints
    EXPECT_EQ(tips.texts.back(), "2000年4月3日 月曜日 9時5分");
    c.fake.time.now = {2000, 12, 0, 31, 23, 59, 30, 0};
    const std::size_t before = tips.texts.size();
    c.Send(msg::Timer{kClockTimerId});  // second 30: no paint, no new text
    EXPECT_EQ(tips.texts.size(), before);
    c.Send(msg::Paint{});
    EXPECT_EQ(tips.texts.back(), "2000年12月31日 日曜日 23時59分");
    EXPECT_EQ(c.clock.dateTipText.view(), tips.texts.back());
}

}  // namespace
}  // namespace sorika
