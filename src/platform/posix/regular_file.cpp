#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

// Sizes and positions of files past 2 GiB on 32-bit systems too: the build
// asks for 64-bit file offsets (_FILE_OFFSET_BITS=64).
static_assert(sizeof(off_t) == 8, "64-bit file offsets");

namespace sorika {

RegularFile::RegularFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return;
    // Non-blocking, so that a FIFO with no writer cannot hold the open; no
    // controlling terminal from a terminal device either.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    handle_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The descriptor stays in handle_, so the destructor still closes it.
        status_ = Status::NotRegular;
        return;
    }
    status_ = Status::Ok;
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

RegularFile::~RegularFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// Returns less than n at the end of the file or on an error; bytes read before the error still
// count.
std::size_t RegularFile::Read(std::uint8_t* out, std::size_t n) {
    if (status_ != Status::Ok || failed_) return 0;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(static_cast<int>(handle_), out + done, n - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    position_ += done;
    return done;
}

std::uint64_t RegularFile::Skip(std::uint64_t n) {
    if (status_ != Status::Ok || failed_) return 0;
    const std::uint64_t k = SkippableOf(n);
    if (k == 0) return 0;
    // Seeks from the start, using position_, which is advanced only once the seek has worked.
    if (::lseek(static_cast<int>(handle_), static_cast<off_t>(position_ + k), SEEK_SET) < 0) {
        failed_ = true;
        return 0;
    }
    position_ += k;
    return k;
}

}  // namespace sorika
