// The BMP reader against hand-built files: where the colour table and the
// pixels are taken from, how each bit depth becomes display pixels, how a
// short file reads, and every refusal with its reason.
#include "files/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "bmp_builder.h"

namespace sorika {
namespace {

using test::Bmp;
using Bytes = std::vector<std::uint8_t>;

BitmapResult Decode(const Bytes& bytes, const BitmapLimits& limits = {}) {
    return DecodeBitmap(bytes.data(), bytes.size(), limits);
}

// Expected pixels, top row first.
void ExpectImage(const BitmapResult& result, int width, int height, const std::vector<Pixel>& pixels) {
    ASSERT_TRUE(result.ok()) << BitmapErrorText(result.error);
    ASSERT_EQ(result.image.width, width);
    ASSERT_EQ(result.image.height, height);
    EXPECT_EQ(result.image.pixels, pixels);
}

// A distinct colour for every table index, so the index read shows.
Pixel Entry(int i) {
    return 0x010000u * static_cast<Pixel>(i) + 0x000100u * static_cast<Pixel>(255 - i) + 0x5Au;
}

std::vector<Pixel> FullTable(int count) {
    std::vector<Pixel> table;
    for (int i = 0; i < count; ++i)
        table.push_back(Entry(i));
    return table;
}

// The colour table's size comes from biBitCount and biClrUsed alone.  Each
// case is a one-pixel picture whose pixel byte names an index: if the table
// were taken shorter or longer, the pixel would be read from elsewhere.
TEST(BmpReader, ColourTableSizeFollowsBitCountAndColoursUsed) {
    struct Case {
        const char* name;
        std::uint16_t bitCount;
        std::uint32_t coloursUsed;
        int tableEntries;  // what the file holds, P / 4
        std::uint8_t pixelByte;
        Pixel expected;
    };
    const Case cases[] = {
        {"1 bit, full table of 2", 1, 0, 2, 0x80, Entry(1)},
        {"4 bits, full table of 16", 4, 0, 16, 0xF0, Entry(15)},
        {"8 bits, full table of 256", 8, 0, 256, 200, Entry(200)},
        {"8 bits, 16 colours used", 8, 16, 16, 9, Entry(9)},
        {"8 bits, index past 3 colours used is black", 8, 3, 3, 5, 0},
        {"1 bit, index past 1 colour used is black", 1, 1, 1, 0x80, 0},
        {"4 bits, 2 colours used", 4, 2, 2, 0x10, Entry(1)},
        {"8 bits, 300 colours used: 256 kept, the rest skipped", 8, 300, 300, 255, Entry(255)},
        // No table at 16 bits: entry 0's first two bytes, 5A FF, are the
        // pixel (7FFF masked off the top bit: 31, 26, 26 widened).
        {"16 bits, 1 colour used: no table, its bytes are the pixel", 16, 1, 1, 0, 0xFFD6D6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp bmp;
        bmp.bitCount = c.bitCount;
        bmp.coloursUsed = c.coloursUsed;
        bmp.table = FullTable(c.tableEntries);
        bmp.rows = {{c.pixelByte}};
        ExpectImage(Decode(bmp.Bytes()), 1, 1, {c.expected});
    }
}

// 16 bits and more use no colour table even when biClrUsed is set: a table
// in the file is read as pixels, and the picture is shifted.
TEST(BmpReader, TrueColourWithColourTableReadsPixelsFromTheTable) {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitCount = 24;
    bmp.coloursUsed = 2;
    bmp.table = {0x112233, 0x445566};  // bytes 33 22 11 00 66 55 44 00
    bmp.rows = {{1, 2, 3, 4, 5, 6}};   // taken as 8 more bytes behind them
    bmp.offBits = 54 + 8;              // where a careful reader would look
    ExpectImage(Decode(bmp.Bytes()), 2, 1, {0x112233, 0x556600});
}

TEST(BmpReader, PixelsFollowTheColourTableWhateverOffBitsSays) {
    Bmp bmp;
    bmp.bitCount = 8;
    bmp.coloursUsed = 2;
    bmp.table = FullTable(2);
    bmp.afterTable = {0, 0, 0, 0, 1, 1, 1, 1};  // a gap bfOffBits points past
    bmp.rows = {{1}};
    bmp.offBits = 54 + 8 + 8;
    ExpectImage(Decode(bmp.Bytes()), 1, 1, {Entry(0)});

    Bmp far = bmp;
    far.afterTable.clear();
    far.offBits = 0xFFFFFFFF;
    ExpectImage(Decode(far.Bytes()), 1, 1, {Entry(1)});
}

// Each depth as a 32-bit display bitmap, two rows stored bottom row first,
// widths chosen so that rows need padding.
TEST(BmpReader, BitDepthsDecodeBottomUp) {
    struct Case {
        const char* name;
        std::uint16_t bitCount;
        int width;
        std::vector<Bytes> rows;      // bottom row first, unpadded
        std::vector<Pixel> expected;  // top row first
    };
    const Pixel e0 = Entry(0), e1 = Entry(1), e2 = Entry(2), e15 = Entry(15);
    const std::vector<Case> cases = {
        {"1 bit, 10 wide, most significant bit first",
         1,
         10,
         {{0b10110000, 0b01000000}, {0b00000001, 0b10000000}},
         {e0, e0, e0, e0, e0, e0, e0, e1, e1, e0,  //
          e1, e0, e1, e1, e0, e0, e0, e0, e0, e1}},
        {"4 bits, 3 wide, high nibble first", 4, 3, {{0x12, 0xF0}, {0x01, 0x20}}, {e0, e1, e2, e1, e2, e15}},
        {"8 bits, 3 wide", 8, 3, {{0, 1, 2}, {2, 1, 15}}, {e2, e1, e15, e0, e1, e2}},
        {"16 bits: 5-5-5, channels widened, top bit unused",
         16,
         3,
         {{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x7C},   // 7FFF, 8000, 7C00
          {0x01, 0x00, 0x10, 0x00, 0xE0, 0x83}},  // 0001, 0010, 83E0
         {0x000008, 0x000084, 0x00FF00, 0xFFFFFF, 0x000000, 0xFF0000}},
        {"24 bits: blue, green, red",
         24,
         3,
         {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90}},
         {0x302010, 0x605040, 0x908070, 0x030201, 0x060504, 0x090807}},
        {"32 bits: blue, green, red, the fourth byte ignored",
         32,
         2,
         {{1, 2, 3, 0xFF, 4, 5, 6, 0x80}, {7, 8, 9, 10, 11, 12, 13, 14}},
         {0x090807, 0x0D0C0B, 0x030201, 0x060504}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp bmp;
        bmp.bitCount = c.bitCount;
        bmp.width = c.width;
        bmp.height = 2;
        if (c.bitCount <= 8) bmp.table = FullTable(1 << c.bitCount);
        bmp.rows = c.rows;
        ExpectImage(Decode(bmp.Bytes()), c.width, 2, c.expected);
    }
}

TEST(BmpReader, RowSizeIsRoundedUpToFourBytes) {
    // 24 bits, 10 wide: 30 bytes of pixels, 32 bytes a row.  The second row
    // starts right after the padding.
    Bmp bmp;
    bmp.width = 10;
    bmp.height = 2;
    Bytes bottom(30, 0x11), top(30, 0x22);
    bmp.rows = {bottom, top};
    const Bytes bytes = bmp.Bytes();
    ASSERT_EQ(bytes.size(), 54u + 64u);
    const BitmapResult result = Decode(bytes);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.image.at(9, 0), 0x222222u);
    EXPECT_EQ(result.image.at(0, 1), 0x111111u);
}

// A short file is not an error: missing bytes read as zeros, and as rows are
// stored bottom first, the top rows are the ones lost.
TEST(BmpReader, FileCutShortReadsZeros) {
    {
        SCOPED_TRACE("24 bits cut inside the second of three rows");
        Bmp bmp;
        bmp.width = 2;
        bmp.height = 3;
        bmp.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}};
        Bytes bytes = bmp.Bytes();
        bytes.resize(54 + 8 + 4);  // the bottom row and 4 bytes of the next
        ExpectImage(Decode(bytes), 2, 3, {0, 0, 0x090807, 0x00000A, 0x030201, 0x060504});
    }
    {
        SCOPED_TRACE("8 bits: missing pixels are table entry 0");
        Bmp bmp;
        bmp.bitCount = 8;
        bmp.width = 2;
        bmp.height = 3;
        bmp.table = FullTable(256);
        bmp.rows = {{5, 6}, {7, 8}, {9, 10}};
        Bytes bytes = bmp.Bytes();
        bytes.resize(54 + 1024 + 4 + 1);
        ExpectImage(Decode(bytes), 2, 3, {Entry(0), Entry(0), Entry(7), Entry(0), Entry(5), Entry(6)});
    }
    {
        SCOPED_TRACE("8 bits cut inside the colour table: missing entries are black");
        Bmp bmp;
        bmp.bitCount = 8;
        bmp.table = {0xABCDEF};
        bmp.rows = {{0}};
        Bytes bytes = bmp.Bytes();
        bytes.resize(54 + 2);  // blue and green of entry 0
        ExpectImage(Decode(bytes), 1, 1, {0x00CDEF});
    }
    {
        SCOPED_TRACE("no pixel data at all");
        Bmp bmp;
        bmp.width = 3;
        bmp.height = 2;
        Bytes bytes = bmp.Bytes();
        bytes.resize(54);
        ExpectImage(Decode(bytes), 3, 2, std::vector<Pixel>(6, 0));
    }
}

