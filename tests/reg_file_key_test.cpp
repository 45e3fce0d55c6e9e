// The key file under the settings store: the atomic replace and its fsyncs,
// failures of single file operations, a saving process killed at random
// moments, permissions, links, the file's place, and the key's query rules.
#include "platform/posix/reg_file_key.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "model/reg_file_format.h"
#include "model/settings_store.h"
#include "settings_test_support.h"

namespace sorika {
namespace {

using testing::ReadText;
using testing::ScratchDir;
using testing::ScriptedFileLayer;
using testing::WriteText;

// Tests tell two saves apart by oldX, so each save uses its own number. The reserved byte and the
// fourth alarm entry give both records some content that is not zero. The path must fit BmpFile
// together with its NUL, since strcpy does not check.
ClockSettings Sample(std::int32_t oldX, const char* path) {
    ClockSettings s;
    // Clears the tail of BmpFile too, so that two samples with the same arguments are the same
    // bytes and save as the same text.
    std::memset(&s, 0, sizeof s);
    s.OldX = oldX;
    s.Design.reserved[1] = 0x5A;
    s.Alarm.entry[3] = {6, 45, 1, 1};
    std::strcpy(s.BmpFile, path);
    return s;
}

// A load also counts as a start of the clock: it clears abandoned temporary files and creates the
// key file if there is none. Tests that call this for its side effects rely on that.
ClockSettings LoadFrom(SettingsHive& hive) {
    ClockSettings s;
    LoadSettings(s, hive, ClassicWindowsEnvironment());
    return s;
}

// Each test begins with a complete key file on disk, written through the real file layer, in a
// folder of its own. Tests then save or load through a second hive and compare the result with
// oldText.
class KeyFile : public ::testing::Test {
protected:
    void SetUp() override {
        RegFileHive hive(path, PosixFileLayer());
        // The killed-process test expects oldText to equal what its child writes for its first
        // settings, so this sample and this rectangle must stay the same as the ones used there.
        SaveSettings(Sample(1, "/old.bmp"), Rect{1, 2, 49, 50}, hive);
        oldText = ReadText(path);
        // A fatal failure here keeps the test body from running. Otherwise a failed first save
        // would leave oldText empty, and comparisons with it would mean nothing.
        ASSERT_NE(oldText.find("\"OldX\"=dword:00000001"), std::string::npos);
    }

