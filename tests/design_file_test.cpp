// Design files: the 36- and 296-byte layouts, short and long files, paths
// without a NUL, files that are no regular files, saves that fail half way
// and say why, the temporary files of saves cut off, permission bits,
// links and long names.
#include "files/design_file.h"
#include "platform/posix/reg_file_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::ReadText;
using testing::ScratchDir;
using testing::ScriptedFileLayer;
using testing::WriteText;

// Copies by length and not up to a NUL, so a comparison of two results covers the whole buffer,
// including whatever stands behind a path's NUL.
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
    // The 36 bytes run from 0x10 to 0x33 and all differ, so a lost, swapped or shifted byte shows
    // in a comparison. Going through FromBytes and not through the fields gives the reserved bytes
    // values too.
    sorika::RecordBytes<DesignRecord> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(0x10 + i);
    DesignRecord d;
    FromBytes(d, bytes);
    // Set after FromBytes, which has just put the ramp's own value, 0x2F from byte 31, into this
    // field.
    d.pattern = pattern;
    return d;
}
std::string StoredDesign(Pattern pattern) { return Stored(Design(pattern)); }

// A path buffer of the full stored size. The whole buffer is filled with tail first and the text
// with its NUL is laid over it, so a tail other than 0 marks the bytes behind the NUL. The text
// must be shorter than kPathBytes, as its length is not checked here.
struct Path {
    char bytes[kPathBytes] = {};
    explicit Path(const char* text, char tail = 0) {
        std::memset(bytes, tail, sizeof bytes);
        std::memcpy(bytes, text, std::strlen(text) + 1);
    }
};

// Only the Bitmap pattern brings the path along: 36 record bytes and 260 path bytes make 296. The
// number 200 stands for a pattern byte given by value; it is saved as it is and counts as a
// pattern without a picture.
TEST(DesignFileSave, ThirtySixBytesOrTheWholePathBufferBehind) {
    ScratchDir dir;
    // The bytes behind the path's NUL go along as the buffer holds them.
    const Path path("/pictures/dial.bmp", 'x');
    struct Case {
        Pattern pattern;
        std::size_t size;
    };
    // All four cases save to the same name, so the later ones replace a file, and the last one
    // replaces a short file with a long one.
    for (const Case& c : {Case{Pattern::Target1, 36}, Case{Pattern::MonoColor, 36}, Case{Pattern{200}, 36},
                          Case{Pattern::Bitmap, 296}}) {
        SCOPED_TRACE(static_cast<int>(c.pattern));
        const DesignRecord d = Design(c.pattern);
        ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "a.srk", d, path.bytes));
        const std::string file = ReadText(dir / "a.srk");
        // Must be an ASSERT: substr(36) below throws when the file is shorter than 36 bytes.
        ASSERT_EQ(file.size(), c.size);
        EXPECT_EQ(file.substr(0, 36), Stored(d));
        if (c.size == 296) {
            EXPECT_EQ(file.substr(36), Bytes(path.bytes, kPathBytes));
        }
    }
    // Saved over an existing file without a question; nothing else is left.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.srk"});
}

// The path's buffer ends in 'q' and not in a NUL, yet it must come back unchanged: a NUL earlier
// in the buffer is enough for the loader to leave the last byte alone.
TEST(DesignFileSave, RoundTripKeepsEveryByteTheReservedOnesToo) {
    ScratchDir dir;
    for (Pattern p : {Pattern::YinYang, Pattern::Bitmap}) {
        const DesignRecord saved = Design(p);
        const Path path("/x.bmp", 'q');
        ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "r.srk", saved, path.bytes));
        DesignRecord read{};
        // Starts as all zeros, so the 'q' bytes compared below can only have come from the file.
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
    // The braces zero the record, so reserved[1], which is never set below, gives the 00 in the
    // middle of "ab00ef".
    DesignRecord d{};
    // The lowest byte is stored first: 0x00332211 becomes 11 22 33 00 in the file, and handColour
    // 0x00010203 becomes 03 02 01 00.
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
    // Written out by hand because a round trip alone would still pass if writing and reading both
    // used the same wrong byte order. The parts are 16, 12, 5 and 3 bytes, 36 in all.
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

    // The bytes just checked against the literal are now read back, so the reader is held to the
    // same layout and not merely to the writer's habits.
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

