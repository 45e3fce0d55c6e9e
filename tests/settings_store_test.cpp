// LoadSettings and SaveSettings over the key file: what each stored text
// loads as, what a save writes, and that every byte comes back.
#include "model/settings_store.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/posix/reg_file_key.h"
#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::Describe;
using testing::ReadText;
using testing::ScratchDir;
using testing::WriteText;

// Ends right after the key line, so value lines can be appended directly and belong to the clock's
// key.
constexpr const char* kHead = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\r\n";

// The expected record when nothing is stored. The clock is 48 wide and touches the right edge, so
// a screen of 1920 gives NowX 1872. Design comes from the same DefaultDesign the loader is
// expected to match, which is why its exact bytes are checked separately in the Defaults test.
ClockSettings Defaults(int screenWidth = 1920) {
    ClockSettings s;
    std::memset(&s, 0, sizeof s);
    s.NowX = screenWidth - 48;
    s.width = 48;
    s.height = 48;
    s.Design = DefaultDesign(ClassicWindowsEnvironment(screenWidth));
    return s;
}

ClockSettings Load(SettingsHive& hive, int screenWidth = 1920) {
    ClockSettings s;
    std::memset(&s, 0xCC, sizeof s);  // LoadSettings must set every byte
    LoadSettings(s, hive, ClassicWindowsEnvironment(screenWidth));
    return s;
}

// Gives the comma-separated form used after hex:, all on one line and without a comma at the end,
// so "\x01\x02" becomes 01,02.
std::string HexList(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ",";
        out += testing::Hex(&bytes[i], 1);
    }
    return out;
}

// Every one of the thirteen values, each different from its default.
const std::string kAllValues =
    "\"OldX\"=dword:fffffffb\r\n"
    "\"OldY\"=dword:00000007\r\n"
    "\"NowX\"=dword:00000064\r\n"
    "\"NowY\"=dword:000000c8\r\n"
    "\"width\"=dword:00000050\r\n"
    "\"height\"=dword:0000003c\r\n"
    "\"FrameFlag\"=dword:00000001\r\n"
    "\"TopMostFlag\"=dword:00000002\r\n"
    "\"YokeFlag\"=dword:00000001\r\n"
    "\"CustColors\"=hex:01,00,00,00,02,00,00,00,03,00,00,00,04,00,00,00,05,00,00,00,\\\r\n"
    "  06,00,00,00,07,00,00,00,08,00,00,00,09,00,00,00,0a,00,00,00,0b,00,00,00,0c,\\\r\n"
    "  00,00,00,0d,00,00,00,0e,00,00,00,0f,00,00,00,10,00,00,00\r\n"
    "\"Design\"=hex:11,11,11,00,22,22,22,00,33,33,33,00,44,44,44,00,55,55,55,00,66,66,\\\r\n"
    "  66,00,77,77,77,00,05,01,02,09,01,aa,bb,cc\r\n"
    "\"Alarm\"=hex:07,1e,01,01,08,00,00,01,00,00,00,00,00,00,00,00,00,00,00,00,17,3b,\\\r\n"
    "  01,00\r\n"
    "\"BmpFile\"=\"/home/user/dial.bmp\"\r\n";

// The record that kAllValues must load as; a change to one needs the same change in the other. For
// example fffffffb is -5, 0x64 is 100 and 0x3c is 60.
ClockSettings AllValuesLoaded() {
    ClockSettings s = Defaults();
    s.OldX = -5;
    s.OldY = 7;
    s.NowX = 100;
    s.NowY = 200;
    s.width = 80;
    s.height = 60;
    s.FrameFlag = 1;
    s.TopMostFlag = 2;
    s.YokeFlag = 1;
    // The stored colours 01,00,00,00 up to 10,00,00,00 are the numbers 1 to 16, low byte first.
    for (int i = 0; i < kCustomColourCount; ++i)
        s.CustColors[i] = static_cast<COLORREF>(i + 1);
    // The same 36 bytes as the Design line of kAllValues, in the same order.
    const RecordBytes<DesignRecord> design = {0x11, 0x11, 0x11, 0,    0x22, 0x22, 0x22, 0,    0x33,
                                              0x33, 0x33, 0,    0x44, 0x44, 0x44, 0,    0x55, 0x55,
                                              0x55, 0,    0x66, 0x66, 0x66, 0,    0x77, 0x77, 0x77,
                                              0,    5,    1,    2,    9,    1,    0xaa, 0xbb, 0xcc};
    FromBytes(s.Design, design);
    // Each entry takes four bytes, so 07,1e,01,01 is entry 0, and entry 5 is bytes 20 to 23:
    // 17,3b,01,00.
    s.Alarm.entry[0] = {7, 30, 1, 1};
    s.Alarm.entry[1] = {8, 0, 0, 1};
    s.Alarm.entry[5] = {23, 59, 1, 0};
    std::strcpy(s.BmpFile, "/home/user/dial.bmp");
    return s;
}

