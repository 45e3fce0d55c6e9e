#include "platform/regular_file.h"

#include <windows.h>

#include <algorithm>

namespace sorika {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

RegularFile::RegularFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return;
    // The path is in the system's 8-bit code page, as the settings keep it.
    // Others may go on writing the file; a folder does not open this way.
    const HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // Only files on a disk are read: a pipe, a console or a printer is
    // refused, and so is anything whose attributes or size cannot be had.
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0 ||
        !::GetFileSizeEx(file, &size)) {
        status_ = Status::NotRegular;
        return;
    }
    status_ = Status::Ok;
    size_ = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

RegularFile::~RegularFile() {
    if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

std::size_t RegularFile::Read(std::uint8_t* out, std::size_t n) {
    if (status_ != Status::Ok || failed_) return 0;
    std::size_t done = 0;
    while (done < n) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(AsHandle(handle_), out + done, want, &got, nullptr)) {
            failed_ = true;
            break;
        }
        if (got == 0) break;
        done += got;
    }
    position_ += done;
    return done;
}

std::uint64_t RegularFile::Skip(std::uint64_t n) {
    if (status_ != Status::Ok || failed_) return 0;
    const std::uint64_t k = SkippableOf(n);
    if (k == 0) return 0;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(position_ + k);
    if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN)) {
        failed_ = true;
        return 0;
    }
    position_ += k;
    return k;
}

}  // namespace sorika
