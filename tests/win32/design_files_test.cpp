// Design files on the Windows file system (Wine's, in the build tree's
// prefix) through the Win32 file layer, and the record the file dialogs are
// opened with.  Each test works in a folder of its own under the temporary
// folder, removed afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "files/design_file.h"
#include "platform/win32/win32_common_dialogs.h"
#include "platform/win32/win32_file_layer.h"

namespace sorika {
namespace {

using win32::Win32FileLayer;

// Saves and loads design files in a real Windows folder and checks what ends up on the disk. SetUp
// makes the folder and fills a record and a picture path; the tests pass these to WriteDesignFile
// and ReadDesignFile with a file layer, then look at the result through Contents and Names, which
// bypass that layer. Comparing the whole set of names is how leftover temporary files are caught.
// TearDown empties and removes the folder. The dialog record test at the end needs no files and
// stands outside the fixture.
class DesignFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(::GetTempPathA(MAX_PATH, temp), 0u);
        // GetTempPathA's result already ends in a backslash, so none is added. The process id
        // keeps parallel runs apart, and the test name keeps the tests of one run apart.
        folder_ = std::string(temp) + "sorika-" + std::to_string(::GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // One call makes both levels. The tests use "sub" as a folder standing where a file is
        // expected.
        ASSERT_TRUE(Win32FileLayer().MakeDirectories(folder_ + "\\sub")) << Win32FileLayer().LastError();
        record_.colour[0] = MakeColorRef(1, 2, 3);
        record_.handThickness = 7;
        // A nonzero reserved byte lets the whole-record comparisons notice if a save or load drops
        // it.
        record_.reserved[0] = 0x5A;
        std::strcpy(bmpFile_, "C:\\pictures\\face.bmp");
        bmpFile_[200] = 'x';  // behind the NUL: travels too
    }
    void TearDown() override {
        // The order matters: DeleteFileA refuses a read-only file, so the attribute is reset
        // first, and RemoveDirectoryA takes only empty folders, so the files go before the folders
        // and "sub" before its parent.
        for (const std::string& name : Names()) {
            ::SetFileAttributesA(Path(name).c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(Path(name).c_str());
        }
        ::RemoveDirectoryA((folder_ + "\\sub").c_str());
        ::RemoveDirectoryA(folder_.c_str());
    }

    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        WIN32_FIND_DATAA found{};
        const HANDLE search = ::FindFirstFileA(Path("*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        // FindFirstFileA has already filled in the first entry, so the loop uses it before asking
        // for the next. Skipping directories drops ".", ".." and "sub", which leaves sets that
        // hold only file names.
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.insert(found.cFileName);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
        return names;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that can't be opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the caller goes on.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string folder_;
    DesignRecord record_{};
    char bmpFile_[kPathBytes]{};
};

TEST_F(DesignFilesTest, SavesAndLoadsBothSizesByWindowsPaths) {
    // Both rounds use the same path, so the second save replaces the 36-byte file of the first
    // with one of 296 bytes. The 260 extra bytes are the picture path, which is why it is compared
    // only for Bitmap.
    for (const Pattern pattern : {Pattern::Target1, Pattern::Bitmap}) {
        record_.pattern = pattern;
        const std::string path = Path("look.srk");
        ASSERT_TRUE(WriteDesignFile(Win32FileLayer(), path, record_, bmpFile_))
            << Win32FileLayer().LastError();
        const std::string bytes = Contents(path);
        EXPECT_EQ(bytes, DesignFileBytes(record_, bmpFile_));
        EXPECT_EQ(bytes.size(), pattern == Pattern::Bitmap ? 296u : 36u);

        DesignRecord read{};
        char readPath[kPathBytes]{};
        ASSERT_TRUE(ReadDesignFile(Win32FileLayer(), path, read, readPath));
        // The comparison covers the record's raw bytes, the reserved ones included.
        EXPECT_EQ(std::memcmp(&read, &record_, sizeof read), 0);
        if (pattern == Pattern::Bitmap) {
            EXPECT_EQ(std::memcmp(readPath, bmpFile_, kPathBytes), 0);
        }
        // The save replaced the file in one step: no temporary is left.
        EXPECT_EQ(Names(), std::set<std::string>{"look.srk"});
    }
}

TEST_F(DesignFilesTest, ReplacesAnExistingFileAndTakesForwardSlashes) {
    // 500 bytes is longer than either size of design file, 36 or 296, so any old bytes left behind
    // the new ones would break the comparison.
    Put(Path("old.srk"), std::string(500, 'o'));
    record_.pattern = Pattern::MonoColor;
    ASSERT_TRUE(WriteDesignFile(Win32FileLayer(), folder_ + "/old.srk", record_, bmpFile_));
    EXPECT_EQ(Contents(Path("old.srk")), DesignFileBytes(record_, bmpFile_));
    EXPECT_EQ(Names(), std::set<std::string>{"old.srk"});
}

// A layer whose writes stop half-way (a full disk): the old file stays
// whole, and the partial temporary file is gone.
class ShortWrites final : public RegFileLayer {
public:
    ReadStatus ReadFile(const std::string& p, std::size_t l, std::string& c, unsigned& m) override {
        return real().ReadFile(p, l, c, m);
    }
    bool CanWrite(const std::string& p) override { return real().CanWrite(p); }
    std::string ResolveLinks(const std::string& p) override { return real().ResolveLinks(p); }
    void SplitPath(const std::string& p, std::string& f, std::string& n) const override {
        real().SplitPath(p, f, n);
    }
    bool MakeDirectories(const std::string& p) override { return real().MakeDirectories(p); }
    int CreateTemporary(const std::string& d, const std::string& p, unsigned m, std::string& out) override {
        return real().CreateTemporary(d, p, m, out);
    }
    bool SetMode(int h, unsigned m) override { return real().SetMode(h, m); }
    bool Write(int h, const char* data, std::size_t size) override {
        // Half of the data really reaches the temporary file, so there is something to clean up
        // when the save gives up. The other methods forward unchanged, which means that cleanup is
        // done on the disk by the real layer.
        real().Write(h, data, size / 2);
        return false;
    }
    bool Sync(int h) override { return real().Sync(h); }
    bool Close(int h) override { return real().Close(h); }
    bool Rename(const std::string& f, const std::string& t) override { return real().Rename(f, t); }
    PublishStatus PublishNew(const std::string& f, const std::string& t) override {
        return real().PublishNew(f, t);
    }
    bool Remove(const std::string& p) override { return real().Remove(p); }
    bool SyncDirectory(const std::string& p) override { return real().SyncDirectory(p); }
    void RemoveOrphans(const std::string& d, const TemporaryNames& t) override { real().RemoveOrphans(d, t); }
    std::string LastError() const override { return real().LastError(); }

private:
    static RegFileLayer& real() { return Win32FileLayer(); }
};

TEST_F(DesignFilesTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = std::string(36, 'a');
    Put(Path("keep.srk"), old);
    // The save sees an ordinary folder and target until its first Write reports failure. Checking
    // both the old bytes and the set of names covers the target and the temporary file.
    ShortWrites failing;
    record_.pattern = Pattern::Bitmap;
    EXPECT_FALSE(WriteDesignFile(failing, Path("keep.srk"), record_, bmpFile_));
    EXPECT_EQ(Contents(Path("keep.srk")), old);
    EXPECT_EQ(Names(), std::set<std::string>{"keep.srk"});
}

TEST_F(DesignFilesTest, AReadOnlyFileIsLeftAlone) {
    Put(Path("locked.srk"), "locked");
    // TearDown takes the attribute off again; without that the file and its folder would stay
    // behind.
    ASSERT_TRUE(::SetFileAttributesA(Path("locked.srk").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteDesignFile(Win32FileLayer(), Path("locked.srk"), record_, bmpFile_));
    EXPECT_EQ(Contents(Path("locked.srk")), "locked");
    EXPECT_EQ(Names(), std::set<std::string>{"locked.srk"});
}

TEST_F(DesignFilesTest, OnlyDiskFilesAreRead) {
    // Starting from a copy of record_ makes the memcmp below show that a refused read leaves the
    // caller's record untouched.
    DesignRecord read = record_;
    char readPath[kPathBytes]{};
    std::string contents;
    unsigned mode = 0;
    // A folder, a device, a missing file: none is read, none is written.
    for (const std::string& path : {folder_ + "\\sub", std::string("NUL"), Path("none.srk")}) {
        EXPECT_FALSE(ReadDesignFile(Win32FileLayer(), path, read, readPath)) << path;
        EXPECT_EQ(std::memcmp(&read, &record_, sizeof read), 0);
    }
    // Only a name that isn't there counts as Missing. NUL can be opened like a file, so it has to
    // be turned down for being a device, and that is reported as Failed.
    EXPECT_EQ(Win32FileLayer().ReadFile(Path("none.srk"), 10, contents, mode),
              RegFileLayer::ReadStatus::Missing);
    EXPECT_EQ(Win32FileLayer().ReadFile("NUL", 10, contents, mode), RegFileLayer::ReadStatus::Failed);
    EXPECT_FALSE(WriteDesignFile(Win32FileLayer(), folder_ + "\\sub", record_, bmpFile_));
    // A named pipe where the file should be.
    const std::string pipe = "\\\\.\\pipe\\sorika-" + std::to_string(::GetCurrentProcessId());
    // The server end must stay open during the read, or the pipe's name would no longer exist and
    // the case would test a missing file instead. CreateNamedPipeA reports failure with
    // INVALID_HANDLE_VALUE, not null.
    const HANDLE server =
        ::CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Win32FileLayer().ReadFile(pipe, 10, contents, mode), RegFileLayer::ReadStatus::Failed);
    ::CloseHandle(server);
}

TEST_F(DesignFilesTest, SplitsWindowsPaths) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.srk", "C:\\a", "b.srk"},
        {"C:\\b.srk", "C:\\", "b.srk"},
        {"C:b.srk", "C:", "b.srk"},
        {"\\b.srk", "\\", "b.srk"},
        {"a/b.srk", "a", "b.srk"},
        {"b.srk", ".", "b.srk"},
        {"\\\\host\\share\\b.srk", "\\\\host\\share", "b.srk"},
    };
    // Joining folder and name must lead back to the same file. The root keeps its backslash
    // because "C:" alone means the current folder of that drive, which is the right answer only
    // for "C:b.srk". A bare name gives "." so that the folder is never empty.
    for (const Case& c : cases) {
        std::string folder, name;
        Win32FileLayer().SplitPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST_F(DesignFilesTest, OrphansGoButAHeldTemporaryStays) {
    std::string held;
    // The held file has the same prefix as the cut-off one below, so only its open handle sets it
    // apart. "a.srk" lacks the leading dot and doesn't match the prefix at all.
    const int handle = Win32FileLayer().CreateTemporary(folder_, ".a.srk.", 0666, held);
    ASSERT_GE(handle, 0);
    Put(Path(".a.srk.cutoff"), "left by a save that was cut off");
    Put(Path("a.srk"), "the design");
    Win32FileLayer().RemoveOrphans(folder_, NamesStartingWith(".a.srk."));
    // CreateTemporary gives a full path while Names gives bare names, so the part up to the last
    // backslash is cut off.
    const std::string heldName = held.substr(held.find_last_of('\\') + 1);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.srk", heldName}));
    // The handle is closed before TearDown, since Windows won't remove a folder that still
    // contains an open file.
    EXPECT_TRUE(Win32FileLayer().Close(handle));
}

// A save clears the temporary files saves that were cut off left in its
// folder (its own short names and the older ".NAME.srk." ones); one still
// open in a save stays, and so does every other file.
TEST_F(DesignFilesTest, ASaveRemovesTheTemporaryFilesNobodyHolds) {
    std::string held;
    const int handle = Win32FileLayer().CreateTemporary(folder_, ".sorika-", 0666, held);
    ASSERT_GE(handle, 0);
    // The first two go and the last two stay. ".old.srk.89abcdef" goes although the save is for
    // look.srk, so the clearing isn't tied to the name being saved. ".sorika-notes" has the short
    // prefix but not the eight hex digits behind it, so the prefix alone must not be enough.
    for (const char* name : {".sorika-0123abcd", ".old.srk.89abcdef", ".sorika-notes", "notes.txt"})
        Put(Path(name), "left behind");
    record_.pattern = Pattern::Target1;
    std::string reason;
    ASSERT_TRUE(WriteDesignFile(Win32FileLayer(), Path("look.srk"), record_, bmpFile_, &reason)) << reason;
    const std::string heldName = held.substr(held.find_last_of('\\') + 1);
    EXPECT_EQ(Names(), (std::set<std::string>{".sorika-notes", "look.srk", "notes.txt", heldName}));
    EXPECT_TRUE(Win32FileLayer().Close(handle));
}

// A save that fails gives the system's words for why (FormatMessage's),
// not a bare number.
TEST_F(DesignFilesTest, AFailedSaveGivesTheSystemsReason) {
    record_.pattern = Pattern::Target1;
    // The two paths fail for different reasons: the first names a folder that doesn't exist, the
    // second names a folder where the file should go.
    for (const std::string& path : {Path("missing\\look.srk"), folder_ + "\\sub"}) {
        SCOPED_TRACE(path);
        std::string reason;
        EXPECT_FALSE(WriteDesignFile(Win32FileLayer(), path, record_, bmpFile_, &reason));
        EXPECT_FALSE(reason.empty());
        // With position 0, rfind looks only at the start of the text, so this fails just when the
        // reason begins with "error ".
        EXPECT_NE(reason.rfind("error ", 0), 0u) << reason;
    }
}

TEST(FileDialogRecord, IsFilledAsTheDesignFilesAsk) {
    for (const FileDialogKind kind : {FileDialogKind::Save, FileDialogKind::Open}) {
        // A new record for each kind keeps values filled in for Save from hiding a field left out
        // for Open.
        win32::FileDialogRecord record;
        // The owner is a made-up value that is only stored and compared; no dialog is opened with
        // it.
        const HWND owner = reinterpret_cast<HWND>(0x1234);
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        win32::FillFileDialogRecord(record, owner, instance, {kind, kDesignFileFilter, kDesignFileSuffix});
        const OPENFILENAMEW& o = record.ofn;
        // The size depends on the width of a pointer, so the number holds only for 32-bit builds.
        // There, 76 bytes reach up to and including lpTemplateName.
        if (sizeof(void*) == 4) {
            EXPECT_EQ(o.lStructSize, 76u);
        }
        EXPECT_EQ(o.hwndOwner, owner);
        EXPECT_EQ(o.hInstance, instance);
        // The filter is a list of strings separated by NULs, so the length is given: five
        // characters and three NULs make 8. Without it the comparison would stop at the first NUL
        // and miss the end of the list.
        EXPECT_EQ(std::wstring(o.lpstrFilter, 8), std::wstring(L"*.srk\0\0\0", 8));
        // The dialog writes its answer into the record's own buffer, so the record must stay in
        // place for as long as ofn is in use.
        EXPECT_EQ(o.lpstrFile, record.file);
        // nMaxFile counts characters, not bytes.
        EXPECT_EQ(o.nMaxFile, 260u);
        EXPECT_EQ(std::wstring(o.lpstrFile), L"*.srk");
        EXPECT_EQ(std::wstring(o.lpstrDefExt), L"srk");
        // Open has the flags of Save plus 0x1004: 0x00808400 + 0x1004 = 0x00809404.
        EXPECT_EQ(o.Flags, kind == FileDialogKind::Save ? 0x00808400u : 0x00809404u);
        EXPECT_EQ(o.lpstrTitle, nullptr);
        EXPECT_EQ(o.lpstrInitialDir, nullptr);
        EXPECT_EQ(o.lpfnHook, nullptr);
        EXPECT_EQ(o.lpstrCustomFilter, nullptr);
    }
}

}  // namespace
}  // namespace sorika