// Everything but the line of `name`.
std::string AllValuesWithout(const std::string& name) {
    std::string out;
    std::size_t at = 0;
    bool skipping = false;
    while (at < kAllValues.size()) {
        // Each line of kAllValues ends in CRLF, so the search always finds one, and the 2 takes
        // the line end along.
        const std::size_t end = kAllValues.find("\r\n", at) + 2;
        const std::string line = kAllValues.substr(at, end - at);
        // A continuation line begins with a space and not a quote, so it leaves skipping unchanged
        // and is dropped or kept together with its value. The quote and equals sign in the search
        // text make the name match as a whole.
        if (line.rfind("\"" + name + "\"=", 0) == 0) skipping = true;
        else if (line[0] == '"') skipping = false;
        if (!skipping) out += line;
        at = end;
    }
    return out;
}

// One row of the load table: a file's text and the change it makes to the default record.
struct LoadCase {
    const char* name;
    std::string text;                            // the whole file
    std::function<void(ClockSettings&)> expect;  // applied to the defaults
    // Makes a failing test print the row's name and not the bytes of the whole record.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

using namespace std::string_literals;

std::string Bytes(std::size_t n, char c) { return std::string(n, c); }

// The size of a value decides, not its type. One that is larger than its field is ignored: five
// bytes for width leave 48. A shorter one fills the first bytes and the rest become zero, so 34,12
// for NowX gives 0x1234. A value with any bad digit is lost whole, and its neighbours still load.
std::vector<LoadCase> LoadCases() {
    const auto all = [](ClockSettings& s) { s = AllValuesLoaded(); };
    // Starts from the full record and not from the defaults, then applies the one difference. It
    // suits rows whose file has all values but one.
    const auto allBut = [](std::function<void(ClockSettings&)> change) {
        // Captures change by copy, because the returned function is called long after allBut has
        // returned.
        return [change](ClockSettings& s) {
            s = AllValuesLoaded();
            change(s);
        };
    };
    // BmpFile has 260 bytes. A string of 260 characters needs 261 with its NUL and gives an empty
    // path; 259 characters and a NUL just fit. 260 raw bytes without a NUL also fit, but the last
    // one gives way to the terminator, which leaves 259.
    return {
        {"EmptyKey", kHead, [](ClockSettings&) {}},
        {"EveryValue", kHead + kAllValues, all},
        {"LfLineEnds",
         [] {
             // Taking out each CR turns the file into one with LF line ends, including those after
             // the continuation backslashes.
             std::string t = kHead + kAllValues;
             std::string lf;
             for (char c : t)
                 if (c != '\r') lf.push_back(c);
             return lf;
         }(),
         all},
        {"OnlyOldYMissing", kHead + AllValuesWithout("OldY"), allBut([](ClockSettings& s) { s.OldY = 0; })},
        {"AlarmMissing", kHead + AllValuesWithout("Alarm"),
         allBut([](ClockSettings& s) { std::memset(&s.Alarm, 0, sizeof s.Alarm); })},
        {"DesignOf40BytesGivesDefaultDesign",
         kHead + AllValuesWithout("Design") + "\"Design\"=hex:" + HexList(Bytes(40, '\x05')) + "\r\n",
         allBut([](ClockSettings& s) { s.Design = Defaults().Design; })},
        {"DesignStoredAsStringOf36Bytes", kHead + std::string("\"Design\"=\"") + Bytes(35, 'A') + "\"\r\n",
         [](ClockSettings& s) {
             // A string is stored with its NUL, so 35 letters make 36 bytes, the exact size of the
             // record. It is accepted although its type is not binary.
             RecordBytes<DesignRecord> design;
             design.fill('A');
             design[35] = 0;
             FromBytes(s.Design, design);
         }},
        {"DesignShorterFillsLeadingBytes", kHead + std::string("\"Design\"=hex:01,02,03,04,05\r\n"),
         [](ClockSettings& s) {
             // The bytes the value does not reach are zero and do not keep the default design. The
             // first four form colour 0, low byte first, and the fifth is the low byte of colour
             // 1.
             std::memset(&s.Design, 0, sizeof s.Design);
             s.Design.colour[0] = 0x04030201;
             s.Design.colour[1] = 0x05;
         }},
        {"FlagStoredAsBinary", kHead + std::string("\"TopMostFlag\"=hex:01,00,00,00\r\n"),
         [](ClockSettings& s) { s.TopMostFlag = 1; }},
        {"TwoByteDwordFillsLow16Bits", kHead + std::string("\"NowX\"=hex(4):34,12\r\n"),
         [](ClockSettings& s) { s.NowX = 0x1234; }},
        {"DwordOfFiveBytesGivesDefault", kHead + std::string("\"width\"=hex(4):01,00,00,00,00\r\n"),
         [](ClockSettings&) {}},
        {"ShortDwordDigits", kHead + std::string("\"height\"=dword:7f\r\n"),
         [](ClockSettings& s) { s.height = 127; }},
        {"NameCaseIgnored", kHead + std::string("\"yokeflag\"=dword:00000001\r\n"),
         [](ClockSettings& s) { s.YokeFlag = 1; }},
        {"LaterDuplicateWins", kHead + std::string("\"OldX\"=dword:00000001\r\n\"OldX\"=dword:00000002\r\n"),
         [](ClockSettings& s) { s.OldX = 2; }},
        {"CustColorsShorter", kHead + std::string("\"CustColors\"=hex:ff,00,00,00,00,ff\r\n"),
         [](ClockSettings& s) {
             // The first four bytes ff,00,00,00 are 0xff. The remaining 00,ff fill the two low
             // bytes of the next colour, which makes 0xff00.
             s.CustColors[0] = 0xff;
             s.CustColors[1] = 0xff00;
         }},
        {"BmpFileEmptyString", kHead + AllValuesWithout("BmpFile") + "\"BmpFile\"=\"\"\r\n",
         allBut([](ClockSettings& s) { std::memset(s.BmpFile, 0, sizeof s.BmpFile); })},
        {"BmpFileLongerThan260GivesEmpty", kHead + std::string("\"BmpFile\"=\"") + Bytes(260, 'x') + "\"\r\n",
         [](ClockSettings&) {}},
        {"BmpFileOf260WithoutNulIsCutTo259",
         kHead + std::string("\"BmpFile\"=hex(1):") + HexList(Bytes(260, 'y')) + "\r\n",
         [](ClockSettings& s) { std::memset(s.BmpFile, 'y', 259); }},
        {"BmpFileOf259CharsAndNul", kHead + std::string("\"BmpFile\"=\"") + Bytes(259, 'z') + "\"\r\n",
         [](ClockSettings& s) { std::memset(s.BmpFile, 'z', 259); }},
        {"BmpFileTypeNotLookedAt", kHead + std::string("\"BmpFile\"=hex(0):2f,61,00\r\n"),
         [](ClockSettings& s) { std::strcpy(s.BmpFile, "/a"); }},
        {"BmpFileEscapes", kHead + std::string("\"BmpFile\"=\"C:\\\\pics\\\\\\\"q\\\".bmp\"\r\n"),
         [](ClockSettings& s) { std::strcpy(s.BmpFile, "C:\\pics\\\"q\".bmp"); }},
        {"BadHexDigitLosesOnlyThatValue", kHead + AllValuesWithout("OldY") + "\"OldY\"=dword:0000zz07\r\n",
         allBut([](ClockSettings& s) { s.OldY = 0; })},
        {"BadHexByteInDesign", kHead + AllValuesWithout("Design") + "\"Design\"=hex:11,1g,11\r\n",
         allBut([](ClockSettings& s) { s.Design = Defaults().Design; })},
        {"TruncatedContinuationAtEnd", kHead + AllValuesWithout("Alarm") + "\"Alarm\"=hex:07,1e,01,\\\r\n",
         allBut([](ClockSettings& s) { std::memset(&s.Alarm, 0, sizeof s.Alarm); })},
        {"TruncatedStringAtEnd", kHead + AllValuesWithout("BmpFile") + "\"BmpFile\"=\"/home/us",
         allBut([](ClockSettings& s) { std::memset(s.BmpFile, 0, sizeof s.BmpFile); })},
        {"TruncatedNameAtEnd", kHead + AllValuesWithout("BmpFile") + "\"BmpF",
         allBut([](ClockSettings& s) { std::memset(s.BmpFile, 0, sizeof s.BmpFile); })},
        {"LastLineWithoutLineEnd", kHead + std::string("\"OldX\"=dword:00000009"),
         [](ClockSettings& s) { s.OldX = 9; }},
        {"OverlongLineLosesOnlyItself",
         kHead + std::string("\"OldX\"=hex:") + HexList(Bytes(30000, '\x01')) +
             "\r\n\"OldY\"=dword:00000003\r\n; " + Bytes(70000, 'c') + "\r\n\"NowY\"=dword:00000004\r\n",
         [](ClockSettings& s) {
             // The hex list of 30000 bytes is 89,999 characters long and is dropped with its line.
             // The 70,000-character comment is skipped as well, and reading goes on at the next
             // line each time, so both short values load.
             s.OldY = 3;
             s.NowY = 4;
         }},
        // Each line is short, but the value they join to is longer than a
        // line may be: it is dropped as an overlong line is.
        {"ContinuedHexPastTheLineLimitLosesOnlyItself",
         kHead + std::string("\"NowX\"=hex(4):34,\\\r\n  12") + Bytes(40000, ' ') + ",\\\r\n  00" +
             Bytes(40000, ' ') + ",00\r\n\"OldY\"=dword:00000003\r\n",
         [](ClockSettings& s) { s.OldY = 3; }},
        {"MissingHeaderStillReadsTheKey",
         std::string("[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\r\n\"OldX\"=dword:00000011\r\n"),
         [](ClockSettings& s) { s.OldX = 17; }},
        {"ValuesOfAnotherKeyAreNotOurs",
         kHead + std::string("\"OldX\"=dword:00000001\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                             "\"OldY\"=dword:00000002\r\n"),
         [](ClockSettings& s) { s.OldX = 1; }},
        {"ValuesBeforeAnyKeyAreNotOurs", std::string("REGEDIT4\r\n\"OldX\"=dword:00000001\r\n"),
         [](ClockSettings&) {}},
        {"KeyLineCaseIgnored",
         std::string("REGEDIT4\n[hkey_current_user\\software\\vorantik\\sorika]\n\"OldX\"=dword:5\n"),
         [](ClockSettings& s) { s.OldX = 5; }},
        {"ByteOrderMarkSkipped", "\xEF\xBB\xBF" + std::string(kHead) + "\"OldX\"=dword:00000006\r\n",
         [](ClockSettings& s) { s.OldX = 6; }},
        {"ControlCharacterLineDropped",
         kHead + std::string("\"OldX\"=dword:0000\x01"
                             "0001\r\n\"OldY\"=dword:00000002\r\n"),
         [](ClockSettings& s) { s.OldY = 2; }},
        {"DeletionLineIsMissing", kHead + std::string("\"OldY\"=-\r\n"), [](ClockSettings&) {}},
        {"EmptyFile", "", [](ClockSettings&) {}},
        {"BinaryFile", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\"OldX\"=dword:1\0\n"s, [](ClockSettings&) {}},
    };
}

class LoadTable : public ::testing::TestWithParam<LoadCase> {};

// Runs a row through a real file: the text is written, loaded through a hive, and compared with
// the defaults as changed by the row.
TEST_P(LoadTable, LoadsTheFieldsTheRulesGive) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    WriteText(path, GetParam().text);
    RegFileHive hive(path, PosixFileLayer());
    ClockSettings expected = Defaults();
    GetParam().expect(expected);
    EXPECT_EQ(Describe(Load(hive)), Describe(expected));
    // A load creates a missing file but must never rewrite one that exists, not even to repair a
    // damaged line or add the header.
    EXPECT_EQ(ReadText(path), GetParam().text) << "loading changed the file";
}

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(StoredFiles, LoadTable, ::testing::ValuesIn(LoadCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Defaults, FollowTheEnvironment) {
    struct Odd final : SettingsEnvironment {
        int PrimaryScreenWidth() const override { return 1366; }
        // Puts the colour's index into the third byte, so a result shows which system colour was
        // asked for: 0x0F0000 is index 15.
        COLORREF SystemColour(SysColour index) const override {
            return 0x010000u * static_cast<COLORREF>(index);
        }
    } odd;
    ScratchDir dir;
    RegFileHive hive(dir / "SORIKA.reg", PosixFileLayer());
    ClockSettings s;
    LoadSettings(s, hive, odd);
    EXPECT_EQ(s.NowX, 1366 - 48);
    // The four background colours come from indices 15, 5, 2 and 1, and hand and tick share index
    // 8, so swapping two of them changes a number here.
    EXPECT_EQ(s.Design.colour[0], 0x0F0000u);
    EXPECT_EQ(s.Design.colour[1], 0x050000u);
    EXPECT_EQ(s.Design.colour[2], 0x020000u);
    EXPECT_EQ(s.Design.colour[3], 0x010000u);
    EXPECT_EQ(s.Design.handColour, 0x080000u);
    EXPECT_EQ(s.Design.tickColour, 0x080000u);
    // The frame starts as 0, which this environment returns only for index 0.
    EXPECT_EQ(s.Design.frameColour, 0u);
    EXPECT_EQ(s.Design.pattern, Pattern::MonoColor);

    // The classic scheme: button face, window, active caption, desktop, text.
    const DesignRecord classic = DefaultDesign(ClassicWindowsEnvironment());
    // Compares the record byte by byte, which also fixes its layout: the button face 0xC8D0D4 is
    // stored as d4,d0,c8,00.
    EXPECT_EQ(testing::Hex(ToBytes(classic).data(), sizeof classic),
              "d4d0c800ffffff000a246a003a6ea5000000000000000000000000000000000100000000");
}

TEST(FirstStart, CreatesTheFolderAndAnEmptyKeyThenAllValuesAtFirstSave) {
    ScratchDir dir;
    const std::string path = dir / "config/VORANTIK/SORIKA.reg";
    RegFileHive hive(path, PosixFileLayer());
    const ClockSettings loaded = Load(hive, 1280);
    EXPECT_EQ(Describe(loaded), Describe(Defaults(1280)));
    // The first load writes the header, the key line and a blank line, but no values; defaults
    // reach the file only with a save.
    EXPECT_EQ(ReadText(path), std::string(kHead) + "\r\n");

    // The right edge is 1280, so the width is 1280 - 1232 = 48, and NowX is 1232 or 0x4d0.
    SaveSettings(loaded, Rect{1232, 0, 1280, 48}, hive);
    // The full text fixes the order of the values and the wrapping of hex lists. A line is at most
    // 80 characters with its backslash: for Design that is 13 for the start, 22 bytes at 3
    // characters each, and 1, which makes 80.
    EXPECT_EQ(ReadText(path),
              std::string(kHead) +
                  "\"OldX\"=dword:00000000\r\n"
                  "\"OldY\"=dword:00000000\r\n"
                  "\"NowX\"=dword:000004d0\r\n"
                  "\"NowY\"=dword:00000000\r\n"
                  "\"width\"=dword:00000030\r\n"
                  "\"height\"=dword:00000030\r\n"
                  "\"FrameFlag\"=dword:00000000\r\n"
                  "\"TopMostFlag\"=dword:00000000\r\n"
                  "\"YokeFlag\"=dword:00000000\r\n"
                  "\"CustColors\"=hex:00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
                  "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
                  "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\r\n"
                  "\"Design\"=hex:d4,d0,c8,00,ff,ff,ff,00,0a,24,6a,00,3a,6e,a5,00,00,00,00,00,00,00,\\\r\n"
                  "  00,00,00,00,00,00,00,00,00,01,00,00,00,00\r\n"
                  "\"Alarm\"=hex:00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\r\n"
                  "  00,00\r\n"
                  "\"BmpFile\"=\"\"\r\n"
                  "\r\n");
    EXPECT_EQ(Describe(Load(hive, 1280)), Describe(Defaults(1280)));
}

// A record full of values a careless conversion would damage: the limits of the integers, flags
// other than 0 and 1, and bytes that are normally zero.
ClockSettings Unusual() {
    ClockSettings s = Defaults();
    s.OldX = INT32_MIN;
    s.OldY = INT32_MAX;
    s.FrameFlag = 1;
    // The flags must be stored as whole numbers. Turning them into 0 or 1 would lose -1, and
    // keeping only 16 bits would turn 0x10000 into 0.
    s.TopMostFlag = -1;
    s.YokeFlag = 0x10000;
    // Sets the top byte, which a COLORREF does not use for colour, so masking it off on the way
    // would show.
    for (int i = 0; i < kCustomColourCount; ++i)
        s.CustColors[i] = 0xFF000000u | static_cast<COLORREF>(i * 0x10203);
    RecordBytes<DesignRecord> design;
    // Falls by 7 per byte and wraps below zero at the last one: 0xF0 - 35 * 7 is -5, stored as
    // 0xFB.
    for (std::size_t i = 0; i < design.size(); ++i)
        design[i] = static_cast<std::uint8_t>(0xF0 - i * 7);
    FromBytes(s.Design, design);
    // The reserved bytes mean nothing to the clock but must still come back as they were.
    s.Design.reserved[0] = 0xAB;
    s.Design.reserved[1] = 0x00;
    s.Design.reserved[2] = 0xEF;
    // Gives 24 different bytes, from 1 up to 23 * 11 + 1 = 254.
    RecordBytes<AlarmTable> alarm;
    for (std::size_t i = 0; i < alarm.size(); ++i)
        alarm[i] = static_cast<std::uint8_t>(i * 11 + 1);
    FromBytes(s.Alarm, alarm);
    return s;
}

// One path and the form in which it must appear in the file.
struct PathCase {
    const char* name;
    std::string bytes;
    const char* storedAs;  // the start of the value's text in the file
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class BmpFileRoundTrip : public ::testing::TestWithParam<PathCase> {};

TEST_P(BmpFileRoundTrip, EveryFieldAndEveryPathByteComesBack) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    RegFileHive hive(path, PosixFileLayer());
    ClockSettings saved = Unusual();
    // Copies no NUL. The path ends properly because the rest of BmpFile is already zero, so a case
    // may have at most 259 bytes.
    std::memcpy(saved.BmpFile, GetParam().bytes.data(), GetParam().bytes.size());
    // A window partly off the screen: the coordinates are negative, while the size is the
    // difference of the edges, 123 by 77.
    SaveSettings(saved, Rect{-300, -20, -300 + 123, -20 + 77}, hive);

    ClockSettings expected = saved;
    // Position and size are taken from the rectangle and not from the record, so only these four
    // fields differ from what was passed in.
    expected.NowX = -300;
    expected.NowY = -20;
    expected.width = 123;
    expected.height = 77;
    EXPECT_EQ(Describe(Load(hive)), Describe(expected));
    EXPECT_NE(ReadText(path).find(std::string("\"BmpFile\"=") + GetParam().storedAs), std::string::npos)
        << ReadText(path);
}

// Readable paths are stored as a quoted string with quotes and backslashes escaped, UTF-8
// included. Bytes that are not UTF-8, or a control character, force the hex(1) form, since a plain
// line could not carry them back exactly. 2f,68 is the start of "/h".
INSTANTIATE_TEST_SUITE_P(
    Paths, BmpFileRoundTrip,
    ::testing::Values(
        PathCase{"Empty", "", "\"\"\r\n"},
        PathCase{"Ascii", "/home/user/my \"dial\" \\ pic.bmp",
                 "\"/home/user/my \\\"dial\\\" \\\\ pic.bmp\"\r\n"},
        PathCase{"Utf8Japanese", "/home/\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6/\xE6\x99\x82\xE8\xA8\x88.bmp",
                 "\"/home/\xE3\x83\xA6"},
        PathCase{"ShiftJisBytes", "/home/\x83\x86\x81\x5B\x83\x55/\x8E\x9E\x8C\x76.bmp", "hex(1):2f,68"},
        PathCase{"Latin1Bytes", "/tmp/caf\xE9.bmp", "hex(1):2f,74"},
        PathCase{"ControlCharacter", "/tmp/a\tb\x1b.bmp", "hex(1):2f,74"},
        PathCase{"LongestPath", std::string(259, 'p'), "\"ppp"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Save, WritesEveryValueWhateverItHoldsAndKeepsWhatItDoesNotKnow) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    // Holds what a save must not disturb: LF line ends, comments, an unknown value, an unknown
    // value with bad digits, the unnamed value and another key. OldX and a damaged, continued
    // Design are the clock's own and have to be replaced.
    const std::string before =
        "REGEDIT4\n"
        "; my clock, tuned by hand\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\n"
        "\"Extra\"=hex(7):61,00,62,00,00\n"
        "\"OldX\"=dword:00000001\n"
        "; between values\n"
        "\"Later\"=hex:zz\n"
        "\"Design\"=hex:01,\\\n"
        "  0x\n"
        "@=\"unnamed\"\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\n"
        "\"OldY\"=dword:00000009\n"
        "\n";
    WriteText(path, before);
    RegFileHive hive(path, PosixFileLayer());
    ClockSettings s = Defaults();
    s.OldX = 2;
    std::strcpy(s.BmpFile, "/p.bmp");
    SaveSettings(s, Rect{10, 20, 58, 68}, hive);
    const std::string design =
        "\"Design\"=hex:d4,d0,c8,00,ff,ff,ff,00,0a,24,6a,00,3a,6e,a5,00,00,00,00,00,00,00,\\\n"
        "  00,00,00,00,00,00,00,00,00,01,00,00,00,00\n";
    // OldX is replaced where it stood. The damaged Design goes with its continuation line, and the
    // new one is added in write order with the missing values, ahead of the blank line that ends
    // the section. OldY of the other key keeps its 9.
    EXPECT_EQ(ReadText(path),
              "REGEDIT4\n"
              "; my clock, tuned by hand\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\n"
              "\"Extra\"=hex(7):61,00,62,00,00\n"
              "\"OldX\"=dword:00000002\n"
              "; between values\n"
              "\"Later\"=hex:zz\n"
              "@=\"unnamed\"\n"
              "\"OldY\"=dword:00000000\n"
              "\"NowX\"=dword:0000000a\n"
              "\"NowY\"=dword:00000014\n"
              "\"width\"=dword:00000030\n"
              "\"height\"=dword:00000030\n"
              "\"FrameFlag\"=dword:00000000\n"
              "\"TopMostFlag\"=dword:00000000\n"
              "\"YokeFlag\"=dword:00000000\n"
              "\"CustColors\"=hex:00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
              "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
              "  00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\n" +
                  design +
                  "\"Alarm\"=hex:00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\\\n"
                  "  00,00\n"
                  "\"BmpFile\"=\"/p.bmp\"\n"
                  "\n"
                  "[HKEY_CURRENT_USER\\Software\\Other]\n"
                  "\"OldY\"=dword:00000009\n"
                  "\n");
}

// Numbers, colours, the design and the alarms of a file are the same bytes
// after a load and a save, whatever the byte order of the machine: the
// file's text comes back unchanged.
TEST(Save, ALoadedFileIsWrittenBackByteForByte) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    // Works only because kAllValues lists its values in write order and wraps its hex lists just
    // as the writer does. A change in either has to be made there too.
    const std::string text = kHead + kAllValues + "\r\n";
    WriteText(path, text);
    RegFileHive hive(path, PosixFileLayer());
    const ClockSettings loaded = Load(hive);
    EXPECT_EQ(Describe(loaded), Describe(AllValuesLoaded()));
    // The same place and size as in the file, 80 by 60 at 100, 200, because the rectangle
    // overrides the loaded numbers.
    SaveSettings(loaded, Rect{100, 200, 180, 260}, hive);
    EXPECT_EQ(ReadText(path), text);
}

TEST(Save, TwoClocksOneAfterTheOtherTheLastWins) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    // Two hives on one path stand for two clocks running side by side.
    RegFileHive first(path, PosixFileLayer()), second(path, PosixFileLayer());
    ClockSettings a = Load(first);
    // Loaded before the first clock saves, so b knows nothing of the values in a.
    ClockSettings b = Load(second);
    a = Unusual();
    // Longer than the second path, so any remains of the first save would show.
    std::strcpy(a.BmpFile, "/a/much/longer/path/of/the/first/clock.bmp");
    b.YokeFlag = 1;
    std::strcpy(b.BmpFile, "/b.bmp");
    SaveSettings(a, Rect{1, 2, 3, 4}, first);
    // A save writes all thirteen values, not only the changed ones, so nothing of the first
    // clock's record is left.
    SaveSettings(b, Rect{5, 6, 55, 56}, second);

    ClockSettings expected = b;
    expected.NowX = 5;
    expected.NowY = 6;
    expected.width = 50;
    expected.height = 50;
    // Loading through the first hive shows that it reads the file again and does not answer from
    // what it wrote itself.
    EXPECT_EQ(Describe(Load(first)), Describe(expected));
}