// A load lays the file's bytes over what is in memory, and whatever the file is too short to
// supply keeps its old value. The path is taken only when the loaded record has the Bitmap
// pattern, and a short file still counts as a successful load.
TEST(DesignFileLoad, TakesWhatTheFileHas) {
    const DesignRecord before = Design(Pattern::Check2);  // in memory before the load
    const Path beforePath("/old/picture.bmp", 'o');
    DesignRecord picture = Design(Pattern::Bitmap);
    // Every stored byte but the pattern and what follows.
    {
        sorika::RecordBytes<DesignRecord> bytes = ToBytes(picture);
        // Bytes 0 to 30 lie before the pattern at byte 31. Without this fill the picture record
        // would differ from the one in memory in its pattern byte alone, and a load that skipped
        // the other fields would go unnoticed.
        std::fill_n(bytes.begin(), 31, std::uint8_t{0xEE});
        FromBytes(picture, bytes);
    }
    const std::string pictureBytes = Stored(picture);
    // "/new.bmp" has 8 characters, so the NULs fill it up to exactly 260 bytes.
    const std::string newPath = std::string("/new.bmp") + std::string(kPathBytes - 8, '\0');
    struct Case {
        const char* name;
        std::string file;
        std::string record;  // the 36 bytes after the load
        std::string path;    // the 260 bytes after the load
    };
    const std::string oldRecord = Stored(before), oldPath = Bytes(beforePath.bytes, kPathBytes);
    // Each expected value is a whole buffer, old bytes included. For the cut path, "/ab" over
    // "/old/picture.bmp" leaves "/abd/picture.bmp", since only the first three bytes are replaced.
    // For the path without a NUL, the last of the 260 bytes gives way to the terminator, which
    // leaves 259 characters.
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
        // Fresh copies for each case, so that nothing loaded by one case can pass for the old
        // contents in the next.
        DesignRecord record = before;
        Path path = beforePath;
        EXPECT_TRUE(ReadDesignFile(PosixFileLayer(), dir / "in.srk", record, path.bytes));
        EXPECT_EQ(testing::Hex(ToBytes(record).data(), 36), testing::Hex(c.record.data(), 36));
        EXPECT_EQ(testing::Hex(path.bytes, kPathBytes), testing::Hex(c.path.data(), kPathBytes));
        EXPECT_EQ(ReadText(dir / "in.srk"), c.file) << "loading changed the file";
    }
}

// An ordinary open of a pipe for reading waits until a writer comes, and /dev/zero never ends, so
// a loader that treated them as files would hang here and not just fail. On a refusal the record
// and the path must both stay as they were.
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

// Runs the same save once for each step that can fail. The old file has 296 bytes and the new
// design would have 36, so a file cut short or partly overwritten cannot look like the old one.
// The check of the names shows that the temporary file is gone as well.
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

// A rename asks for write permission on the folder and not on the file it replaces. A save that
// works by rename must therefore check the target itself, or it would replace a read-only file or
// put a regular file in place of a pipe.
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
    // The pipe must still be a pipe: its name alone would look the same in the list below if a
    // regular file had taken its place.
    ASSERT_EQ(::lstat((dir / "pipe.srk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.srk", "locked.srk", "pipe.srk"}));
}

