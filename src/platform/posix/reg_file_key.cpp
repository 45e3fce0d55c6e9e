#include "platform/posix/reg_file_key.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/reg_file_format.h"

namespace sorika {
namespace {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& target) { return NameOf(target) + ".tmp-"; }

std::string KeyPathOf(std::string_view subkey) {
    std::string path(kCurrentUserRoot);
    path.push_back('\\');
    path.append(subkey);
    return path;
}

// Writes `text` to a new temporary file beside `target` and makes it
// durable; the temporary file's name, or empty (nothing left behind).
std::string WriteTemporary(RegFileLayer& files, const std::string& target, const std::string& text,
                           const unsigned* mode) {
    std::string temporary;
    // A private file, until it takes the old file's bits.
    const int handle = files.CreateTemporary(ParentOf(target), TemporaryPrefix(target), 0600, temporary);
    if (handle < 0) return {};
    if (mode != nullptr) files.SetMode(handle, *mode);  // a private file if this fails
    bool ok = files.Write(handle, text.data(), text.size()) && files.Sync(handle);
    ok = files.Close(handle) && ok;
    if (!ok) {
        files.Remove(temporary);
        return {};
    }
    return temporary;
}

// A save that did not happen says so on standard error, in one line naming
// the file and the reason; the file itself stays as it was.
void ReportUnsaved(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "sorika: the settings were not saved to %s: %s\n", path.c_str(),
                 reason.empty() ? "unknown error" : reason.c_str());
}

// Reads the key file; of a file longer than the limit only its first lines
// up to the limit count, so that a line cut off by the limit is not read as
// a shorter value.
RegFileLayer::ReadStatus ReadKeyFile(RegFileLayer& files, const std::string& path, std::string& text,
                                     unsigned& mode, bool& truncated) {
    const RegFileLayer::ReadStatus status = files.ReadFile(path, kRegFileSizeLimit + 1, text, mode);
    truncated = status == RegFileLayer::ReadStatus::Ok && text.size() > kRegFileSizeLimit;
    if (truncated) {
        const std::size_t lastEnd = text.rfind('\n', kRegFileSizeLimit - 1);
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    return status;
}

class RegFileKey final : public SettingsKey {
public:
    RegFileKey(RegFileLayer& files, std::string target, RegFileDocument document, KeyAccess access,
               bool hasMode, unsigned mode, bool truncated = false)
        : files_(files),
          target_(std::move(target)),
          document_(std::move(document)),
          access_(access),
          hasMode_(hasMode),
          mode_(mode),
          truncated_(truncated) {}
    ~RegFileKey() override { Close(); }

    bool Query(std::string_view name, void* buffer, std::uint32_t& size, RegType* type) override {
        const RegValue* value = document_.Find(name);
        if (value == nullptr) return false;
        const std::uint32_t stored = static_cast<std::uint32_t>(value->data.size());
        if (type != nullptr) *type = value->type;
        if (stored > size) {
            size = stored;
            return false;
        }
        if (stored > 0) std::memcpy(buffer, value->data.data(), stored);
        size = stored;
        return true;
    }

    bool Set(std::string_view name, RegType type, const void* data, std::uint32_t size) override {
        if (closed_ || access_ != KeyAccess::Write) return false;
        if (!document_.Set(name, type, static_cast<const std::uint8_t*>(data), size)) return false;
        dirty_ = true;
        return true;
    }

    bool Close() override {
        if (closed_) return committed_;
        closed_ = true;
        committed_ = !dirty_ || Commit();
        return committed_;
    }

private:
    bool Commit() {
        const std::string text = document_.Serialize();
        if (truncated_ || text.size() > kRegFileSizeLimit) {
            // A file that could not be read whole, or written back whole, is
            // not replaced: the lines past the limit would be lost.
            ReportUnsaved(target_,
                          "the file is larger than " + std::to_string(kRegFileSizeLimit >> 20) + " MiB");
            return false;
        }
        const std::string temporary = WriteTemporary(files_, target_, text, hasMode_ ? &mode_ : nullptr);
        if (temporary.empty()) {
            ReportUnsaved(target_, files_.LastError());
            return false;
        }
        if (!files_.Rename(temporary, target_)) {
            const std::string reason = files_.LastError();
            files_.Remove(temporary);
            ReportUnsaved(target_, reason);
            return false;
        }
        files_.SyncDirectory(ParentOf(target_));
        return true;
    }

    RegFileLayer& files_;
    std::string target_;
    RegFileDocument document_;
    KeyAccess access_;
    bool hasMode_;
    unsigned mode_;
    bool truncated_;  // the file was longer than the limit
    bool dirty_ = false;
    bool closed_ = false;
    bool committed_ = false;
};

}  // namespace