// Longer info headers begin with the same 40 bytes; the rest is skipped and
// the colour table follows the whole header.
TEST(BmpReader, LongerHeadersAreReadWithTheirOwnSize) {
    for (std::uint32_t size : {41u, 52u, 56u, 64u, 108u, 124u}) {
        SCOPED_TRACE(size);
        Bmp bmp;
        bmp.headerSize = size;
        bmp.bitCount = 4;
        bmp.width = 2;
        bmp.table = FullTable(16);
        bmp.rows = {{0x3C}};
        const Bytes bytes = bmp.Bytes();
        ExpectImage(Decode(bytes), 2, 1, {Entry(3), Entry(12)});

        Bytes cut = bytes;
        cut.resize(14 + size - 1);
        EXPECT_EQ(Decode(cut).error, BitmapError::TruncatedHeader);
    }
}

// A table far larger than the pixels can index is passed over, not held:
// a 60-byte file may declare a table of almost 4 GiB.
TEST(BmpReader, HugeColourTableInATinyFileIsSkipped) {
    Bmp bmp;
    bmp.bitCount = 8;
    bmp.width = 2;
    bmp.height = 2;
    bmp.coloursUsed = 0x3FFFFFF0;  // P = 0xFFFFFFC0, 40 + P still fits in 32 bits
    bmp.table = {0x123456};
    Bytes bytes = bmp.Bytes();
    bytes.resize(60);
    ExpectImage(Decode(bytes), 2, 2, std::vector<Pixel>(4, 0x123456));
}