// A rename onto a link replaces the link and leaves the file behind it untouched, so the save has
// to find the real file first and put the new one there.
TEST(DesignFileSave, KeepsTheModeOfTheFileItReplacesAndALinkStaysALink) {
    ScratchDir dir;
    const Path path("");
    WriteText(dir / "real.srk", "old");
    // Set by chmod, which the umask does not affect, so the expected 0640 holds in any
    // environment.
    ASSERT_EQ(::chmod((dir / "real.srk").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.srk", (dir / "link.srk").c_str()), 0);
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "link.srk", Design(Pattern::Target1), path.bytes));
    struct stat st {};
    // lstat looks at the link itself; the stat below would follow it and could not tell a link
    // from a file.
    ASSERT_EQ(::lstat((dir / "link.srk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real.srk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(dir / "real.srk").size(), 36u);
}

// Permission bits including set-id and sticky. On failure it gives ~0u, which no result masked
// with 07777 can equal, so a missing file fails the comparison.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : ~0u;
}

// A new file takes 0666 less the umask, as any document the user makes; a
// replaced one keeps its bits, whatever the umask.
TEST(DesignFileSave, ANewFileTakesTheUmaskAReplacedOneKeepsItsBits) {
    const Path path("");
    struct Case {
        mode_t umask;
        unsigned created;
    };
    // The mask takes bits away from 0666: 027 removes write from the group and everything from
    // others, which leaves 0640.
    for (const Case& c : {Case{027, 0640}, Case{002, 0664}, Case{022, 0644}, Case{077, 0600}}) {
        SCOPED_TRACE(c.umask);
        ScratchDir dir;
        WriteText(dir / "old.srk", "old");
        // 0604 would lose its read bit for others under the masks 027 and 077, so applying the
        // umask to a replaced file would show.
        ASSERT_EQ(::chmod((dir / "old.srk").c_str(), 0604), 0);
        // The umask belongs to the whole process. Both results are kept in variables and the old
        // mask is put back before the first ASSERT, because a failing ASSERT leaves the test at
        // once and would let the changed mask leak into later tests.
        const mode_t before = ::umask(c.umask);
        const bool created =
            WriteDesignFile(PosixFileLayer(), dir / "new.srk", Design(Pattern::Target1), path.bytes);
        const bool replaced =
            WriteDesignFile(PosixFileLayer(), dir / "old.srk", Design(Pattern::Target1), path.bytes);
        ::umask(before);
        ASSERT_TRUE(created && replaced);
        EXPECT_EQ(ModeOf(dir / "new.srk"), c.created);
        EXPECT_EQ(ModeOf(dir / "old.srk"), 0604u);
        EXPECT_EQ(ReadText(dir / "old.srk").size(), 36u);
    }
}

// A link whose file does not exist yet: the file is made where the link
// points, in that folder, and the link stays a link.
TEST(DesignFileSave, ADanglingLinkGetsItsFileAndStaysALink) {
    const Path path("");
    struct Case {
        const char* points;  // what the link says
        const char* file;    // the file made, from the scratch folder
    };
    // A relative link counts from the folder the link is in, not from the working directory.
    // "../save/sub/real.srk" thus climbs out of "save" and back into it, which is why the test
    // works in a subfolder of known name.
    const Case cases[] = {
        {"real.srk", "real.srk"},
        {"sub/real.srk", "sub/real.srk"},
        {"../save/sub/real.srk", "sub/real.srk"},
        {"chain.srk", "sub/end.srk"},  // a link to a link that dangles
        {"", "abs/real.srk"},          // absolute: filled in below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDir scratch;
        const std::string dir = scratch / "save";
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((dir + "/abs").c_str(), 0700), 0);
        ASSERT_EQ(::symlink("sub/end.srk", (dir + "/chain.srk").c_str()), 0);
        // The scratch folder's name is known only at run time, so the absolute target has to be
        // put together here.
        const std::string points = *c.points != '\0' ? std::string(c.points) : dir + "/" + c.file;
        ASSERT_EQ(::symlink(points.c_str(), (dir + "/link.srk").c_str()), 0);
        ASSERT_TRUE(
            WriteDesignFile(PosixFileLayer(), dir + "/link.srk", Design(Pattern::Target1), path.bytes));
        EXPECT_EQ(ReadText(dir + "/" + c.file), StoredDesign(Pattern::Target1));
        struct stat st {};
        ASSERT_EQ(::lstat((dir + "/link.srk").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        // Also lstat, so that a further link in the file's place would not pass for a regular
        // file.
        ASSERT_EQ(::lstat((dir + "/" + c.file).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // Nothing left beside the link or beside the file.
        for (const std::string& sub : {std::string("save"), std::string("save/sub"), std::string("save/abs")})
            for (const std::string& name : scratch.Names(sub))
                EXPECT_NE(name[0], '.') << sub << "/" << name;
    }
}

// The temporary file has a short name of its own, so every name the folder
// takes saves; a name too long for the folder says why.
TEST(DesignFileSave, ANameOfUpTo255BytesSaves) {
    const Path path("");
    // The lengths include ".srk". A temporary name built from the file's own, as in
    // ".NAME.srk.XXXXXX", is 8 bytes longer: 250 would grow to 258, past the usual limit of 255.
    for (const std::size_t length : {250u, 251u, 255u}) {
        SCOPED_TRACE(length);
        ScratchDir dir;
        const std::string name = std::string(length - 4, 'n') + ".srk";
        std::string reason;
        EXPECT_TRUE(
            WriteDesignFile(PosixFileLayer(), dir / name, Design(Pattern::Target1), path.bytes, &reason))
            << reason;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{name});
    }
}

// A save that fails says why, in the system's words, and leaves the old file
// (or nothing) as it was.
TEST(DesignFileSave, AFailedSaveGivesTheSystemsReason) {
    const Path path("");
    struct Case {
        const char* what;
        std::string name;
        const char* failing;  // a call the layer refuses, or none
        std::string reason;
    };
    // Each strerror text is copied into a string at once, as a later call may reuse its buffer.
    // The long name has 252 + 4 = 256 bytes, one more than a name may have.
    const Case cases[] = {
        {"a folder where the file should be", "folder.srk", "", std::strerror(EISDIR)},
        {"a folder that does not exist", "missing/d.srk", "", std::strerror(ENOENT)},
        {"a name too long for the folder", std::string(252, 'n') + ".srk", "", std::strerror(ENAMETOOLONG)},
        {"a full disk", "old.srk", "Write", "refused by the test"},
        {"a rename that fails", "old.srk", "Rename", "refused by the test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        ASSERT_EQ(::mkdir((dir / "folder.srk").c_str(), 0700), 0);
        WriteText(dir / "old.srk", "old");
        // Taken before the save, so the comparison at the end finds both a leftover temporary file
        // and a target that should not have been made.
        const std::vector<std::string> before = dir.Names();
        ScriptedFileLayer files;
        files.failing = c.failing;
        std::string reason;
        EXPECT_FALSE(WriteDesignFile(files, dir / c.name, Design(Pattern::Target1), path.bytes, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(ReadText(dir / "old.srk"), "old");
        EXPECT_EQ(dir.Names(), before);
    }
}

// A save clears the temporary files that saves cut off left in its folder,
// today's short names and the older ".NAME.srk.XXXXXX" ones; a file some
// save still holds stays, and so does every other file.
TEST(DesignFileSave, RemovesTheTemporaryFilesNoProcessHolds) {
    struct Case {
        const char* name;
        bool held;
        bool stays;
    };
    // Among the files nobody holds, those that go end in 6 or 8 letters and digits after
    // ".sorika-" or after ".NAME.srk.". An ending of 3 or 5 characters, a dash in it, no leading
    // dot, no ".srk" or no name before ".srk" is enough to keep a file.
    const Case cases[] = {
        {".sorika-a1B2c3", false, false},    {".sorika-0123abcd", false, false},
        {".sorika-Held42", true, true},      {".old.srk.Xy12Zq", false, false},
        {".x y.srk.9f8e7d6c", false, false}, {".old.srk.heLd99", true, true},
        {".sorika-notes", false, true},      {".sorika-", false, true},
        {".bashrc.backup", false, true},     {".srk.abcdef", false, true},
        {"old.srk.abcdef", false, true},     {".old.srk.abc", false, true},
        {".old.srk.ab-def", false, true},    {"other.srk", false, true},
        {"notes.txt", false, true},
    };
    ScratchDir dir;
    std::vector<int> holds;
    // The save itself creates d.srk, so it belongs in the expected list from the start.
    std::vector<std::string> staying{"d.srk"};
    for (const Case& c : cases) {
        WriteText(dir / c.name, "left behind");
        if (c.stays) staying.push_back(c.name);
        if (!c.held) continue;
        // An flock lock belongs to the open file, not to the process, so a lock taken here also
        // stands in the way of a second open in this same process. The descriptor must stay open
        // until the save is over, since closing it drops the lock.
        holds.push_back(::open((dir / c.name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(holds.back(), LOCK_EX | LOCK_NB), 0) << c.name;
    }
    // The name fits the pattern of a temporary file, so only its being a folder keeps it.
    ASSERT_EQ(::mkdir((dir / ".sorika-dir123").c_str(), 0700), 0);  // no regular file
    staying.push_back(".sorika-dir123");
    // Comparing vectors compares their order too, so the expected names are sorted to match the
    // list from Names().
    std::sort(staying.begin(), staying.end());
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), dir / "d.srk", Design(Pattern::Target1), Path("").bytes));
    EXPECT_EQ(dir.Names(), staying);
    for (const int fd : holds)
        ::close(fd);
}

// SIGKILL cannot be caught, so the child gets no chance to tidy up. What is tested is that the
// target changes in one step and that files left by a dead process are recognised as held by
// nobody.
TEST(DesignFileSave, ASavingProcessKilledAtAnyMomentLeavesAWholeFileAndTheNextSaveClearsUp) {
    // The child saves two designs in turn as fast as it can; each kill must
    // leave one of the two whole files.
    ScratchDir dir;
    const std::string target = dir / "d.srk";
    const Path picture("/a/picture/path/long/enough/to/show/a/torn/file.bmp");
    // The two designs are 36 and 296 bytes long, so a mixture or a cut file equals neither.
    const std::string a = StoredDesign(Pattern::Target1);
    const std::string b = StoredDesign(Pattern::Bitmap) + Bytes(picture.bytes, kPathBytes);
    // The target is whole before the first child starts, so a kill that comes before any save
    // still finds a valid file.
    WriteText(target, a);
    // A fixed seed repeats the same delays in each run, though the point the child has reached
    // still depends on the scheduler.
    std::mt19937 random(20240602);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into the test framework. It leaves through _exit, which runs
        // no destructors or exit handlers, so it cannot remove the scratch folder the parent is
        // still using.
        if (child == 0) {
            for (int i = 0; i < 100000; ++i)
                WriteDesignFile(PosixFileLayer(), target,
                                Design(i % 2 == 0 ? Pattern::Bitmap : Pattern::Target1), picture.bytes);
            ::_exit(0);
        }
        // From 0 to 3999 microseconds, so kills fall anywhere from before the first save to many
        // saves later.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(child, SIGKILL);
        // The wait does more than collect the child: kill only sends the signal, and until the
        // child has ended it could still replace the file while the parent reads it.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadText(target);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    // A process's locks go when it dies, so this save can clear whatever the last kill left
    // behind, and only the target remains.
    ASSERT_TRUE(WriteDesignFile(PosixFileLayer(), target, Design(Pattern::Target1), picture.bytes));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"d.srk"});
}

}  // namespace
}  // namespace sorika
