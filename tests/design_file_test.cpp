// Design files: the 36- and 296-byte layouts, short and long files, paths
// without a NUL, files that are no regular files, and saves that fail half
// way.
#include "files/design_file.h"
#include "platform/posix/reg_file_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::ReadText;
using testing::ScratchDir;
using testing::ScriptedFileLayer;
using testing::WriteText;

std::string Bytes(const void* data, std::size_t size) {
    return std::string(static_cast<const char*>(data), size);
}
// The 36 stored bytes of a record.
std::string Stored(const DesignRecord& d) {
    const sorika::RecordBytes<DesignRecord> bytes = ToBytes(d);
    return Bytes(bytes.data(), bytes.size());
}

// Stored bytes 0x10, 0x11, ... with the pattern's byte set.
DesignRecord Design(Pattern pattern) {
    sorika::RecordBytes<DesignRecord> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(0x10 + i);
    DesignRecord d;
    FromBytes(d, bytes);
    d.pattern = pattern;
    return d;
}
std::string StoredDesign(Pattern pattern) { return Stored(Design(pattern)); }

struct Path {
    char bytes[kPathBytes] = {};
    explicit Path(const char* text, char tail = 0) {
        std::memset(bytes, tail, sizeof bytes);
        std::memcpy(bytes, text, std::strlen(text) + 1);
    }
};

TEST(DesignFileSave, ThirtySixBytesOrTheWholePathBufferBehind) {
    ScratchDir dir;
    // The bytes behind the path's NUL go along as the buffer holds them.
    const Path path("/pictures/dial.bmp", 'x');
    struct Case {
        Pattern pattern;
        std::size_t size;
    };
    for (const Case& c : {Case{Pattern::Target1, 36}, Case{Pattern::MonoColor, 36}, Case{Pattern{200}, 36},
                          Case{Pattern::Bitmap, 296}}) {
        SCOPED_TRACE(static_cast<int>(c.pattern));
        const DesignRecord d = Design(c.pattern);
        ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "a.srk", d, path.bytes));
        const std::string file = ReadText(dir / "a.srk");
        ASSERT_EQ(file.size(), c.size);
        EXPECT_EQ(file.substr(0, 36), Stored(d));
        if (c.size == 296) {
            EXPECT_EQ(file.substr(36), Bytes(path.bytes, kPathBytes));
        }
    }
    // Saved over an existing file without a question; nothing else is left.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.srk"});
}

TEST(DesignFileSave, RoundTripKeepsEveryByteTheReservedOnesToo) {
    ScratchDir dir;
    for (Pattern p : {Pattern::YinYang, Pattern::Bitmap}) {
        const DesignRecord saved = Design(p);
        const Path path("/x.bmp", 'q');
        ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "r.srk", saved, path.bytes));
        DesignRecord read{};
        Path readPath("");
        ASSERT_TRUE(ReadDesignFile(PosixFileLayer(), dir / "r.srk", read, readPath.bytes));
        EXPECT_EQ(Stored(read), Stored(saved));
        if (p == Pattern::Bitmap) {
            EXPECT_EQ(Bytes(readPath.bytes, kPathBytes), Bytes(path.bytes, kPathBytes));
        }
    }
}