TEST(Save, TheFlagsAreWrittenAsTheyAreAndNotReadBack) {
    // The write order puts FrameFlag before TopMostFlag; each is its own value.
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    RegFileHive hive(path, PosixFileLayer());
    ClockSettings s = Defaults();
    s.FrameFlag = 1;
    s.TopMostFlag = 0;
    SaveSettings(s, Rect{}, hive);
    const std::string text = ReadText(path);
    // Compares positions in the text, so this checks the write order as well as the two values.
    EXPECT_LT(text.find("\"FrameFlag\"=dword:00000001"), text.find("\"TopMostFlag\"=dword:00000000"));
    EXPECT_LT(text.find("\"Design\""), text.find("\"Alarm\""));
    EXPECT_LT(text.find("\"Alarm\""), text.find("\"BmpFile\""));
    const ClockSettings back = Load(hive);
    EXPECT_EQ(back.FrameFlag, 1);
    EXPECT_EQ(back.TopMostFlag, 0);
}

TEST(Save, PathOf260BytesWithoutNulIsStoredAs259) {
    ScratchDir dir;
    RegFileHive hive(dir / "SORIKA.reg", PosixFileLayer());
    ClockSettings s = Defaults();
    // Fills all 260 bytes and leaves no room for a NUL.
    std::memset(s.BmpFile, 'q', sizeof s.BmpFile);
    SaveSettings(s, Rect{}, hive);
    // The last byte gives way to the terminator, so 260 - 1 = 259 characters come back.
    EXPECT_EQ(std::string(Load(hive).BmpFile), std::string(259, 'q'));
}

