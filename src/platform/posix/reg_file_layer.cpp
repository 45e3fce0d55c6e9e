#include "platform/posix/reg_file_layer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace sorika {
namespace {

class Posix final : public RegFileLayer {
public:
    ReadStatus ReadFile(const std::string& path, std::size_t limit, std::string& contents,
                        unsigned& mode) override {
        contents.clear();
        // Non-blocking, so that a pipe put where the file should be cannot
        // stall the open; it is refused below as not a regular file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return ReadStatus::Failed;
        }
        mode = static_cast<unsigned>(st.st_mode) & 07777u;
        std::vector<char> buffer(64 * 1024);
        while (contents.size() < limit) {
            const std::size_t want = std::min(buffer.size(), limit - contents.size());
            const ssize_t got = ::read(fd, buffer.data(), want);
            if (got < 0) {
                if (errno == EINTR) continue;
                ::close(fd);
                return ReadStatus::Failed;
            }
            if (got == 0) break;
            contents.append(buffer.data(), static_cast<std::size_t>(got));
        }
        ::close(fd);
        return ReadStatus::Ok;
    }

    bool CanWrite(const std::string& path) override { return ::access(path.c_str(), W_OK) == 0; }

    std::string ResolveLinks(const std::string& path) override {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return path;
        return resolved;
    }

    bool MakeDirectories(const std::string& path) override {
        if (path.empty()) return false;
        for (std::size_t at = 1; at <= path.size(); ++at) {
            if (at != path.size() && path[at] != '/') continue;
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0700) == 0) {
                // The new folder's entry in its parent is made durable too.
                const std::size_t slash = part.find_last_of('/');
                SyncDirectory(slash == std::string::npos ? std::string(".")
                              : slash == 0              ? std::string("/")
                                                        : part.substr(0, slash));
            } else if (errno != EEXIST) {
                return false;
            }
        }
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    int CreateTemporary(const std::string& directory, const std::string& prefix,
                        std::string& path) override {
        std::string name = directory + "/" + prefix + "XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        path = name;
        return fd;
    }

    bool SetMode(int handle, unsigned mode) override {
        return ::fchmod(handle, static_cast<mode_t>(mode)) == 0;
    }

    bool Write(int handle, const char* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t put = ::write(handle, data, size);
            if (put < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            data += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    bool Sync(int handle) override { return ::fsync(handle) == 0; }
    bool Close(int handle) override { return ::close(handle) == 0; }

    bool Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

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
        ::unlink(from.c_str());
        return PublishStatus::Failed;
    }

    bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }

    bool SyncDirectory(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    }

    void RemoveStale(const std::string& directory, const std::string& prefix, long ageSeconds) override {
        DIR* folder = ::opendir(directory.c_str());
        if (folder == nullptr) return;
        const std::time_t now = std::time(nullptr);
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string path = directory + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > ageSeconds)
                ::unlink(path.c_str());
        }
        ::closedir(folder);
    }
};

}  // namespace

RegFileLayer& PosixFileLayer() {
    static Posix layer;
    return layer;
}

}  // namespace sorika
