// The file operations under the settings key file and the design files, each
// one able to fail on its own, so that the tests can fail any single step of
// a save.  The Linux program's layer is POSIX (posix/reg_file_layer.h); a
// test wraps it and refuses chosen calls.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace sorika {

class RegFileLayer {
public:
    virtual ~RegFileLayer() = default;

    enum class ReadStatus { Ok, Missing, Failed };
    // Reads at most `limit` bytes of the regular file at `path` (a longer
    // file gives its first `limit` bytes).  Missing: no such file.  Failed:
    // anything else, including a path that is not a regular file (a
    // directory, a pipe) and a file that cannot be read.  `mode` gets the
    // file's permission bits.
    virtual ReadStatus ReadFile(const std::string& path, std::size_t limit, std::string& contents,
                                unsigned& mode) = 0;
    // Whether the existing file at `path` may be written by this process.
    virtual bool CanWrite(const std::string& path) = 0;
    // `path` with its symbolic links resolved when it exists, else `path`.
    virtual std::string ResolveLinks(const std::string& path) = 0;
    // The folder that holds `path` ("." when the path names none) and the
    // file's own name in it, by the system's rules for path separators.
    virtual void SplitPath(const std::string& path, std::string& folder, std::string& name) const = 0;
    // Creates the folder and its missing parents (mode 0700), each one made
    // durable in its parent.
    virtual bool MakeDirectories(const std::string& path) = 0;

    // A new, empty file in `directory` whose name starts with `prefix`,
    // created with the permission bits `mode` less the process's umask and
    // held (locked) by this process until Close; its handle, or -1.  `path`
    // gets its name.
    virtual int CreateTemporary(const std::string& directory, const std::string& prefix, unsigned mode,
                                std::string& path) = 0;
    virtual bool SetMode(int handle, unsigned mode) = 0;
    // Writes all `size` bytes.
    virtual bool Write(int handle, const char* data, std::size_t size) = 0;
    // Makes the written bytes durable (fsync).
    virtual bool Sync(int handle) = 0;
    virtual bool Close(int handle) = 0;

    // Replaces `to` by `from` in one step.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    enum class PublishStatus { Published, Existed, Failed };
    // Gives `from` the name `to` only when `to` does not exist yet; `from`
    // is gone afterwards in every case.
    virtual PublishStatus PublishNew(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Makes the folder's entries durable (fsync of the folder).
    virtual bool SyncDirectory(const std::string& path) = 0;
    // Which names in a folder are the clock's temporary files.
    using TemporaryNames = std::function<bool(const std::string& name)>;
    // Removes the regular files of `directory` whose names `isTemporary`
    // takes that no process holds: the temporary files of saves that were
    // cut off.  A temporary file is held from its creation until its handle
    // is closed (CreateTemporary locks it), so a save running in another
    // clock keeps its file.
    virtual void RemoveOrphans(const std::string& directory, const TemporaryNames& isTemporary) = 0;

    // Why the last call that failed failed, in the system's words ("No
    // space left on device"); empty when none failed.
    virtual std::string LastError() const = 0;
};

// The names that start with `prefix`.
inline RegFileLayer::TemporaryNames NamesStartingWith(std::string prefix) {
    return [prefix = std::move(prefix)](const std::string& name) { return name.starts_with(prefix); };
}

}  // namespace sorika