Bmp Plain(std::int32_t width, std::int32_t height, std::uint16_t bitCount = 24) {
    Bmp bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = bitCount;
    return bmp;
}

TEST(BmpReader, RefusedFilesNameTheirReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        BitmapError error;
    };
    auto with = [](Bmp bmp, auto change) {
        change(bmp);
        return bmp.Bytes();
    };
    const Bytes good = Plain(1, 1).Bytes();
    auto cut = [&good](std::size_t n) {
        return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    };
    const std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();

    const std::vector<Case> cases = {
        {"empty file", {}, BitmapError::TruncatedHeader},
        {"inside the file header", cut(13), BitmapError::TruncatedHeader},
        {"file header only", cut(14), BitmapError::TruncatedHeader},
        {"inside the info header", cut(53), BitmapError::TruncatedHeader},
        {"not BM", with(Plain(1, 1), [](Bmp& b) { b.signature[1] = 'A'; }), BitmapError::NotBitmap},
        {"lower-case bm",
         with(Plain(1, 1),
              [](Bmp& b) {
                  b.signature[0] = 'b';
                  b.signature[1] = 'm';
              }),
         BitmapError::NotBitmap},
        {"not BM and short", Bytes{'M', 'B', 0, 0}, BitmapError::TruncatedHeader},
        {"12-byte core header", with(Plain(1, 1), [](Bmp& b) { b.headerSize = 12; }),
         BitmapError::HeaderTooSmall},
        {"16-byte header", with(Plain(1, 1), [](Bmp& b) { b.headerSize = 16; }), BitmapError::HeaderTooSmall},
        {"39-byte header", with(Plain(1, 1), [](Bmp& b) { b.headerSize = 39; }), BitmapError::HeaderTooSmall},
        {"header size beyond the file", with(Plain(1, 1), [](Bmp& b) { b.headerSize = 0xFFFFFFFF; }),
         BitmapError::TruncatedHeader},
        {"RLE8", with(Plain(1, 1, 8), [](Bmp& b) { b.compression = 1; }), BitmapError::Compressed},
        {"RLE4", with(Plain(1, 1, 4), [](Bmp& b) { b.compression = 2; }), BitmapError::Compressed},
        {"bit fields, 16 bits", with(Plain(1, 1, 16), [](Bmp& b) { b.compression = 3; }),
         BitmapError::Compressed},
        {"bit fields, 32 bits", with(Plain(1, 1, 32), [](Bmp& b) { b.compression = 3; }),
         BitmapError::Compressed},
        {"JPEG", with(Plain(1, 1), [](Bmp& b) { b.compression = 4; }), BitmapError::Compressed},
        {"top-down", Plain(2, -2).Bytes(), BitmapError::TopDown},
        {"height 0", Plain(2, 0).Bytes(), BitmapError::NoPixels},
        {"width 0", Plain(0, 2).Bytes(), BitmapError::BadWidth},
        {"negative width", Plain(-2, 2).Bytes(), BitmapError::BadWidth},
        {"negative width and height pass the sizes but give no picture", Plain(-4, -4).Bytes(),
         BitmapError::BadWidth},
        {"bit count 0", Plain(4, 1, 0).Bytes(), BitmapError::NoPixels},
        {"bit count 2", Plain(4, 1, 2).Bytes(), BitmapError::BadBitCount},
        {"bit count 15", Plain(4, 1, 15).Bytes(), BitmapError::BadBitCount},
        {"bit count 48", Plain(4, 1, 48).Bytes(), BitmapError::BadBitCount},
        {"bit count 64", Plain(4, 1, 64).Bytes(), BitmapError::BadBitCount},
        // P = biClrUsed x 4 overflows unsigned 32 bits.
        {"colour table bytes overflow", with(Plain(1, 1, 8), [](Bmp& b) { b.coloursUsed = 0x40000000; }),
         BitmapError::SizeOverflow},
        // P = 0xFFFFFFDC fits, 40 + P does not.
        {"header plus colour table overflows",
         with(Plain(1, 1, 8), [](Bmp& b) { b.coloursUsed = 0x3FFFFFF7; }), BitmapError::SizeOverflow},
        // 89478486 x 24 > 2^31 - 1.
        {"width x bit count overflows", Plain(89478486, 1).Bytes(), BitmapError::SizeOverflow},
        {"width x bit count + 31 overflows", Plain(maxInt - 20, 1, 1).Bytes(), BitmapError::SizeOverflow},
        // S = 40000, 40000 x 53688 > 2^31 - 1.
        {"row bytes x height overflows", Plain(10000, 53688, 32).Bytes(), BitmapError::SizeOverflow},
        // S = -39996 (division toward zero), -39996 x -53700 > 2^31 - 1.
        {"negative row bytes x height overflows", Plain(-10000, -53700, 32).Bytes(),
         BitmapError::SizeOverflow},
        {"wider than 16384", Plain(16385, 1, 1).Bytes(), BitmapError::TooLarge},
        {"higher than 16384", Plain(1, 16385, 1).Bytes(), BitmapError::TooLarge},
        {"decoded image over 256 MiB", Plain(8192, 8193, 1).Bytes(), BitmapError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapResult result = Decode(c.bytes);
        EXPECT_EQ(result.error, c.error) << BitmapErrorText(result.error);
        EXPECT_TRUE(result.image.empty());
    }
}