    // Must be declared before path, whose initialiser uses it: members are initialised in the
    // order of declaration.
    ScratchDir dir;
    std::string path = dir / "SORIKA.reg";
    std::string oldText;
    // Passes the calls on to the real file system, records their names in calls, and refuses the
    // one named in failing.
    ScriptedFileLayer files;
};

TEST_F(KeyFile, SaveWritesSyncsRenamesThenSyncsTheFolder) {
    RegFileHive hive(path, files);
    SaveSettings(Sample(2, "/new.bmp"), Rect{}, hive);
    // The order is what makes the save atomic. The old text is read first because the new file is
    // built from it. Sync must come before Rename, or a power loss could leave the final name on a
    // file without its data. SyncDirectory comes last because it makes the rename itself durable.
    // RemoveOrphans is missing because a save is not a start.
    EXPECT_EQ(files.calls, (std::vector<std::string>{"ReadFile", "CanWrite", "CreateTemporary", "SetMode",
                                                     "Write", "Sync", "Close", "Rename", "SyncDirectory"}));
    EXPECT_NE(ReadText(path).find("\"OldX\"=dword:00000002"), std::string::npos);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SORIKA.reg"});
}

// The parameter is the name of the file operation that fails.
class FailedStep : public KeyFile, public ::testing::WithParamInterface<const char*> {};

// Nothing touches the old file until Rename succeeds, so a failure at any of these steps must
// leave it byte for byte as it was.
TEST_P(FailedStep, LeavesTheOldFileWholeAndNothingBehindAndSaysSo) {
    files.failing = GetParam();
    RegFileHive hive(path, files);
    ::testing::internal::CaptureStderr();
    // The new path is longer than the old one, so a partly replaced file could not equal oldText.
    SaveSettings(Sample(2, "/a/new/and/longer/path.bmp"), Rect{}, hive);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The message names the file after links are followed, so the expected text has to resolve the
    // path in the same way. The reason after the colon is the one the scripted layer gives.
    EXPECT_EQ(said, "sorika: the settings were not saved to " + files.ResolveLinks(path) +
                        ": refused by the test\n");
    EXPECT_EQ(ReadText(path), oldText);
    // Also holds for the steps after CreateTemporary, so the failing save has to remove its own
    // temporary file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SORIKA.reg"});
    // The scripted layer would go on refusing its step, so the check reads through the real one.
    RegFileHive plain(path, PosixFileLayer());
    EXPECT_EQ(LoadFrom(plain).OldX, 1);
}

// SyncDirectory is not in the list because it runs after Rename, when the old file is already
// gone; the next test covers it.
INSTANTIATE_TEST_SUITE_P(Steps, FailedStep,
                         ::testing::Values("ReadFile", "CanWrite", "CreateTemporary", "Write", "Sync",
                                           "Close", "Rename"));

TEST_F(KeyFile, AFailedFolderSyncComesAfterTheRenameAndKeepsTheNewFile) {
    files.failing = "SyncDirectory";
    RegFileHive hive(path, files);
    SaveSettings(Sample(3, "/n.bmp"), Rect{}, hive);
    // The rename cannot be taken back at this point, so the new value 3 is in place whatever the
    // folder sync returned.
    EXPECT_NE(ReadText(path).find("\"OldX\"=dword:00000003"), std::string::npos);
}

// The reasons the system gives reach the line on standard error.
TEST(FailedSave, NamesTheSystemsReason) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    std::filesystem::create_directory(path);  // a folder where the file should be
    RegFileHive hive(path, PosixFileLayer());
    ::testing::internal::CaptureStderr();
    SaveSettings(Sample(1, "/n.bmp"), Rect{}, hive);
    // The text after the colon is the system's message for EISDIR.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sorika: the settings were not saved to " + path + ": Is a directory\n");
    // The save has to give up and not clear the folder out of its way.
    EXPECT_TRUE(std::filesystem::is_directory(path));

    if (::geteuid() == 0) return;  // permission bits do not stop root
    ScratchDir readOnly;
    const std::string inside = readOnly / "SORIKA.reg";
    RegFileHive other(inside, PosixFileLayer());
    // Saved while the folder can still be written. The second save then finds a readable, writable
    // file but may not create its temporary file beside it.
    SaveSettings(Sample(1, "/n.bmp"), Rect{}, other);
    ::chmod(readOnly.path().c_str(), 0500);
    ::testing::internal::CaptureStderr();
    SaveSettings(Sample(2, "/n.bmp"), Rect{}, other);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sorika: the settings were not saved to " + inside + ": Permission denied\n");
    // Mode 0500 still lets the folder be listed and entered, so the first save's file can be
    // loaded.
    EXPECT_EQ(LoadFrom(other).OldX, 1);
}

// Temporary files of saves that were cut off (a crash, a power loss, a
// SIGKILL) go at the next start; a file that a running save holds stays.
TEST_F(KeyFile, AStartRemovesTheTemporaryFilesNoClockHolds) {
    // Three cases: an abandoned file with the prefix, one with the prefix that is locked, and one
    // without the prefix, which must survive every cleanup.
    WriteText(dir / "SORIKA.reg.tmp-old123", "REGEDIT4\r\n");
    WriteText(dir / "SORIKA.reg.tmp-held45", "REGEDIT4\r\n");
    WriteText(dir / "other.tmp-old", "x");
    const int held = ::open((dir / "SORIKA.reg.tmp-held45").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file description. When the cleanup opens the file again it
    // gets another one, so the lock stops it even within this process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    RegFileHive hive(path, PosixFileLayer());
    // This load is the start that does the cleaning.
    EXPECT_EQ(LoadFrom(hive).OldX, 1);
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"SORIKA.reg", "SORIKA.reg.tmp-held45", "other.tmp-old"}));
    // A save does not clear them: only a start does.
    ::close(held);
    SaveSettings(Sample(2, "/n.bmp"), Rect{}, hive);
    // The lock went with the close above, so held45 could be removed now, yet the save leaves it
    // alone.
    EXPECT_EQ(dir.Names().size(), 3u);
    // The same hive cleans again on a later load, and this time nothing holds held45.
    LoadFrom(hive);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SORIKA.reg", "other.tmp-old"}));
}

