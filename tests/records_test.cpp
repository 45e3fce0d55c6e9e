// The records are external byte formats: a byte copy keeps every byte,
// reserved ones included, and the fields sit where the stored bytes put them,
// their numbers little-endian on every machine.
#include "model/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sorika {
namespace {

// Each byte holds its offset plus one, so an expected number tells which offset it was read from:
// 0x1C1B1A19 puts frameColour at offsets 24 to 27, and 29 puts handThickness at 28. No value
// passes 36, so none wraps or repeats.
TEST(Records, DesignBytesLandInTheirFields) {
    RecordBytes<DesignRecord> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    DesignRecord design;
    FromBytes(design, bytes);
    EXPECT_EQ(design.colour[0], 0x04030201u);
    EXPECT_EQ(design.frameColour, 0x1C1B1A19u);
    EXPECT_EQ(design.handThickness, 29);
    EXPECT_EQ(static_cast<int>(design.handShape), 30);
    EXPECT_EQ(static_cast<int>(design.tickStyle), 31);
    EXPECT_EQ(static_cast<int>(design.pattern), 32);
    EXPECT_EQ(design.frameColourOn, 33);
    EXPECT_EQ(design.reserved[0], 34);
    EXPECT_EQ(design.reserved[2], 36);
    // Writing the record back also covers the bytes of fields that are not checked by name above.
    EXPECT_EQ(ToBytes(design), bytes);
}

TEST(Records, SettingsBytesLandInTheirFields) {
    RecordBytes<ClockSettings> bytes{};
    // Seven is odd, so the low byte of i * 7 + 3 does not repeat within 256 consecutive offsets,
    // and a field shifted by a few bytes gives a wrong number. At offset 136 the sum is 955, which
    // leaves 187, the value expected in entry[0].hour.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ClockSettings s;
    FromBytes(s, bytes);
    EXPECT_EQ(static_cast<std::uint32_t>(s.OldX), 0x18110A03u);
    EXPECT_EQ(s.YokeFlag, static_cast<std::int32_t>(0xF8F1EAE3u));  // bytes 32 to 35
    EXPECT_EQ(s.CustColors[0], 0x140D06FFu);
    EXPECT_EQ(s.CustColors[15], 0xB8B1AAA3u);  // bytes 96 to 99
    EXPECT_EQ(s.Design.colour[0], 0xD4CDC6BFu);
    EXPECT_EQ(s.Design.reserved[2], 180);
    EXPECT_EQ(s.Alarm.entry[0].hour, 187);
    EXPECT_EQ(s.Alarm.entry[5].enabled, 92);
    EXPECT_EQ(static_cast<std::uint8_t>(s.BmpFile[0]), 99);
    EXPECT_EQ(static_cast<std::uint8_t>(s.BmpFile[259]), 120);
    EXPECT_EQ(ToBytes(s), bytes);
}

TEST(Records, NumbersAreStoredLowByteFirst) {
    ClockSettings s{};
    s.NowX = -2;
    s.height = 0x12345678;
    s.CustColors[1] = MakeColorRef(0xAA, 0xBB, 0xCC);
    s.Design.handColour = 0x00010203;
    const RecordBytes<ClockSettings> bytes = ToBytes(s);
    // Returns the four stored bytes from an offset on, in stored order, so each expected list
    // reads lowest byte first.
    const auto at = [&bytes](std::size_t offset) {
        return std::vector<int>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 4);
    };
    EXPECT_EQ(at(offsetof(ClockSettings, NowX)), (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(at(offsetof(ClockSettings, height)), (std::vector<int>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(at(offsetof(ClockSettings, CustColors) + 4), (std::vector<int>{0xAA, 0xBB, 0xCC, 0}));
    EXPECT_EQ(at(offsetof(ClockSettings, Design) + 16), (std::vector<int>{3, 2, 1, 0}));
}

TEST(Records, LeadingBytesReplaceOnlyTheirPartOfTheRecord) {
    DesignRecord d{};
    d.colour[0] = 0x11223344;
    d.colour[1] = 0x55667788;
    d.pattern = Pattern::Check3;
    const std::uint8_t six[] = {1, 2, 3, 4, 5, 6};
    // Six bytes cover colour[0] and half of colour[1]: 0x55667788 is stored as 88 77 66 55,
    // becomes 05 06 66 55 and so reads as 0x55660605.
    FromLeadingBytes(d, six, sizeof six);
    EXPECT_EQ(d.colour[0], 0x04030201u);
    EXPECT_EQ(d.colour[1], 0x55660605u);  // its low two bytes replaced
    EXPECT_EQ(d.pattern, Pattern::Check3);

    std::vector<std::uint8_t> longer(2 * sizeof(DesignRecord), 9);
    // The second half differs from the first, so a copy taken from the wrong place would leave a 7
    // in the record.
    std::fill(longer.begin() + sizeof(DesignRecord), longer.end(), 7);
    FromLeadingBytes(d, longer.data(), longer.size());  // the bytes past the record are not read
    RecordBytes<DesignRecord> nines;
    nines.fill(9);
    EXPECT_EQ(ToBytes(d), nines);
}

TEST(Records, ByteCopiesCarryReservedBytesAndOddValues) {
    DesignRecord from{};
    from.pattern = static_cast<Pattern>(200);
    from.reserved[0] = 0xAB;
    from.reserved[1] = 0xCD;
    from.reserved[2] = 0xEF;
    DesignRecord to{};
    CopyRecord(to, from);
    EXPECT_EQ(ToBytes(to), ToBytes(from));

    AlarmTable alarms{};
    // The last entry fills bytes 20 to 23. Its enabled byte is 2, so a copy that reduced it to 0
    // or 1 would fail.
    alarms.entry[5] = {23, 59, 1, 2};
    AlarmTable copy{};
    CopyRecord(copy, alarms);
    EXPECT_EQ(ToBytes(copy), ToBytes(alarms));
    EXPECT_EQ(ToBytes(alarms)[20], 23);
    EXPECT_EQ(ToBytes(alarms)[23], 2);
}

}  // namespace
}  // namespace sorika