std::string SettingsFilePathFor(const char* xdgConfigHome, const char* home) {
    std::string base;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home != nullptr && home[0] == '/') {
        base = home;
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        base += (base == "/") ? ".config" : "/.config";
    } else {
        return {};
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base != "/") base.push_back('/');
    return base + "VORANTIK/SORIKA.reg";
}

std::string UserSettingsFilePath() {
    const char* home = std::getenv("HOME");
    std::string fallback;
    if (home == nullptr || home[0] != '/') {
        // No usable $HOME: the home folder of the user's account.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            fallback = found->pw_dir;
            home = fallback.c_str();
        }
    }
    return SettingsFilePathFor(std::getenv("XDG_CONFIG_HOME"), home);
}

RegFileHive::RegFileHive(std::string path, RegFileLayer& files) : path_(std::move(path)), files_(files) {}

std::unique_ptr<SettingsKey> RegFileHive::CreateKey(std::string_view subkey, KeyAccess access) {
    if (path_.empty()) return nullptr;
    const std::string keyPath = KeyPathOf(subkey);
    const std::string target = files_.ResolveLinks(path_);
    // Opening for reading is the start of a clock: temporary files of saves
    // that were cut off go, those of saves running elsewhere stay.
    if (access == KeyAccess::Read)
        files_.RemoveOrphans(ParentOf(target), NamesStartingWith(TemporaryPrefix(target)));
    std::unique_ptr<SettingsKey> key = OpenKey(target, keyPath, access);
    if (key == nullptr && access == KeyAccess::Write) ReportUnsaved(target, files_.LastError());
    return key;
}

std::unique_ptr<SettingsKey> RegFileHive::OpenKey(const std::string& target, const std::string& keyPath,
                                                  KeyAccess access) {
    std::string text;
    unsigned mode = 0;
    bool truncated = false;
    RegFileLayer::ReadStatus status = ReadKeyFile(files_, target, text, mode, truncated);
    if (status == RegFileLayer::ReadStatus::Failed) return nullptr;

    if (status == RegFileLayer::ReadStatus::Missing) {
        if (!files_.MakeDirectories(ParentOf(target))) return nullptr;
        RegFileDocument empty = RegFileDocument::Empty(keyPath);
        if (access == KeyAccess::Write)
            return std::make_unique<RegFileKey>(files_, target, std::move(empty), access, false, 0);

        // Reading: the key is created now, as an empty key, unless another
        // process creates the file first.
        const std::string temporary = WriteTemporary(files_, target, empty.Serialize(), nullptr);
        if (temporary.empty()) return nullptr;
        const RegFileLayer::PublishStatus published = files_.PublishNew(temporary, target);
        if (published == RegFileLayer::PublishStatus::Failed) return nullptr;
        files_.SyncDirectory(ParentOf(target));
        if (published == RegFileLayer::PublishStatus::Published)
            return std::make_unique<RegFileKey>(files_, target, std::move(empty), access, false, 0);
        status = ReadKeyFile(files_, target, text, mode, truncated);
        if (status != RegFileLayer::ReadStatus::Ok) return nullptr;
    }

    if (access == KeyAccess::Write && !files_.CanWrite(target)) return nullptr;
    return std::make_unique<RegFileKey>(files_, target, RegFileDocument::Parse(text, keyPath), access, true,
                                        mode, truncated);
}

}  // namespace sorika
