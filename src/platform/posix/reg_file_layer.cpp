#include "platform/posix/reg_file_layer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// fstat and readdir fail with EOVERFLOW on 32-bit systems for files past
// 2 GiB or with 64-bit inode numbers, unless the build asks for 64-bit file
// offsets (_FILE_OFFSET_BITS=64).
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "64-bit file offsets and inode numbers");

namespace sorika {
namespace {

class Posix final : public RegFileLayer {
public:
    // Missing stores no reason, since an absent file is an expected case. After Failed, contents
    // may hold the part read so far.
    ReadStatus ReadFile(const std::string& path, std::size_t limit, std::string& contents,
                        unsigned& mode) override {
        contents.clear();
        // Non-blocking, so that a pipe put where the file should be cannot
        // stall the open; it is refused below as not a regular file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            if (errno == ENOENT) return ReadStatus::Missing;
            Failed();
            return ReadStatus::Failed;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            // Opening a folder read-only succeeds, so no call has set a fitting errno; it is set
            // here for strerror to name the cause.
            if (S_ISDIR(st.st_mode)) errno = EISDIR;
            Failed(S_ISDIR(st.st_mode) ? nullptr : "not a regular file");
            ::close(fd);
            return ReadStatus::Failed;
        }
        // Keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes
        // 0644.
        mode = static_cast<unsigned>(st.st_mode) & 07777u;
        std::vector<char> buffer(64 * 1024);
        while (contents.size() < limit) {
            // Never asks for bytes past the limit: with a limit of 100000 the reads ask for at
            // most 65536 and then 34464. A longer file also ends as Ok, with exactly limit bytes.
            const std::size_t want = std::min(buffer.size(), limit - contents.size());
            const ssize_t got = ::read(fd, buffer.data(), want);
            if (got < 0) {
                if (errno == EINTR) continue;
                Failed();
                ::close(fd);
                return ReadStatus::Failed;
            }
            if (got == 0) break;
            contents.append(buffer.data(), static_cast<std::size_t>(got));
        }
        ::close(fd);
        return ReadStatus::Ok;
    }

    // Failed() returns false, so "|| Failed()" stores the reason and gives the result in one
    // expression; the calls below use it the same way.
    bool CanWrite(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0 || Failed(); }

    std::string ResolveLinks(const std::string& path) override {
        // A link whose file does not exist yet is followed too, to the name
        // it gives (relative to the link's folder), so that the file is
        // created there and the link stays.
        std::string current = path;
        for (int hop = 0; hop < 40; ++hop) {
            char resolved[PATH_MAX];
            if (::realpath(current.c_str(), resolved) != nullptr) return resolved;
            char target[PATH_MAX];
            const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
            if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return current;
            std::string next(target, static_cast<std::size_t>(n));
            if (next[0] != '/') {
                std::string folder, name;
                SplitPath(current, folder, name);
                next = folder + "/" + next;
            }
            current = next;
        }
        return current;
    }

    // "/a/b.reg" gives "/a" and "b.reg", "/b.reg" gives "/" and "b.reg", and "b.reg" gives "." and
    // "b.reg".
    void SplitPath(const std::string& path, std::string& folder, std::string& name) const override {
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) {
            folder.assign(1, '.');  // not = ".": g++ 12 warns falsely (-Wrestrict)
            name = path;
            return;
        }
        folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        name = path.substr(slash + 1);
    }