// A temporary file is held from its creation until it is closed.
TEST(TemporaryFile, IsLockedWhileItsSaveRuns) {
    ScratchDir dir;
    std::string name;
    // name receives the full path of the new file, which the calls below open and look for
    // directly.
    const int handle = PosixFileLayer().CreateTemporary(dir.path(), "SORIKA.reg.tmp-", 0600, name);
    ASSERT_GE(handle, 0);
    // A second open gives a separate file description, so its flock competes with the one taken at
    // creation.
    const int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Must skip the file because its lock is still held; otherwise a clock starting up would
    // delete the file another clock is saving.
    PosixFileLayer().RemoveOrphans(dir.path(), NamesStartingWith("SORIKA.reg.tmp-"));
    EXPECT_TRUE(testing::Exists(name));
    PosixFileLayer().Close(handle);
    // Closing the handle released the lock. Now other holds it and has to be closed before the
    // next cleanup, which would otherwise take the file for one in use.
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    PosixFileLayer().RemoveOrphans(dir.path(), NamesStartingWith("SORIKA.reg.tmp-"));
    EXPECT_FALSE(testing::Exists(name));
}

// The save puts a new file under the old name, and a new file does not inherit the old one's mode;
// SetMode has to carry it over.
TEST_F(KeyFile, KeepsThePermissionBitsOfTheOldFile) {
    ::chmod(path.c_str(), 0640);
    RegFileHive hive(path, PosixFileLayer());
    SaveSettings(Sample(4, "/n.bmp"), Rect{}, hive);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A rename onto path itself would replace the link with a plain file and leave the linked file
// stale, so the save has to work on the link's target.
TEST_F(KeyFile, FollowsASymbolicLinkAndReplacesTheFileItNames) {
    std::filesystem::create_directory(dir / "dotfiles");
    std::filesystem::rename(path, dir / "dotfiles/SORIKA.reg");
    std::filesystem::create_symlink(dir / "dotfiles/SORIKA.reg", path);
    RegFileHive hive(path, PosixFileLayer());
    EXPECT_EQ(LoadFrom(hive).OldX, 1);
    SaveSettings(Sample(5, "/n.bmp"), Rect{}, hive);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_NE(ReadText(dir / "dotfiles/SORIKA.reg").find("\"OldX\"=dword:00000005"), std::string::npos);
    // The replaced file is in this folder, and no temporary file may stay beside it.
    EXPECT_EQ(dir.Names("dotfiles"), std::vector<std::string>{"SORIKA.reg"});
}

TEST_F(KeyFile, AFileThatMayNotBeReadGivesDefaultsAndIsNotReplaced) {
    // Through the file layer, so that it holds for root as well.
    files.failing = "ReadFile";
    // Occurrences count from 1. The load's read is the first ReadFile call, so only that one
    // fails.
    files.failingOccurrence = 1;
    RegFileHive hive(path, files);
    ClockSettings s = LoadFrom(hive);
    EXPECT_EQ(s.OldX, 0);
    // The default width is 48, not 0, so this tells real defaults from a record that was merely
    // cleared.
    EXPECT_EQ(s.width, 48);
    // The save reads the old file as well, and that is the second ReadFile call. Without the old
    // text it cannot keep the file's other content, so it must not replace the file.
    files.failingOccurrence = 2;
    SaveSettings(Sample(6, "/n.bmp"), Rect{}, hive);
    EXPECT_EQ(ReadText(path), oldText);
}

// A rename needs write permission on the folder, not on the file, so it would replace a read-only
// file without complaint. The CanWrite step is what prevents that.
TEST_F(KeyFile, AFileThatMayNotBeWrittenLoadsAndIsNotReplaced) {
    files.denyWrite = true;
    RegFileHive hive(path, files);
    EXPECT_EQ(LoadFrom(hive).OldX, 1);
    SaveSettings(Sample(7, "/n.bmp"), Rect{}, hive);
    EXPECT_EQ(ReadText(path), oldText);
}

TEST_F(KeyFile, RealPermissionBits) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop root";
    ::chmod(path.c_str(), 0444);
    RegFileHive hive(path, PosixFileLayer());
    EXPECT_EQ(LoadFrom(hive).OldX, 1);
    SaveSettings(Sample(8, "/n.bmp"), Rect{}, hive);
    EXPECT_EQ(ReadText(path), oldText);

    ::chmod(path.c_str(), 0);
    // With mode 0 the file exists but cannot be read, so the load gives the default 0 and not the
    // stored 1.
    EXPECT_EQ(LoadFrom(hive).OldX, 0);
    SaveSettings(Sample(9, "/n.bmp"), Rect{}, hive);
    ::chmod(path.c_str(), 0600);
    // The mode is put back first only so that the test itself can read the file.
    EXPECT_EQ(ReadText(path), oldText);
}

