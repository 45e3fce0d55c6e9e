// Design files: the 36- and 296-byte layouts, short and long files, paths
// without a NUL, files that are no regular files, and saves that fail half
// way.
#include "files/design_file.h"
#include "platform/posix/reg_file_layer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::ReadText;
using testing::ScratchDir;
using testing::ScriptedFileLayer;
using testing::WriteText;

// Checks WriteDesignFile and ReadDesignFile on files in a scratch folder. Design() makes a record
// of known bytes and Path a full path buffer, and the tests compare raw bytes on both sides of a
// save or a load. PosixFileLayer works on the real file system, while ScriptedFileLayer takes its
// place where a step must fail or writing must be denied. Saves are judged by the bytes on disk
// and the names left in the folder, loads by what changed in the caller's record and path.
DesignRecord Design(Pattern pattern) {
    DesignRecord d{};
    // Each byte gets its own value, 0x10 up to 0x33 for 36 bytes, so a shifted, swapped or lost
    // byte shows in a comparison.
    for (std::size_t i = 0; i < sizeof d; ++i)
        reinterpret_cast<std::uint8_t*>(&d)[i] = std::uint8_t(0x10 + i);
    // Set after the loop, which would otherwise overwrite it.
    d.pattern = pattern;
    return d;
}

std::string Bytes(const void* data, std::size_t size) {
    // The explicit size keeps NUL bytes in the string, so comparisons run over the full length.
    return std::string(static_cast<const char*>(data), size);
}
// The 36 bytes of Design(pattern).
std::string RecordBytes(Pattern pattern) {
    const DesignRecord d = Design(pattern);
    return Bytes(&d, sizeof d);
}

struct Path {
    char bytes[kPathBytes] = {};
    explicit Path(const char* text, char tail = 0) {
        // Fills the buffer before the text goes in; a non-zero tail makes the bytes behind the NUL
        // recognisable. The text and its NUL must fit into kPathBytes, as nothing here checks it.
        std::memset(bytes, tail, sizeof bytes);
        // The + 1 copies the NUL too; without it a tail of 'x' would run on from the text to the
        // end of the buffer.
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
    // Only Bitmap brings the path along: 36 + 260 = 296 bytes. The raw value 200 gets the short
    // layout like the two named patterns beside it.
    for (const Case& c : {Case{Pattern::Target1, 36}, Case{Pattern::MonoColor, 36}, Case{Pattern{200}, 36},
                          Case{Pattern::Bitmap, 296}}) {
        SCOPED_TRACE(static_cast<int>(c.pattern));
        const DesignRecord d = Design(c.pattern);
        ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "a.srk", d, path.bytes));
        const std::string file = ReadText(dir / "a.srk");
        // Stops the test on a wrong size, since substr(36) below throws on a file shorter than 36
        // bytes.
        ASSERT_EQ(file.size(), c.size);
        EXPECT_EQ(file.substr(0, 36), Bytes(&d, 36));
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
        // Starts as zeros throughout, so a 'q' found behind the NUL after the load can only have
        // come from the file.
        Path readPath("");
        ASSERT_TRUE(ReadDesignFile(PosixFileLayer(), dir / "r.srk", read, readPath.bytes));
        EXPECT_EQ(Bytes(&read, 36), Bytes(&saved, 36));
        if (p == Pattern::Bitmap) {
            EXPECT_EQ(Bytes(readPath.bytes, kPathBytes), Bytes(path.bytes, kPathBytes));
        }
    }
}

