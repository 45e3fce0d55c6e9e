#include "files/design_file.h"

#include <algorithm>
#include <cstring>

namespace sorika {
namespace {

// A new design file may be read and written by anyone the umask lets, as a
// document is; a replaced one keeps its bits.
constexpr unsigned kNewFileMode = 0666;

}  // namespace

std::string DesignFileBytes(const DesignRecord& record, const char (&bmpFile)[kPathBytes]) {
    const RecordBytes<DesignRecord> stored = ToBytes(record);
    std::string bytes(stored.begin(), stored.end());
    if (record.pattern == Pattern::Bitmap) bytes.append(bmpFile, kPathBytes);
    return bytes;
}

namespace {

// A save's temporary file, beside its target: a short name of the clock's
// own, so that every name the folder takes can be saved.
constexpr std::string_view kTemporaryPrefix = ".sorika-";

// The random tail of a temporary file's name: six letters or digits (POSIX)
// or eight hexadecimal digits (Windows).
bool IsTemporaryTag(std::string_view tag) {
    if (tag.size() != 6 && tag.size() != 8) return false;
    return std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// The clock's temporary files in a design file's folder: ".sorika-TAG",
// and ".NAME.srk.TAG", which saves wrote before.
bool IsDesignTemporary(const std::string& name) {
    const std::string_view n(name);
    if (n.starts_with(kTemporaryPrefix)) return IsTemporaryTag(n.substr(kTemporaryPrefix.size()));
    const std::size_t dot = n.find_last_of('.');
    if (n.size() < 2 || n[0] != '.' || dot == std::string_view::npos || !IsTemporaryTag(n.substr(dot + 1)))
        return false;
    const std::string_view named = n.substr(1, dot - 1);  // NAME.srk
    return named.size() > 4 && named.ends_with(".srk");
}

// Whether the file at `target` may be replaced, or created; `exists` says
// which, and `mode` gets the permission bits of the one that is there.
bool MayWrite(RegFileLayer& files, const std::string& target, bool& exists, unsigned& mode) {
    std::string none;
    exists = false;
    switch (files.ReadFile(target, 0, none, mode)) {
        case RegFileLayer::ReadStatus::Ok: exists = true; return files.CanWrite(target);
        case RegFileLayer::ReadStatus::Missing: return true;
        case RegFileLayer::ReadStatus::Failed: break;  // a folder, a pipe, a device, or unreadable
    }
    return false;
}

// False, with the layer's words for the failure in `reason` when one is
// asked for.
bool Failed(const RegFileLayer& files, std::string* reason) {
    if (reason != nullptr) *reason = files.LastError();
    return false;
}

// Writes `bytes` to a new temporary file in `folder`, with the bits
// `oldMode` when one is given, then gives it the name `target` in one step.
bool ReplaceWith(RegFileLayer& files, const std::string& folder, const std::string& target,
                 const std::string& bytes, const unsigned* oldMode, std::string* reason) {
    std::string temporary;
    const int handle = files.CreateTemporary(folder, std::string(kTemporaryPrefix), kNewFileMode, temporary);
    if (handle < 0) return Failed(files, reason);
    bool ok = oldMode == nullptr || files.SetMode(handle, *oldMode);
    ok = ok && files.Write(handle, bytes.data(), bytes.size());
    ok = ok && files.Sync(handle);
    ok = files.Close(handle) && ok;
    ok = ok && files.Rename(temporary, target);
    if (!ok) {
        Failed(files, reason);  // before the clean-up, which may fail too
        files.Remove(temporary);
        return false;
    }
    files.SyncDirectory(folder);
    return true;
}

}  // namespace

bool WriteDesignFile(RegFileLayer& files, const std::string& path, const DesignRecord& record,
                     const char (&bmpFile)[kPathBytes], std::string* reason) {
    if (path.empty()) return false;
    // A symbolic link keeps pointing at the design it names, also one whose
    // file does not exist yet.
    const std::string target = files.ResolveLinks(path);
    bool exists = false;
    unsigned mode = 0;
    if (!MayWrite(files, target, exists, mode)) return Failed(files, reason);
    std::string folder, name;
    files.SplitPath(target, folder, name);
    // Saves that were cut off left their temporary files here.
    files.RemoveOrphans(folder, IsDesignTemporary);
    return ReplaceWith(files, folder, target, DesignFileBytes(record, bmpFile), exists ? &mode : nullptr,
                       reason);
}

bool ReadDesignFile(RegFileLayer& files, const std::string& path, DesignRecord& record,
                    char (&bmpFile)[kPathBytes]) {
    std::string bytes;
    unsigned mode = 0;
    if (path.empty() ||
        files.ReadFile(path, kPictureDesignFileBytes, bytes, mode) != RegFileLayer::ReadStatus::Ok)
        return false;
    FromLeadingBytes(record, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (record.pattern == Pattern::Bitmap && bytes.size() > kDesignFileBytes) {
        std::memcpy(bmpFile, bytes.data() + kDesignFileBytes, bytes.size() - kDesignFileBytes);
        // All 260 bytes and no NUL among them: the path is its first 259.
        if (std::memchr(bmpFile, '\0', kPathBytes) == nullptr) bmpFile[kPathBytes - 1] = '\0';
    }
    return true;
}

}  // namespace sorika