    bool MakeDirectories(const std::string& path) override {
        if (path.empty()) return false;
        // Makes each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips a leading
        // slash, which would give an empty prefix.
        for (std::size_t at = 1; at <= path.size(); ++at) {
            if (at != path.size() && path[at] != '/') continue;
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0700) == 0) {
                // The new folder's entry in its parent is made durable too.
                const std::size_t slash = part.find_last_of('/');
                SyncDirectory(slash == std::string::npos ? std::string(".")
                              : slash == 0               ? std::string("/")
                                                         : part.substr(0, slash));
            } else if (errno != EEXIST) {
                return Failed();
            }
        }
        // EEXIST is also what mkdir reports for a plain file of that name, so the finished path is
        // checked to be a folder.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return Failed();
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return Failed();
        }
        return true;
    }

    int CreateTemporary(const std::string& directory, const std::string& prefix, unsigned mode,
                        std::string& path) override {
        // The lock tells RemoveOrphans in another clock that this file is
        // in use.  Should that clock have removed the name in the moment
        // between the creation and the lock, the file is made anew.
        for (int attempt = 0; attempt < 8; ++attempt) {
            std::string name;
            const int fd = CreateUnique(directory + "/" + prefix, mode, name);
            if (fd < 0) return -1;
            struct stat held {
            }, named{};
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                ::lstat(name.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev) {
                path = name;
                return fd;
            }
            ::close(fd);
        }
        errno = EAGAIN;
        Failed();
        return -1;
    }

    // mkostemp creates the file as 0600; fchmod sets the wanted bits without the umask taking
    // part.
    bool SetMode(int handle, unsigned mode) override {
        return ::fchmod(handle, static_cast<mode_t>(mode)) == 0 || Failed();
    }

    // write may take only part of the data: if 600 of 1000 bytes go out, the next turn starts at
    // byte 600 with 400 left.
    bool Write(int handle, const char* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t put = ::write(handle, data, size);
            if (put < 0) {
                if (errno == EINTR) continue;
                return Failed();
            }
            data += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    bool Sync(int handle) override { return ::fsync(handle) == 0 || Failed(); }
    bool Close(int handle) override { return ::close(handle) == 0 || Failed(); }

    bool Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 || Failed();
    }

    // link refuses an existing target, where rename would replace it, so testing for the file and
    // creating it are one step. The temporary name is given up whichever way this ends.
    PublishStatus PublishNew(const std::string& from, const std::string& to) override {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return PublishStatus::Published;
        }
        if (errno == EEXIST) {
            ::unlink(from.c_str());
            return PublishStatus::Existed;
        }
        // A file system without hard links: a plain rename, which can only
        // lose a file that another process created in this very moment.
        if (::rename(from.c_str(), to.c_str()) == 0) return PublishStatus::Published;
        // The reason is stored before unlink, which could overwrite errno.
        Failed();
        ::unlink(from.c_str());
        return PublishStatus::Failed;
    }

    bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 || Failed(); }

    bool SyncDirectory(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Failed();
        // Stored before close for the same reason.
        const bool ok = ::fsync(fd) == 0 || Failed();
        ::close(fd);
        return ok;
    }

    void RemoveOrphans(const std::string& directory, const TemporaryNames& isTemporary) override {
        DIR* folder = ::opendir(directory.c_str());
        if (folder == nullptr) return;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (!isTemporary(name)) continue;
            const std::string path = directory + "/" + name;
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
            if (fd < 0) continue;
            struct stat st {};
            // Removed while locked here, so no save can take it up meanwhile.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ::unlink(path.c_str());
            ::close(fd);
        }
        ::closedir(folder);
    }

    std::string LastError() const override { return lastError_; }

private:
    // Creates a file named `stem` and six random letters or digits that did
    // not exist, for reading and writing, with `mode` less the umask; its
    // descriptor, or -1.
    int CreateUnique(const std::string& stem, unsigned mode, std::string& name) {
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = stem;
            for (int i = 0; i < 6; ++i)
                name.push_back(kLetters[pick(random_)]);
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                  static_cast<mode_t>(mode));
            if (fd >= 0) return fd;
            if (errno != EEXIST) break;
        }
        Failed();
        return -1;
    }

    // Keeps the reason of a failure (errno's, or the given text); false.
    bool Failed(const char* reason = nullptr) {
        lastError_ = reason != nullptr ? reason : std::strerror(errno);
        return false;
    }

    std::string lastError_;
    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace

// Built on the first call and shared by every caller, including its last error.
RegFileLayer& PosixFileLayer() {
    static Posix layer;
    return layer;
}

}  // namespace sorika
