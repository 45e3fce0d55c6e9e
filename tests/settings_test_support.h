// Shared by the settings tests: a scratch folder, file helpers, a file layer
// that records its calls and refuses chosen ones, and a readable dump of a
// ClockSettings for failure messages.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/posix/reg_file_layer.h"

namespace sorika::testing {

// Runs settings code against real files in a throwaway folder and makes a chosen step of the file
// work fail. ScratchDir owns the folder; ReadText, WriteText and Exists go to the disk directly,
// so they leave the layer's log alone. ScriptedFileLayer hands its work to PosixFileLayer(), and
// the calls a test can refuse first pass through Refuse, which logs the name and decides. That log
// is also the counter behind failingOccurrence, so clearing calls starts the count again.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorika-settings-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // buffer, and path_ is set only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        // A test may have taken the owner's rights from the folder, which would stop remove_all
        // from emptying it, so they are given back first. Both calls take an error_code so that a
        // failed cleanup does not throw out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // The destructor deletes the folder, so a second owner of the same path would delete it under
    // the first.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Every name in the folder, sorted.
    std::vector<std::string> Names(const std::string& sub = "") const {
        std::vector<std::string> names;
        // The iterator gives entries in no fixed order, hence the sort. Subfolders are listed by
        // name but not entered, and a folder that doesn't exist throws.
        for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? path_ : path_ + "/" + sub))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadText(const std::string& path) {
    // A file that can't be opened reads as an empty string, so use Exists to tell a missing file
    // from an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool Exists(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link counts as existing even when its target
    // is gone.
    return ::lstat(path.c_str(), &st) == 0;
}

// The real file layer, with a log of the calls and a way to refuse one.
class ScriptedFileLayer final : public RegFileLayer {
public:
    std::vector<std::string> calls;
    std::string failing;                  // the call to refuse ("Write", "Rename", ...)
    int failingOccurrence = 1;            // which of its calls, from 1
    bool denyWrite = false;               // CanWrite answers false
    std::function<void()> beforePublish;  // runs just before PublishNew

    ReadStatus ReadFile(const std::string& path, std::size_t limit, std::string& contents,
                        unsigned& mode) override {
        if (Refuse("ReadFile")) return ReadStatus::Failed;
        return real().ReadFile(path, limit, contents, mode);
    }
    bool CanWrite(const std::string& path) override {
        // Refuse stands first so that the call is logged even when denyWrite settles the answer.
        if (Refuse("CanWrite") || denyWrite) return false;
        return real().CanWrite(path);
    }
    std::string ResolveLinks(const std::string& path) override { return real().ResolveLinks(path); }
    void SplitPath(const std::string& path, std::string& folder, std::string& name) const override {
        real().SplitPath(path, folder, name);
    }
    bool MakeDirectories(const std::string& path) override {
        return !Refuse("MakeDirectories") && real().MakeDirectories(path);
    }
    int CreateTemporary(const std::string& directory, const std::string& prefix, unsigned mode,
                        std::string& path) override {
        if (Refuse("CreateTemporary")) return -1;
        return real().CreateTemporary(directory, prefix, mode, path);
    }
    bool SetMode(int handle, unsigned mode) override {
        return !Refuse("SetMode") && real().SetMode(handle, mode);
    }
    bool Write(int handle, const char* data, std::size_t size) override {
        if (Refuse("Write")) {
            // A short write: half of the bytes reach the temporary file.
            real().Write(handle, data, size / 2);
            return false;
        }
        return real().Write(handle, data, size);
    }
    bool Sync(int handle) override { return !Refuse("Sync") && real().Sync(handle); }
    bool Close(int handle) override {
        // The real handle is closed even when the call is refused; returning early would leak it.
        const bool refused = Refuse("Close");
        return real().Close(handle) && !refused;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return !Refuse("Rename") && real().Rename(from, to);
    }
    PublishStatus PublishNew(const std::string& from, const std::string& to) override {
        // The hook runs before Refuse, so it also runs for a publish that is then refused, and
        // PublishNew is not yet in the log at that point.
        if (beforePublish) beforePublish();
        if (Refuse("PublishNew")) {
            // A refused publish still takes the temporary file away. It goes through real(), so no
            // Remove shows up in the log.
            real().Remove(from);
            return PublishStatus::Failed;
        }
        return real().PublishNew(from, to);
    }
    bool Remove(const std::string& path) override { return !Refuse("Remove") && real().Remove(path); }
    bool SyncDirectory(const std::string& path) override {
        return !Refuse("SyncDirectory") && real().SyncDirectory(path);
    }

    void RemoveOrphans(const std::string& directory, const TemporaryNames& isTemporary) override {
        if (!Refuse("RemoveOrphans")) real().RemoveOrphans(directory, isTemporary);
    }
    // Once a call has been refused, this text stays for the rest of the layer's life, even if
    // later calls reach the real layer.
    std::string LastError() const override { return refused_ ? "refused by the test" : real().LastError(); }

private:
    static RegFileLayer& real() { return PosixFileLayer(); }
    bool Refuse(const char* call) {
        // Logging comes first so that the count below includes the current call. With failing
        // "Write" and failingOccurrence 2, the first Write counts 1 and goes through, the second
        // counts 2 and is refused, and the third counts 3 and goes through again.
        calls.push_back(call);
        if (failing != call) return false;
        int seen = 0;
        for (const std::string& c : calls)
            if (c == call) ++seen;
        if (seen == failingOccurrence) refused_ = true;
        return seen == failingOccurrence;
    }
    bool refused_ = false;
};

inline std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned bytes keep the shift from giving a negative index: 0x5A gives digits 5 and 10,
    // written "5a".
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// One line per field, so a failing comparison names the field.
inline std::string Describe(const ClockSettings& s) {
    const RecordBytes<ClockSettings> stored = ToBytes(s);
    // The array fields are shown as raw stored bytes, so a difference behind a text's NUL is
    // visible too.
    const auto bytes = [&stored](std::size_t offset, std::size_t size) {
        return Hex(stored.data() + offset, size);
    };
    std::ostringstream out;
    out << "OldX=" << s.OldX << "\nOldY=" << s.OldY << "\nNowX=" << s.NowX << "\nNowY=" << s.NowY
        << "\nwidth=" << s.width << "\nheight=" << s.height << "\nTopMostFlag=" << s.TopMostFlag
        << "\nFrameFlag=" << s.FrameFlag << "\nYokeFlag=" << s.YokeFlag
        << "\nCustColors=" << bytes(offsetof(ClockSettings, CustColors), sizeof s.CustColors)
        << "\nDesign=" << bytes(offsetof(ClockSettings, Design), sizeof s.Design)
        << "\nAlarm=" << bytes(offsetof(ClockSettings, Alarm), sizeof s.Alarm)
        << "\nBmpFile=" << bytes(offsetof(ClockSettings, BmpFile), sizeof s.BmpFile) << "\n";
    return out.str();
}

}  // namespace sorika::testing