// The file's bytes for a record of known fields, as every machine writes and
// reads them: numbers little-endian, the one-byte fields after them.
TEST(DesignFileBytes, NumbersAreLittleEndianOnEveryMachine) {
    DesignRecord d{};
    d.colour[0] = 0x00332211;
    d.colour[1] = 0x00665544;
    d.colour[2] = 0x00998877;
    d.colour[3] = 0x00CCBBAA;
    d.handColour = 0x00010203;
    d.tickColour = 0xFF000000;
    d.frameColour = 0x000000FF;
    d.handThickness = 40;
    d.handShape = HandShape::ThinLine;
    d.tickStyle = TickStyle::Type2;
    d.pattern = Pattern::Bitmap;
    d.frameColourOn = 1;
    d.reserved[0] = 0xAB;
    d.reserved[2] = 0xEF;
    const std::string record =
        "112233004455660077889900aabbcc00"  // the four pattern colours
        "03020100000000ffff000000"          // hands, ticks, frame
        "2802020001"                        // thickness, shape, ticks, pattern, frame on
        "ab00ef";                           // reserved
    const Path path("/d.bmp");
    const std::string file = DesignFileBytes(d, path.bytes);
    ASSERT_EQ(file.size(), 296u);
    EXPECT_EQ(testing::Hex(file.data(), 36), record);
    EXPECT_EQ(file.substr(36), Bytes(path.bytes, kPathBytes));

    ScratchDir dir;
    WriteText(dir / "d.srk", file);
    DesignRecord read{};
    Path readPath("");
    ASSERT_TRUE(ReadDesignFile(PosixFileLayer(), dir / "d.srk", read, readPath.bytes));
    EXPECT_EQ(read.colour[0], 0x00332211u);
    EXPECT_EQ(read.colour[3], 0x00CCBBAAu);
    EXPECT_EQ(read.handColour, 0x00010203u);
    EXPECT_EQ(read.tickColour, 0xFF000000u);
    EXPECT_EQ(read.frameColour, 0x000000FFu);
    EXPECT_EQ(read.handThickness, 40);
    EXPECT_EQ(read.handShape, HandShape::ThinLine);
    EXPECT_EQ(read.tickStyle, TickStyle::Type2);
    EXPECT_EQ(read.frameColourOn, 1);
    EXPECT_EQ(read.reserved[2], 0xEF);
    EXPECT_STREQ(readPath.bytes, "/d.bmp");
    EXPECT_EQ(Stored(read), file.substr(0, 36));
}

TEST(DesignFileLoad, TakesWhatTheFileHas) {
    const DesignRecord before = Design(Pattern::Check2);  // in memory before the load
    const Path beforePath("/old/picture.bmp", 'o');
    DesignRecord picture = Design(Pattern::Bitmap);
    // Every stored byte but the pattern and what follows.
    {
        sorika::RecordBytes<DesignRecord> bytes = ToBytes(picture);
        std::fill_n(bytes.begin(), 31, std::uint8_t{0xEE});
        FromBytes(picture, bytes);
    }
    const std::string pictureBytes = Stored(picture);
    const std::string newPath = std::string("/new.bmp") + std::string(kPathBytes - 8, '\0');
    struct Case {
        const char* name;
        std::string file;
        std::string record;  // the 36 bytes after the load
        std::string path;    // the 260 bytes after the load
    };
    const std::string oldRecord = Stored(before), oldPath = Bytes(beforePath.bytes, kPathBytes);
    const Case cases[] = {
        {"empty: nothing changes", "", oldRecord, oldPath},
        {"10 bytes: colour 1, colour 2 and red and green of colour 3", std::string(10, '\x7F'),
         std::string(10, '\x7F') + oldRecord.substr(10), oldPath},
        {"36 bytes, another pattern", StoredDesign(Pattern::Mondrian), StoredDesign(Pattern::Mondrian),
         oldPath},
        {"36 bytes of the picture pattern: the path stays", pictureBytes, pictureBytes, oldPath},
        {"296 bytes of the picture pattern", pictureBytes + newPath, pictureBytes, newPath},
        {"a cut path fills the path's leading bytes", pictureBytes + "/ab", pictureBytes,
         "/ab" + oldPath.substr(3)},
        {"a path without a NUL is cut to 259 bytes", pictureBytes + std::string(kPathBytes, 'p'),
         pictureBytes, std::string(kPathBytes - 1, 'p') + std::string(1, '\0')},
        {"past 296 bytes is ignored", pictureBytes + newPath + "trailing bytes", pictureBytes, newPath},
        {"a path after another pattern is not read", StoredDesign(Pattern::Target2) + newPath,
         StoredDesign(Pattern::Target2), oldPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteText(dir / "in.srk", c.file);
        DesignRecord record = before;
        Path path = beforePath;
        EXPECT_TRUE(ReadDesignFile(PosixFileLayer(), dir / "in.srk", record, path.bytes));
        EXPECT_EQ(testing::Hex(ToBytes(record).data(), 36), testing::Hex(c.record.data(), 36));
        EXPECT_EQ(testing::Hex(path.bytes, kPathBytes), testing::Hex(c.path.data(), kPathBytes));
        EXPECT_EQ(ReadText(dir / "in.srk"), c.file) << "loading changed the file";
    }
}

TEST(DesignFileLoad, NoRegularFileIsReadAndNothingWaits) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.srk").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "folder.srk").c_str(), 0700), 0);
    for (const std::string& path : {dir / "pipe.srk", dir / "folder.srk", std::string("/dev/zero"),
                                    dir / "missing.srk", std::string()}) {
        SCOPED_TRACE(path);
        DesignRecord record = Design(Pattern::Check1);
        Path bmp("/kept.bmp");
        EXPECT_FALSE(ReadDesignFile(PosixFileLayer(), path, record, bmp.bytes));
        EXPECT_EQ(Stored(record), StoredDesign(Pattern::Check1));
        EXPECT_STREQ(bmp.bytes, "/kept.bmp");
    }
}