// A load lays the file's bytes over what is in memory: bytes the file lacks keep their old values,
// and a short file still counts as success. The path is taken only when the record says Bitmap.
TEST(DesignFileLoad, TakesWhatTheFileHas) {
    const DesignRecord before = Design(Pattern::Check2);  // in memory before the load
    const Path beforePath("/old/picture.bmp", 'o');
    DesignRecord picture = Design(Pattern::Bitmap);
    // Stopping at 31 bytes leaves the Bitmap value standing; were it overwritten, the path behind
    // the record would not be read.
    std::memset(&picture, 0xEE, 31);  // every field but the pattern and what follows
    const std::string pictureBytes = Bytes(&picture, 36);
    // "/new.bmp" has 8 characters, so the zeros bring it to 260 bytes. They are appended as a
    // counted string because a literal would end at its first NUL.
    const std::string newPath = std::string("/new.bmp") + std::string(kPathBytes - 8, '\0');
    struct Case {
        const char* name;
        std::string file;
        std::string record;  // the 36 bytes after the load
        std::string path;    // the 260 bytes after the load
    };
    const std::string oldRecord = Bytes(&before, 36), oldPath = Bytes(beforePath.bytes, kPathBytes);
    // With 10 bytes in the file, the record is ten times 0x7F followed by its old bytes from
    // offset 10. With "/ab" behind the record, the path gets 3 new bytes and keeps the old ones
    // from offset 3.
    const Case cases[] = {
        {"empty: nothing changes", "", oldRecord, oldPath},
        {"10 bytes: colour 1, colour 2 and red and green of colour 3", std::string(10, '\x7F'),
         std::string(10, '\x7F') + oldRecord.substr(10), oldPath},
        {"36 bytes, another pattern", RecordBytes(Pattern::Mondrian), RecordBytes(Pattern::Mondrian),
         oldPath},
        {"36 bytes of the picture pattern: the path stays", pictureBytes, pictureBytes, oldPath},
        {"296 bytes of the picture pattern", pictureBytes + newPath, pictureBytes, newPath},
        {"a cut path fills the path's leading bytes", pictureBytes + "/ab", pictureBytes,
         "/ab" + oldPath.substr(3)},
        {"a path without a NUL is cut to 259 bytes", pictureBytes + std::string(kPathBytes, 'p'),
         pictureBytes, std::string(kPathBytes - 1, 'p') + std::string(1, '\0')},
        {"past 296 bytes is ignored", pictureBytes + newPath + "trailing bytes", pictureBytes, newPath},
        {"a path after another pattern is not read", RecordBytes(Pattern::Target2) + newPath,
         RecordBytes(Pattern::Target2), oldPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteText(dir / "in.srk", c.file);
        // Fresh copies for each case, so no case sees what an earlier load left behind.
        DesignRecord record = before;
        Path path = beforePath;
        EXPECT_TRUE(ReadDesignFile(PosixFileLayer(), dir / "in.srk", record, path.bytes));
        EXPECT_EQ(testing::Hex(&record, 36), testing::Hex(c.record.data(), 36));
        EXPECT_EQ(testing::Hex(path.bytes, kPathBytes), testing::Hex(c.path.data(), kPathBytes));
        EXPECT_EQ(ReadText(dir / "in.srk"), c.file) << "loading changed the file";
    }
}

TEST(DesignFileLoad, NoRegularFileIsReadAndNothingWaits) {
    ScratchDir dir;
    // Opening a FIFO for reading normally blocks until a writer comes, so a load that merely
    // opened it would hang the test here.
    ASSERT_EQ(::mkfifo((dir / "pipe.srk").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "folder.srk").c_str(), 0700), 0);
    // /dev/zero would supply as many bytes as asked for, so a full read alone does not prove a
    // design file.
    for (const std::string& path : {dir / "pipe.srk", dir / "folder.srk", std::string("/dev/zero"),
                                    dir / "missing.srk", std::string()}) {
        SCOPED_TRACE(path);
        DesignRecord record = Design(Pattern::Check1);
        Path bmp("/kept.bmp");
        EXPECT_FALSE(ReadDesignFile(PosixFileLayer(), path, record, bmp.bytes));
        EXPECT_EQ(Bytes(&record, 36), RecordBytes(Pattern::Check1));
        EXPECT_STREQ(bmp.bytes, "/kept.bmp");
    }
}

// Each step of a save is made to fail in turn. The new bytes must not reach the old file before
// the last step has succeeded, and a temporary already made must be gone again.
TEST(DesignFileSave, AFailedSaveLeavesTheOldFileWholeAndNothingBehind) {
    const Path path("/p.bmp");
    for (const char* step : {"CreateTemporary", "SetMode", "Write", "Sync", "Close", "Rename"}) {
        SCOPED_TRACE(step);
        ScratchDir dir;
        // The old file is a 296-byte picture design and the new one would be 36 bytes, so a save
        // that truncated or overwrote in place would show.
        const std::string old = RecordBytes(Pattern::Bitmap) + Bytes(path.bytes, kPathBytes);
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
    // A rename needs write permission on the folder, not on the file it replaces, so this refusal
    // has to come from a check of the file itself.
    EXPECT_FALSE(WriteDesignFile(files, dir / "locked.srk", Design(Pattern::Target1), path.bytes));
    EXPECT_EQ(ReadText(dir / "locked.srk"), "old");
    for (const char* name : {"pipe.srk", "folder.srk"}) {
        EXPECT_FALSE(WriteDesignFile(PosixFileLayer(), dir / name, Design(Pattern::Target1), path.bytes))
            << name;
    }
    struct stat st {};
    // A rename over the pipe would succeed and leave a regular file under its name, hence the look
    // at the type as well as at the result.
    ASSERT_EQ(::lstat((dir / "pipe.srk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.srk", "locked.srk", "pipe.srk"}));
}

TEST(DesignFileSave, KeepsTheModeOfTheFileItReplacesAndALinkStaysALink) {
    ScratchDir dir;
    const Path path("");
    WriteText(dir / "real.srk", "old");
    // 0640 differs from the 0644 a new file gets below, so a kept mode can be told from the
    // default one.
    ASSERT_EQ(::chmod((dir / "real.srk").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.srk", (dir / "link.srk").c_str()), 0);
    // The save goes through the link: the target gets the new 36 bytes, while lstat, which does
    // not follow links, must still find a link.
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "link.srk", Design(Pattern::Target1), path.bytes));
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "link.srk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real.srk").c_str(), &st), 0);
    // The mask drops the file type, which st_mode carries in its higher bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(dir / "real.srk").size(), 36u);
    // A new file: readable by all, written by its owner.
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "new.srk", Design(Pattern::Target1), path.bytes));
    ASSERT_EQ(::stat((dir / "new.srk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

}  // namespace
}  // namespace sorika
