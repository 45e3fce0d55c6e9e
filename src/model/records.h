// The fixed-layout records of the clock: the dial design, the alarms and the
// whole persisted state.  They are stored in the settings key and in design
// files, so every size and offset here is an external format and is asserted
// below; the stored numbers are little-endian on every machine (ToBytes,
// FromBytes).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sorika {

// 0x00BBGGRR: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF MakeColorRef(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

// One byte each; values outside the named ones are kept as they are and draw
// nothing (the enums have a fixed underlying type, so every byte is valid).
enum class HandShape : std::uint8_t { Square = 0, Triangle = 1, ThinLine = 2 };
enum class TickStyle : std::uint8_t { None = 0, Type1 = 1, Type2 = 2 };
enum class Pattern : std::uint8_t {
    Bitmap = 0,
    MonoColor = 1,
    Target1 = 2,
    Target2 = 3,
    Amsterdam = 4,
    Normandie = 5,
    Check1 = 6,
    Check2 = 7,
    Check3 = 8,
    Pentagon = 9,
    David = 10,
    Mondrian = 11,
    YinYang = 12,
};
constexpr int kPatternCount = 13;

struct DesignRecord {
    COLORREF colour[4];  // pattern colours 1 to 4
    COLORREF handColour;
    COLORREF tickColour;
    COLORREF frameColour;        // the area outside the round dial
    std::uint8_t handThickness;  // the dialog's slider sets 1 to 40
    HandShape handShape;
    TickStyle tickStyle;
    Pattern pattern;
    std::uint8_t frameColourOn;  // 1: frame colour outside the dial, pattern clipped to it
    std::uint8_t reserved[3];    // never read or set; carried unchanged
};

struct AlarmEntry {
    std::uint8_t hour;     // 0 to 23
    std::uint8_t minute;   // 0 to 59
    std::uint8_t repeat;   // 0 once, 1 every day
    std::uint8_t enabled;  // non-zero: on
};

constexpr int kAlarmCount = 6;
struct AlarmTable {
    AlarmEntry entry[kAlarmCount];
};

constexpr std::size_t kPathBytes = 260;
constexpr int kCustomColourCount = 16;

struct ClockSettings {
    std::int32_t OldX, OldY;     // the alternate place of cursor dodging
    std::int32_t NowX, NowY;     // the window's top-left corner at start
    std::int32_t width, height;  // outer size at start, sizing frame included
    std::int32_t FrameFlag;      // non-zero: rectangular window with its sizing frame
    std::int32_t TopMostFlag;    // non-zero: always on top
    std::int32_t YokeFlag;       // non-zero: cursor dodging on
    COLORREF CustColors[kCustomColourCount];
    DesignRecord Design;
    AlarmTable Alarm;
    char BmpFile[kPathBytes];  // NUL-terminated path bytes; empty when none
};

static_assert(sizeof(DesignRecord) == 36);
static_assert(offsetof(DesignRecord, colour) == 0);
static_assert(offsetof(DesignRecord, handColour) == 16);
static_assert(offsetof(DesignRecord, tickColour) == 20);
static_assert(offsetof(DesignRecord, frameColour) == 24);
static_assert(offsetof(DesignRecord, handThickness) == 28);
static_assert(offsetof(DesignRecord, handShape) == 29);
static_assert(offsetof(DesignRecord, tickStyle) == 30);
static_assert(offsetof(DesignRecord, pattern) == 31);
static_assert(offsetof(DesignRecord, frameColourOn) == 32);
static_assert(offsetof(DesignRecord, reserved) == 33);

static_assert(sizeof(AlarmEntry) == 4);
static_assert(offsetof(AlarmEntry, hour) == 0);
static_assert(offsetof(AlarmEntry, minute) == 1);
static_assert(offsetof(AlarmEntry, repeat) == 2);
static_assert(offsetof(AlarmEntry, enabled) == 3);
static_assert(sizeof(AlarmTable) == 24);

static_assert(offsetof(ClockSettings, OldX) == 0);
static_assert(offsetof(ClockSettings, OldY) == 4);
static_assert(offsetof(ClockSettings, NowX) == 8);
static_assert(offsetof(ClockSettings, NowY) == 12);
static_assert(offsetof(ClockSettings, width) == 16);
static_assert(offsetof(ClockSettings, height) == 20);
static_assert(offsetof(ClockSettings, FrameFlag) == 24);
static_assert(offsetof(ClockSettings, TopMostFlag) == 28);
static_assert(offsetof(ClockSettings, YokeFlag) == 32);
static_assert(offsetof(ClockSettings, CustColors) == 36);
static_assert(offsetof(ClockSettings, Design) == 100);
static_assert(offsetof(ClockSettings, Alarm) == 136);
static_assert(offsetof(ClockSettings, BmpFile) == 160);
static_assert(sizeof(ClockSettings) == 420);

// The stored bytes of a record: its fields at the offsets asserted above,
// every number little-endian whatever the machine's byte order, so a
// settings file, a design file and the tests' byte images are the same on
// every machine.  This is the one place where records become bytes and bytes
// records: nothing else copies a record's memory to or from storage.
template <typename Record>
using RecordBytes = std::array<std::uint8_t, sizeof(Record)>;

RecordBytes<DesignRecord> ToBytes(const DesignRecord& record);
RecordBytes<AlarmTable> ToBytes(const AlarmTable& record);
RecordBytes<ClockSettings> ToBytes(const ClockSettings& record);
void FromBytes(DesignRecord& record, const RecordBytes<DesignRecord>& bytes);
void FromBytes(AlarmTable& record, const RecordBytes<AlarmTable>& bytes);
void FromBytes(ClockSettings& record, const RecordBytes<ClockSettings>& bytes);

// Stored bytes that may be fewer than the record's: they replace its leading
// bytes (a number cut short keeps its other bytes as they were), the rest of
// the record stays; bytes past the record's size are ignored.
template <typename Record>
void FromLeadingBytes(Record& record, const std::uint8_t* data, std::size_t size) {
    RecordBytes<Record> bytes = ToBytes(record);
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    FromBytes(record, bytes);
}

// Byte copies in memory: the dialogs keep one while they are open and put it
// back on Cancel.
inline void CopyRecord(DesignRecord& to, const DesignRecord& from) {
    std::memcpy(&to, &from, sizeof(DesignRecord));
}
inline void CopyRecord(AlarmTable& to, const AlarmTable& from) {
    std::memcpy(&to, &from, sizeof(AlarmTable));
}

}  // namespace sorika
