// The registry-export text: how each value is written, that whatever is
// written reads back as the same type and bytes, and that a document read
// and written again does not drift.
#include "model/reg_file_format.h"

#include <gtest/gtest.h>

#include <random>

namespace sorika {
namespace {

constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA";

// Adds no terminator. Callers whose bytes include a NUL pass an explicit length, because a
// string_view made from a plain literal stops at the first NUL.
std::vector<std::uint8_t> B(std::string_view s) { return {s.begin(), s.end()}; }

// Ends each line with a newline, so the expected text also fixes where the lines break.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

struct FormatCase {
    const char* name;
    RegValue value;
    const char* text;
    // GoogleTest finds this function by argument lookup and prints the case name on failure;
    // without it the parameter would be dumped as raw bytes.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, WritesTheValueInItsForm) {
    EXPECT_EQ(Joined(FormatRegValue(GetParam().value)), GetParam().text);
}

// The short forms are used only when they lose nothing. A DWORD needs exactly four bytes: fb ff ff
// ff gives fffffffb, while two bytes fall back to hex(4). A string needs valid UTF-8 and a single
// NUL, at the end; a missing or inner NUL, a surrogate or an overlong sequence falls back to
// hex(1). In the wrapped case the prefix takes 13 characters, so 22 bytes with their commas and
// the backslash make exactly 80. The lambda turns each case name into the test name, so names must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, Format,
    ::testing::Values(
        FormatCase{"Dword", {"OldX", kRegDword, {0xfb, 0xff, 0xff, 0xff}}, "\"OldX\"=dword:fffffffb\n"},
        FormatCase{"DwordOfTwoBytes", {"OldX", kRegDword, {0x34, 0x12}}, "\"OldX\"=hex(4):34,12\n"},
        FormatCase{"EmptyBinary", {"E", kRegBinary, {}}, "\"E\"=hex:\n"},
        FormatCase{"OtherType", {"M", 0x2000a, {0x61, 0}}, "\"M\"=hex(2000a):61,00\n"},
        FormatCase{"TypeNone", {"N", kRegNone, {1}}, "\"N\"=hex(0):01\n"},
        FormatCase{"String", {"S", kRegSz, B(std::string_view("a\\b\"c\0", 6))}, "\"S\"=\"a\\\\b\\\"c\"\n"},
        FormatCase{"EmptyString", {"S", kRegSz, {0}}, "\"S\"=\"\"\n"},
        FormatCase{"StringWithoutNul", {"S", kRegSz, B("ab")}, "\"S\"=hex(1):61,62\n"},
        FormatCase{"StringWithInnerNul",
                   {"S", kRegSz, B(std::string_view("a\0b\0", 4))},
                   "\"S\"=hex(1):61,00,62,00\n"},
        FormatCase{"StringNotUtf8", {"S", kRegSz, B(std::string_view("\xe9\0", 2))}, "\"S\"=hex(1):e9,00\n"},
        FormatCase{"StringUtf8",
                   {"S", kRegSz, B(std::string_view("\xe6\x99\x82\0", 4))},
                   "\"S\"=\"\xe6\x99\x82\"\n"},
        FormatCase{"Utf16Surrogate",
                   {"S", kRegSz, B(std::string_view("\xed\xa0\x80\0", 4))},
                   "\"S\"=hex(1):ed,a0,80,00\n"},
        FormatCase{
            "OverlongUtf8", {"S", kRegSz, B(std::string_view("\xc0\xaf\0", 3))}, "\"S\"=hex(1):c0,af,00\n"},
        FormatCase{"OverlongThreeByteUtf8",
                   {"S", kRegSz, B(std::string_view("\xe0\x82\x80\0", 4))},
                   "\"S\"=hex(1):e0,82,80,00\n"},
        FormatCase{"UnnamedValue", {"", kRegSz, {'x', 0}}, "@=\"x\"\n"},
        FormatCase{"NameEscaped", {"a\"\\", kRegBinary, {0}}, "\"a\\\"\\\\\"=hex:00\n"},
        FormatCase{"LongBinaryWrapsBelow80Columns",
                   {"Design", kRegBinary, std::vector<std::uint8_t>(36, 0xab)},
                   "\"Design\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\n"
                   "  ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// A plain test without a parameter: it runs under Format, while the table above runs under
// Values/Format.
TEST(Format, HexLinesStayWithin80Columns) {
    // The prefix "CustColors"=hex(7): takes 20 characters, so 21 bytes on one line would reach 82
    // and must wrap. Sizes 0 and 1 cover a single line, 260 and 1000 many continuation lines.
    for (std::size_t size : {0u, 1u, 21u, 22u, 23u, 47u, 260u, 1000u}) {
        const std::vector<std::string> lines =
            FormatRegValue({"CustColors", 0x7, std::vector<std::uint8_t>(size, 0x5a)});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 80u) << size;
            if (i > 0) {
                EXPECT_EQ(lines[i].substr(0, 2), "  ");
            }
            // Every line but the last must end in a comma and a backslash, the mark that the value
            // goes on.
            if (i + 1 < lines.size()) {
                EXPECT_EQ(lines[i].substr(lines[i].size() - 2), ",\\");
            }
        }
    }
}

// Random names, types and bytes: everything written reads back as itself,
// and reading and writing a written document changes nothing.
TEST(Document, EveryValueReadsBackAndTheTextDoesNotDrift) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Holds the characters with a meaning in the format, plus UTF-8 bytes that are picked one at a
    // time, so many names and strings are not valid UTF-8.
    const std::string alphabet = "aZ09 _-.\\\"@[]=;:,\t\xe3\x81\x82\xff";
    // Repeated entries make strings and DWORDs more likely, since these have a short form and a
    // hex fallback to choose between.
    const RegType types[] = {kRegNone,   kRegSz,    kRegSz,    kRegSz,      kRegExpandSz,
                             kRegBinary, kRegDword, kRegDword, kRegMultiSz, 0xffffffffu};
    for (int round = 0; round < 60; ++round) {
        RegFileDocument doc = RegFileDocument::Parse(round % 2 ? "REGEDIT4\n" : "", kKey);
        std::vector<RegValue> values;
        for (int n = 0; n < 12; ++n) {
            RegValue v;
            const std::size_t nameLength = pick(12);
            for (std::size_t i = 0; i < nameLength; ++i)
                v.name.push_back(alphabet[pick(alphabet.size())]);
            // The alphabet has no digit 1, so a random name ending in 0 or 9 cannot turn one
            // suffix into another: what ends in 10 or 11 comes from that n alone.
            v.name += std::to_string(n);  // distinct names
            v.type = types[pick(std::size(types))];
            // About two thirds of the DWORDs get the regular four bytes; the rest, like the other
            // types, get 0 to 299.
            const std::size_t size = v.type == kRegDword && pick(3) ? 4 : pick(300);
            for (std::size_t i = 0; i < size; ++i)
                v.data.push_back(v.type == kRegSz ? static_cast<std::uint8_t>(alphabet[pick(alphabet.size())])
                                                  : static_cast<std::uint8_t>(random()));
            // About one string in four goes without this closing NUL and so has to take the hex
            // form.
            if (v.type == kRegSz && pick(4)) v.data.push_back(0);
            ASSERT_TRUE(doc.Set(v.name, v.type, v.data.data(), v.data.size()));
            values.push_back(v);
        }
        const std::string text = doc.Serialize();
        const RegFileDocument back = RegFileDocument::Parse(text, kKey);
        for (const RegValue& v : values) {
            const RegValue* found = back.Find(v.name);
            // Stops the test here, because the next lines dereference the pointer.
            ASSERT_NE(found, nullptr) << v.name << "\n" << text;
            EXPECT_EQ(found->type, v.type) << v.name;
            EXPECT_EQ(found->data, v.data) << v.name;
        }
        EXPECT_EQ(back.Serialize(), text);
    }
}

TEST(Document, KeepsTheLineEndsOfTheFileItRead) {
    RegFileDocument lf = RegFileDocument::Parse("REGEDIT4\n\n[" + std::string(kKey) + "]\n", kKey);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    lf.Set("OldX", kRegDword, one, 4);
    EXPECT_EQ(lf.Serialize(), "REGEDIT4\n\n[" + std::string(kKey) + "]\n\"OldX\"=dword:00000001\n");

    RegFileDocument crlf = RegFileDocument::Parse("REGEDIT4\r\n\r\n[" + std::string(kKey) + "]\r\n", kKey);
    crlf.Set("OldX", kRegDword, one, 4);
    EXPECT_EQ(crlf.Serialize(), "REGEDIT4\r\n\r\n[" + std::string(kKey) + "]\r\n\"OldX\"=dword:00000001\r\n");

    // An empty input has no line ends to keep: the new document gets CRLF, its own header and key
    // line, and a blank line at the end.
    RegFileDocument fresh = RegFileDocument::Parse("", kKey);
    fresh.Set("OldX", kRegDword, one, 4);
    EXPECT_EQ(fresh.Serialize(),
              "REGEDIT4\r\n\r\n[" + std::string(kKey) + "]\r\n\"OldX\"=dword:00000001\r\n\r\n");
}

TEST(Document, AValueSetBelowATruncatedContinuationIsNotSwallowed) {
    // The torn value is dropped; the new one must read back on its own line.
    RegFileDocument doc =
        RegFileDocument::Parse("REGEDIT4\n[" + std::string(kKey) + "]\n\"Old\"=hex:01,02,\\", kKey);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    doc.Set("OldX", kRegDword, one, 4);
    const RegFileDocument back = RegFileDocument::Parse(doc.Serialize(), kKey);
    ASSERT_NE(back.Find("OldX"), nullptr);
    EXPECT_EQ(back.Find("Old"), nullptr);
}

TEST(Document, ManyValuesAndDuplicatesReadInOnePass) {
    // A megabyte of short value lines, every name many times over.
    std::string text = "REGEDIT4\n[" + std::string(kKey) + "]\n";
    // Gives about 75,000 lines over 1000 names. As 1000 is even, i and i % 1000 are both odd or
    // both even, so repeats of a name carry the same byte.
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += "\"v" + std::to_string(i % 1000) + "\"=hex:" + (i % 2 ? "01" : "02") + "\n";
    const RegFileDocument doc = RegFileDocument::Parse(text, kKey);
    EXPECT_EQ(doc.Values().size(), 1000u);
    const std::string again = doc.Serialize();
    // Compares the second writing with the first, not with the input, whose duplicates are gone by
    // then.
    EXPECT_EQ(RegFileDocument::Parse(again, kKey).Serialize(), again);
}

TEST(Document, ReadsWhatAPersonMightWrite) {
    // Covers spaces around names, signs and digits, upper-case HEX and hex digits, and
    // continuation lines indented by a tab or spaces. In Path the single backslashes stand before
    // p and a, which form no escape, so they are kept as they are.
    const RegFileDocument doc = RegFileDocument::Parse(
        "REGEDIT4\n"
        "[" +
            std::string(kKey) +
            "]   \n"
            "  \"Spaced\" = dword: 0000000A  \n"
            "\"Upper\"=HEX:AB,CD\n"
            "\"Wrapped\"=hex(7):61 , 62,\\\n"
            "\t63,\\\n"
            "      00\n"
            "\"Path\"=\"C:\\pics\\a.bmp\"\n",
        kKey);
    // The lookup ignores case: the file spells the name with a capital S.
    ASSERT_NE(doc.Find("spaced"), nullptr);
    EXPECT_EQ(doc.Find("spaced")->data, (std::vector<std::uint8_t>{10, 0, 0, 0}));
    ASSERT_NE(doc.Find("Upper"), nullptr);
    EXPECT_EQ(doc.Find("Upper")->data, (std::vector<std::uint8_t>{0xab, 0xcd}));
    ASSERT_NE(doc.Find("Wrapped"), nullptr);
    EXPECT_EQ(doc.Find("Wrapped")->type, kRegMultiSz);
    EXPECT_EQ(doc.Find("Wrapped")->data, B(std::string_view("abc\0", 4)));
    ASSERT_NE(doc.Find("Path"), nullptr);
    // The 13 characters of the path come back with a NUL added, 14 bytes in all.
    EXPECT_EQ(doc.Find("Path")->data, B(std::string_view("C:\\pics\\a.bmp\0", 14)));
}

}  // namespace
}  // namespace sorika