TEST(BmpReader, LargestPicturesWithinTheLimits) {
    // The real limits: a row of 16384 is taken.
    const BitmapResult wide = Decode(Plain(16384, 1, 1).Bytes());
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide.image.width, 16384);

    // The byte limit is inclusive: 4 x 4 pixels are 64 bytes.
    const BitmapLimits small{16384, 64};
    EXPECT_TRUE(Decode(Plain(4, 4).Bytes(), small).ok());
    EXPECT_EQ(Decode(Plain(4, 5).Bytes(), small).error, BitmapError::TooLarge);
    EXPECT_EQ(Decode(Plain(5, 4).Bytes(), small).error, BitmapError::TooLarge);
}

TEST(BmpReader, NullBufferIsAnEmptyFile) {
    EXPECT_EQ(DecodeBitmap(nullptr, 0).error, BitmapError::TruncatedHeader);
    EXPECT_EQ(DecodeBitmap(nullptr, 100).error, BitmapError::TruncatedHeader);
}

// The same files as GDI makes them into display bitmaps (frozen from Wine by
// golden/bmp_gdi/make-golden.py): every depth at several widths, short colour
// tables, every 5-bit channel value, shifted and cut files, longer headers.
TEST(BmpReader, PixelsEqualWhatGdiMakes) {
    std::ifstream in(std::string(SORIKA_TEST_DATA) + "/golden/bmp_gdi/gdi-pixels.txt");
    ASSERT_TRUE(in) << "golden/bmp_gdi/gdi-pixels.txt";
    std::string line;
    int cases = 0;
    auto hexValue = [](const std::string& text, std::size_t at, std::size_t digits) {
        return static_cast<std::uint32_t>(std::stoul(text.substr(at, digits), nullptr, 16));
    };
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) != 0) continue;
        const std::string name = line.substr(5);
        SCOPED_TRACE(name);
        std::string fileLine, sizeLine;
        ASSERT_TRUE(std::getline(in, fileLine) && fileLine.rfind("file ", 0) == 0);
        ASSERT_TRUE(std::getline(in, sizeLine) && sizeLine.rfind("size ", 0) == 0);
        Bytes bytes;
        for (std::size_t i = 5; i + 1 < fileLine.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(hexValue(fileLine, i, 2)));
        int width = 0, height = 0;
        std::sscanf(sizeLine.c_str(), "size %d %d", &width, &height);
        std::vector<Pixel> expected;
        for (int y = 0; y < height; ++y) {
            ASSERT_TRUE(std::getline(in, line));
            for (std::size_t at = 0; at + 6 <= line.size(); at += 7)
                expected.push_back(hexValue(line, at, 6));
        }
        ExpectImage(Decode(bytes), width, height, expected);
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

