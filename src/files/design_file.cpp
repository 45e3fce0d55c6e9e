#include "files/design_file.h"

#include <algorithm>
#include <cstring>

namespace sorika {
namespace {

// A new design file is readable by all and written by its owner, as a
// document is.
constexpr unsigned kNewFileMode = 0644;

}  // namespace

std::string DesignFileBytes(const DesignRecord& record, const char (&bmpFile)[kPathBytes]) {
    const RecordBytes<DesignRecord> stored = ToBytes(record);
    std::string bytes(stored.begin(), stored.end());
    if (record.pattern == Pattern::Bitmap) bytes.append(bmpFile, kPathBytes);
    return bytes;
}

bool WriteDesignFile(RegFileLayer& files, const std::string& path, const DesignRecord& record,
                     const char (&bmpFile)[kPathBytes]) {
    if (path.empty()) return false;
    // A symbolic link keeps pointing at the design it named.
    const std::string target = files.ResolveLinks(path);
    std::string none;
    unsigned mode = kNewFileMode;
    switch (files.ReadFile(target, 0, none, mode)) {
        case RegFileLayer::ReadStatus::Ok:
            if (!files.CanWrite(target)) return false;
            break;
        case RegFileLayer::ReadStatus::Missing: mode = kNewFileMode; break;
        case RegFileLayer::ReadStatus::Failed: return false;  // a folder, a pipe, a device, or unreadable
    }
    std::string folder, name;
    files.SplitPath(target, folder, name);
    std::string temporary;
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "." + string.
    std::string prefix(1, '.');
    prefix.append(name).append(1, '.');
    const int handle = files.CreateTemporary(folder, prefix, temporary);
    if (handle < 0) return false;
    const std::string bytes = DesignFileBytes(record, bmpFile);
    bool ok = files.SetMode(handle, mode);
    ok = ok && files.Write(handle, bytes.data(), bytes.size());
    ok = ok && files.Sync(handle);
    ok = files.Close(handle) && ok;
    ok = ok && files.Rename(temporary, target);
    if (!ok) {
        files.Remove(temporary);
        return false;
    }
    files.SyncDirectory(folder);
    return true;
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