TEST_F(KeyFile, ASavingProcessKilledAtAnyMomentLeavesAWholeFile) {
    // The child saves two different settings in turn, as fast as it can;
    // each kill must leave exactly one of the two complete files.
    const ClockSettings a = Sample(1, "/old.bmp");
    // Much longer than the first path, so a mixture of both files matches neither text.
    const ClockSettings b = Sample(2, "/a/much/longer/path/so/that/a/torn/file/cannot/hide.bmp");
    std::string textB;
    {
        // The complete text of the second settings is made in another folder, so the file under
        // test still holds oldText when the first child starts. The rectangle is the same as the
        // child's.
        ScratchDir other;
        RegFileHive hive(other / "SORIKA.reg", PosixFileLayer());
        SaveSettings(b, Rect{1, 2, 49, 50}, hive);
        textB = ReadText(other / "SORIKA.reg");
    }
    // A fixed seed gives the same series of delays in each run, though where each kill lands still
    // depends on scheduling.
    std::mt19937 random(20240601);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it never runs the parent's test cleanup or flushes
        // its copied output buffers.
        if (child == 0) {
            RegFileHive hive(path, PosixFileLayer());
            // Begins with the longer settings, since the file of the first round already equals
            // the shorter ones. The count is high so that the child is still saving when the
            // signal comes.
            for (int i = 0; i < 100000; ++i)
                SaveSettings(i % 2 == 0 ? b : a, Rect{1, 2, 49, 50}, hive);
            ::_exit(0);
        }
        // Waits 0 to 3999 microseconds, so some kills may come before the first save is done.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been reaped by now, so nothing writes while the file is read.
        const std::string now = ReadText(path);
        ASSERT_TRUE(now == oldText || now == textB) << "round " << round << ":\n" << now;
        (now == oldText ? sawOld : sawNew)++;
    }
    // Recorded and not checked, because how often each file is seen depends on timing.
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    RegFileHive hive(path, PosixFileLayer());
    // This load also removes what the killed saves left: the kernel drops a dead process's locks,
    // so none of those files is held any more.
    const std::int32_t last = LoadFrom(hive).OldX;
    EXPECT_TRUE(last == 1 || last == 2);
    // The next start leaves none of the killed saves' temporary files.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SORIKA.reg"});
}

// A file of a few megabytes (a long history of hand-made notes, another
// program's values) is read whole and written back whole.
TEST(LargeFile, AFileOfSeveralMegabytesIsReadAndRewrittenWhole) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    std::string notes;
    // Each note carries its number, so a block that is lost, doubled or moved breaks the search
    // for the whole text below. It takes about 43,000 lines to reach 3 MiB.
    for (int i = 0; notes.size() < 3 * 1024 * 1024; ++i)
        notes += "; note " + std::to_string(i) + std::string(60, '.') + "\r\n";
    const std::string other = "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Kept\"=dword:00000005\r\n";
    // The notes stand between the key line and OldX, so the value is found only if everything
    // before it was read. 0x2a is 42.
    WriteText(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\r\n" + notes +
                        "\"OldX\"=dword:0000002a\r\n\r\n" + other);
    RegFileHive hive(path, PosixFileLayer());
    ClockSettings s = LoadFrom(hive);
    EXPECT_EQ(s.OldX, 42);
    s.OldX = 7;
    ::testing::internal::CaptureStderr();
    SaveSettings(s, Rect{}, hive);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string text = ReadText(path);
    EXPECT_NE(text.find(notes), std::string::npos);
    EXPECT_NE(text.find(other), std::string::npos);
    // The replaced line keeps the CRLF ending used by the rest of the file.
    EXPECT_NE(text.find("\"OldX\"=dword:00000007\r\n"), std::string::npos);
    EXPECT_EQ(LoadFrom(hive).OldX, 7);
}