TEST(DesignFileSave, AFailedSaveLeavesTheOldFileWholeAndNothingBehind) {
    const Path path("/p.bmp");
    for (const char* step : {"CreateTemporary", "SetMode", "Write", "Sync", "Close", "Rename"}) {
        SCOPED_TRACE(step);
        ScratchDir dir;
        const std::string old = StoredDesign(Pattern::Bitmap) + Bytes(path.bytes, kPathBytes);
        WriteText(dir / "d.srk", old);
        ScriptedFileLayer files;
        files.failing = step;
        EXPECT_FALSE(WriteDesignFile(files, dir / "d.srk", Design(Pattern::Target1), path.bytes));
        EXPECT_EQ(ReadText(dir / "d.srk"), old);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"d.srk"});
    }
}

TEST(DesignFileSave, LeavesAloneWhatIsNoWritableRegularFile) {
    ScratchDir dir;
    const Path path("");
    ASSERT_EQ(::mkfifo((dir / "pipe.srk").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "folder.srk").c_str(), 0700), 0);
    WriteText(dir / "locked.srk", "old");
    ScriptedFileLayer files;
    files.denyWrite = true;  // as for a read-only file
    EXPECT_FALSE(WriteDesignFile(files, dir / "locked.srk", Design(Pattern::Target1), path.bytes));
    EXPECT_EQ(ReadText(dir / "locked.srk"), "old");
    for (const char* name : {"pipe.srk", "folder.srk"}) {
        EXPECT_FALSE(WriteDesignFile(PosixFileLayer(), dir / name, Design(Pattern::Target1), path.bytes))
            << name;
    }
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "pipe.srk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.srk", "locked.srk", "pipe.srk"}));
}

TEST(DesignFileSave, KeepsTheModeOfTheFileItReplacesAndALinkStaysALink) {
    ScratchDir dir;
    const Path path("");
    WriteText(dir / "real.srk", "old");
    ASSERT_EQ(::chmod((dir / "real.srk").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.srk", (dir / "link.srk").c_str()), 0);
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "link.srk", Design(Pattern::Target1), path.bytes));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "link.srk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real.srk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(dir / "real.srk").size(), 36u);
    // A new file: readable by all, written by its owner.
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "new.srk", Design(Pattern::Target1), path.bytes));
    ASSERT_EQ(::stat((dir / "new.srk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

}  // namespace
}  // namespace sorika
