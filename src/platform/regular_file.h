// A regular file read from start to end without ever blocking the thread on
// what the path names: the one place where the picture reader meets the
// operating system's file calls.  Each platform has its own definition
// (posix/regular_file.cpp, win32/regular_file.cpp).
//
// The open itself does not wait (a FIFO or a device opens at once and is
// then refused), only regular files are read, and the file's size at the
// open bounds every skip, so a header that claims gigabytes costs nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorika {

class RegularFile {
public:
    enum class Status { Ok, CannotOpen, NotRegular };

    // Opens path (NUL-terminated bytes in the file system's encoding).
    explicit RegularFile(const char* path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    Status status() const { return status_; }
    // The size when it was opened.
    std::uint64_t size() const { return size_; }

    // Copies up to n bytes and says how many (fewer at the end of the file).
    std::size_t Read(std::uint8_t* out, std::size_t n);
    // Passes over up to n bytes, never beyond the size, and says how many.
    std::uint64_t Skip(std::uint64_t n);
    // A read or a seek failed (the end of the file is no failure).
    bool failed() const { return failed_; }

private:
    // How much of n a skip may pass over: never beyond the size.
    std::uint64_t SkippableOf(std::uint64_t n) const {
        const std::uint64_t left = size_ > position_ ? size_ - position_ : 0;
        return n < left ? n : left;
    }

    std::intptr_t handle_ = -1;  // the system's handle of the open file, or -1
    Status status_ = Status::CannotOpen;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    bool failed_ = false;
};

}  // namespace sorika