TEST(LargeFile, ALineCutOffByTheReadLimitIsNotReadAsAShorterValue) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\r\n"
        "\"OldY\"=dword:00000003\r\n; ";
    const std::string line = "\"OldX\"=dword:12345678\r\n";
    // The padding ends 17 bytes before the limit, and "OldX"=dword:1234 is exactly 17 characters.
    // It continues the "; " above, so it reads as one long comment line.
    text += std::string(kRegFileSizeLimit - 17 - text.size() - 2, 'c') + "\r\n";
    text += line;  // the limit falls after "OldX"=dword:1234
    WriteText(path, text);
    RegFileHive hive(path, PosixFileLayer());
    const ClockSettings s = LoadFrom(hive);
    EXPECT_EQ(s.OldY, 3);
    // Taking the cut line as it stands would give 0x1234. It has to be dropped whole, while OldY
    // before it still loads.
    EXPECT_EQ(s.OldX, 0);
    // Its lines past the limit would be lost: the file is kept, and the
    // save says why.
    ::testing::internal::CaptureStderr();
    SaveSettings(s, Rect{}, hive);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "sorika: the settings were not saved to " +
                                                            PosixFileLayer().ResolveLinks(path) +
                                                            ": the file is larger than 64 MiB\n");
    EXPECT_EQ(ReadText(path), text);
}

TEST(FirstStartFile, CreatesTheKeyFileThroughATemporaryFile) {
    ScratchDir dir;
    ScriptedFileLayer files;
    RegFileHive hive(dir / "a/b/SORIKA.reg", files);
    LoadFrom(hive);
    // PublishNew takes the place of Rename because it must not overwrite a file that has appeared
    // since ReadFile. There is no old file, so CanWrite and SetMode are not called.
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{"RemoveOrphans", "ReadFile", "MakeDirectories", "CreateTemporary",
                                        "Write", "Sync", "Close", "PublishNew", "SyncDirectory"}));
    EXPECT_EQ(dir.Names("a/b"), std::vector<std::string>{"SORIKA.reg"});
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a").c_str(), &st), 0);
    // Folders made on the way are open to their owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(FirstStartFile, AFileCreatedMeanwhileByAnotherClockIsReadNotReplaced) {
    ScratchDir dir;
    const std::string path = dir / "SORIKA.reg";
    ScriptedFileLayer files;
    // Runs between the ReadFile that found nothing and PublishNew, and so plays a second clock
    // that creates the file in that gap.
    files.beforePublish = [&] {
        RegFileHive other(path, PosixFileLayer());
        SaveSettings(Sample(42, "/other.bmp"), Rect{}, other);
    };
    RegFileHive hive(path, files);
    const ClockSettings s = LoadFrom(hive);
    // PublishNew finds the name taken, so the load has to read the other clock's file and not go
    // on with defaults.
    EXPECT_EQ(s.OldX, 42);
    EXPECT_STREQ(s.BmpFile, "/other.bmp");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SORIKA.reg"});
}

TEST(FirstStartFile, WhenTheKeyCannotBeCreatedEverythingIsDefaultAndNothingIsLeft) {
    // One failing step per round, each with a fresh folder and layer, so that nothing left by one
    // round can hide a fault in the next.
    for (const char* step : {"MakeDirectories", "CreateTemporary", "Write", "Sync", "PublishNew"}) {
        ScratchDir dir;
        ScriptedFileLayer files;
        files.failing = step;
        RegFileHive hive(dir / "SORIKA.reg", files);
        const ClockSettings s = LoadFrom(hive);
        EXPECT_EQ(s.NowX, 1920 - 48) << step;
        EXPECT_TRUE(dir.Names().empty()) << step;
    }
}

TEST(KeyQueries, FollowTheRegistrysRules) {
    ScratchDir dir;
    RegFileHive hive(dir / "SORIKA.reg", PosixFileLayer());
    {
        std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Write);
        ASSERT_TRUE(key);
        const std::uint8_t five[5] = {1, 2, 3, 4, 5};
        // 0x1234 is no type with a name here; it is stored and must come back as it is.
        EXPECT_TRUE(key->Set("Five", 0x1234, five, 5));
        // A null pointer is accepted when the size is 0.
        EXPECT_TRUE(key->Set("Empty", kRegBinary, nullptr, 0));
        // Destroyed without Close: the writes are committed all the same.
    }
    std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Read);
    ASSERT_TRUE(key);
    // The nines show which bytes a query writes.
    std::uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // Going in, size is the room in the buffer; coming out, it is the length of the stored value.
    std::uint32_t size = 4;
    RegType type = 0;
    // Four bytes of room for a value of five: the call fails, reports the 5 that are needed and
    // leaves the buffer alone.
    EXPECT_FALSE(key->Query("five", buffer, size, &type));  // larger than the buffer
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(buffer[0], 9);
    // Has to be set again, since the failed query changed it to 5.
    size = 8;
    EXPECT_TRUE(key->Query("FIVE", buffer, size, &type));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, 0x1234u);
    EXPECT_EQ(buffer[4], 5);
    EXPECT_EQ(buffer[5], 9);  // past the value: untouched
    size = 0;
    // An empty value succeeds with no buffer at all, and the type argument may be left out.
    EXPECT_TRUE(key->Query("Empty", nullptr, size));
    EXPECT_EQ(size, 0u);
    size = 8;
    EXPECT_FALSE(key->Query("Missing", buffer, size));
    EXPECT_FALSE(key->Set("Five", kRegBinary, buffer, 1));  // opened for reading
    EXPECT_TRUE(key->Close());
    // A second Close does nothing and still succeeds.
    EXPECT_TRUE(key->Close());
}

TEST(KeyQueries, NamesAndSizesTheFileCannotHoldAreRefused) {
    ScratchDir dir;
    RegFileHive hive(dir / "SORIKA.reg", PosixFileLayer());
    std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Write);
    ASSERT_TRUE(key);
    const std::uint8_t byte = 1;
    // A line break inside a name would split its line in the file.
    EXPECT_FALSE(key->Set("line\nbreak", kRegBinary, &byte, 1));
    // As hex text each byte takes two digits and a comma, so 1 MiB would become about 3 MiB in a
    // single value.
    const std::vector<std::uint8_t> huge(1 << 20);
    EXPECT_FALSE(key->Set("Huge", kRegBinary, huge.data(), static_cast<std::uint32_t>(huge.size())));
    EXPECT_TRUE(key->Close());  // nothing to commit
    // Opening the key for writing creates no file by itself, and with both values refused Close
    // has nothing to write.
    EXPECT_FALSE(std::filesystem::exists(dir / "SORIKA.reg"));
}

// A null pointer stands for a variable that is not set. An empty expected path means that there is
// no place for the file.
struct PathRule {
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(KeyFilePlace, XdgConfigHomeWhenAbsoluteElseDotConfig) {
    // The rows fix these rules: a slash at the end is not doubled, an empty or relative XDG path
    // counts as unset, "~" is not expanded, and a relative or missing home gives no path, since
    // the result would depend on the working directory.
    const PathRule rules[] = {
        {"/x/conf", "/home/u", "/x/conf/VORANTIK/SORIKA.reg"},
        {"/x/conf/", "/home/u", "/x/conf/VORANTIK/SORIKA.reg"},
        {nullptr, "/home/u", "/home/u/.config/VORANTIK/SORIKA.reg"},
        {"", "/home/u/", "/home/u/.config/VORANTIK/SORIKA.reg"},
        {"relative/conf", "/home/u", "/home/u/.config/VORANTIK/SORIKA.reg"},
        {"~/conf", "/home/u", "/home/u/.config/VORANTIK/SORIKA.reg"},
        {nullptr, "/", "/.config/VORANTIK/SORIKA.reg"},
        {"/", "/home/u", "/VORANTIK/SORIKA.reg"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const PathRule& rule : rules)
        EXPECT_EQ(SettingsFilePathFor(rule.xdg, rule.home), rule.expected)
            << (rule.xdg ? rule.xdg : "(unset)") << " " << (rule.home ? rule.home : "(unset)");
}

}  // namespace
}  // namespace sorika