// A key that cannot be opened: every default on load, nothing written on save.
struct UnopenableCase {
    // Doubles as the name of the test, so it may hold only letters and digits.
    const char* name;
    // Runs in the test's own empty folder and puts the obstacle there before a hive is made.
    std::function<std::string(const ScratchDir&)> make;  // returns the key file's path
    friend void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.name; }
};

class Unopenable : public ::testing::TestWithParam<UnopenableCase> {};

// Neither call reports an error to its caller: the load falls back to the defaults, and the save
// leaves the folder as it found it.
TEST_P(Unopenable, GivesDefaultsAndWritesNothing) {
    ScratchDir dir;
    const std::string path = GetParam().make(dir);
    RegFileHive hive(path, PosixFileLayer());
    EXPECT_EQ(Describe(Load(hive)), Describe(Defaults()));
    // Taken after the load, so the comparison below is about the save alone.
    const std::vector<std::string> before = dir.Names();
    SaveSettings(AllValuesLoaded(), Rect{1, 1, 2, 2}, hive);
    EXPECT_EQ(dir.Names(), before);
}

// The pipe row guards against a hang: opening a FIFO for reading normally waits until some process
// opens it for writing. The last row is the empty path that SettingsFilePathFor gives when no
// usable folder is known.
INSTANTIATE_TEST_SUITE_P(
    Paths, Unopenable,
    ::testing::Values(UnopenableCase{"DirectoryWhereTheFileShouldBe",
                                     [](const ScratchDir& d) {
                                         std::filesystem::create_directory(d / "SORIKA.reg");
                                         // Gives the folder some content, so it cannot be replaced
                                         // as an empty one could.
                                         WriteText(d / "SORIKA.reg/inside", "x");
                                         return d / "SORIKA.reg";
                                     }},
                      UnopenableCase{"FileWhereTheFolderShouldBe",
                                     [](const ScratchDir& d) {
                                         // With a plain file where the parent folder belongs,
                                         // neither the folder nor the key file in it can be
                                         // created.
                                         WriteText(d / "VORANTIK", "not a folder");
                                         return d / "VORANTIK/SORIKA.reg";
                                     }},
                      UnopenableCase{"PipeWhereTheFileShouldBe",
                                     [](const ScratchDir& d) {
                                         ::mkfifo((d / "SORIKA.reg").c_str(), 0600);
                                         return d / "SORIKA.reg";
                                     }},
                      UnopenableCase{"NoPathAtAll", [](const ScratchDir&) { return std::string(); }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorika
