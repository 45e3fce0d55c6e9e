// The records are external byte formats: a byte copy keeps every byte,
// reserved ones included, and the fields sit where the stored bytes put them.
#include "model/records.h"

#include <gtest/gtest.h>

namespace sorika {
namespace {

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
    EXPECT_EQ(ToBytes(design), bytes);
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
    alarms.entry[5] = {23, 59, 1, 2};
    AlarmTable copy{};
    CopyRecord(copy, alarms);
    EXPECT_EQ(ToBytes(copy), ToBytes(alarms));
    EXPECT_EQ(ToBytes(alarms)[20], 23);
    EXPECT_EQ(ToBytes(alarms)[23], 2);
}

}  // namespace
}  // namespace sorika