// Reading from the file system goes through the same rules.
class BmpFile : public ::testing::Test {
protected:
    // Test programs of several build trees run at once: a folder of its own.
    std::filesystem::path dir_ =
        std::filesystem::path(::testing::TempDir()) /
        ("bmp_reader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(std::random_device{}()));
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

TEST_F(BmpFile, ReadsFilesLikeBuffers) {
    Bmp bmp;
    bmp.headerSize = 124;
    bmp.bitCount = 8;
    bmp.width = 3;
    bmp.height = 4;
    bmp.coloursUsed = 1000;  // skipped past after the first 256 entries
    bmp.table = FullTable(1000);
    bmp.rows = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    Bytes bytes = bmp.Bytes();
    bytes.resize(bytes.size() - 3);  // the top row keeps its first byte
    const BitmapResult fromMemory = Decode(bytes);
    ASSERT_TRUE(fromMemory.ok());
    EXPECT_EQ(fromMemory.image.at(0, 0), Entry(10));
    EXPECT_EQ(fromMemory.image.at(1, 0), Entry(0));
    const BitmapResult fromFile = ReadBitmapFile(Write("cut.bmp", bytes).c_str());
    ASSERT_TRUE(fromFile.ok());
    EXPECT_EQ(fromFile.image.pixels, fromMemory.image.pixels);

    Bmp longHeader = Plain(1, 1);
    longHeader.headerSize = 100000;
    EXPECT_EQ(ReadBitmapFile(Write("long.bmp", longHeader.Bytes()).c_str()).error, BitmapError::None);
    Bytes cutHeader = longHeader.Bytes();
    cutHeader.resize(14 + 99999);
    EXPECT_EQ(ReadBitmapFile(Write("cuthead.bmp", cutHeader).c_str()).error, BitmapError::TruncatedHeader);
}

TEST_F(BmpFile, FilesThatCannotBeRead) {
    EXPECT_EQ(ReadBitmapFile(nullptr).error, BitmapError::CannotOpen);
    EXPECT_EQ(ReadBitmapFile("").error, BitmapError::CannotOpen);
    EXPECT_EQ(ReadBitmapFile((dir_ / "missing.bmp").string().c_str()).error, BitmapError::CannotOpen);
    EXPECT_EQ(ReadBitmapFile(dir_.string().c_str()).error, BitmapError::NotRegularFile);
    EXPECT_EQ(ReadBitmapFile("/dev/zero").error, BitmapError::NotRegularFile);
}

// A FIFO with no writer would hold a blocking open forever: the reader must
// come back at once and refuse it.  Should it hang, the test opens the FIFO
// itself so that the reader's thread can end.
TEST_F(BmpFile, AFifoIsRefusedWithoutWaiting) {
    const std::string fifo = (dir_ / "fifo.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [&] { return ReadBitmapFile(fifo.c_str()).error; });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader waits on the FIFO";
        // A writer that comes and goes: the open returns, the read ends.
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        reading.wait();
        return;
    }
    EXPECT_EQ(reading.get(), BitmapError::NotRegularFile);
}

// Bytes the process read through system calls, from /proc/self/io.
std::uint64_t BytesReadSoFar() {
    std::ifstream in("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (in >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// A colour table of almost 4 GiB declared in a sparse file of 8.6 GB that
// really is that long: the table is passed over by position, bounded by the
// file's size, never read through.
TEST_F(BmpFile, AHugeColourTableInAHugeSparseFileIsNotReadThrough) {
    Bmp bmp;
    bmp.bitCount = 8;
    bmp.width = 2;
    bmp.height = 2;
    bmp.coloursUsed = 0x3FFFFFF0;
    bmp.table = {0x123456};
    Bytes bytes = bmp.Bytes();
    bytes.resize(60);
    const std::string path = Write("sparse.bmp", bytes);
    if (::truncate(path.c_str(), 8600000000LL) != 0) GTEST_SKIP() << "no sparse file of 8.6 GB here";
    const std::uint64_t before = BytesReadSoFar();
    const BitmapResult read = ReadBitmapFile(path.c_str());
    const std::uint64_t readBytes = BytesReadSoFar() - before;
    // The pixels lie in the hole behind the table: zeros, colour entry 0.
    ExpectImage(read, 2, 2, std::vector<Pixel>(4, 0x123456));
    EXPECT_LT(readBytes, std::uint64_t{1} << 20);
}

// picture-dump writes the decoded picture as P6, or one line naming the
// reason and exit code 1.
TEST_F(BmpFile, PictureDumpTool) {
    const std::string tool = std::string(SORIKA_TOOLS_DIR) + "/picture-dump";
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    const std::string good = Write("good.bmp", bmp.Bytes());
    const std::string out = (dir_ / "out.ppm").string();
    const std::string err = (dir_ / "err.txt").string();
    auto run = [&](const std::string& file) {
        return std::system(
            (SORIKA_TOOL_EMULATOR "'" + tool + "' '" + file + "' > '" + out + "' 2> '" + err + "'").c_str());
    };
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };

    ASSERT_EQ(run(good), 0);
    EXPECT_EQ(slurp(out), std::string("P6\n2 2\n255\n") + "\x09\x08\x07\x0C\x0B\x0A\x03\x02\x01\x06\x05\x04");
    EXPECT_EQ(slurp(err), "");

    Bmp topDown = bmp;
    topDown.height = -2;
    const int status = run(Write("topdown.bmp", topDown.Bytes()));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string message = slurp(err);
    EXPECT_NE(message.find(BitmapErrorText(BitmapError::TopDown)), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

}  // namespace
}  // namespace sorika
