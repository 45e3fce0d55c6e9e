/*
 * Carries out the file operations behind loading and saving design files. A save needs
 * CreateTemporary, Write, Sync and Close in that order, then Rename or PublishNew; the close must
 * come before the move, because the temporary file is opened without sharing. Open files are known
 * to callers by small integers that open_ maps to system handles. Failed turns a system error into
 * the text LastError returns. One object serves all callers and its state has no lock, so calls
 * must not overlap between threads.
 */
#include "platform/win32/win32_file_layer.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/win32_text.h"

namespace sorika::win32 {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// No separator is added after a drive: "C:" and "a" give "C:a", in the drive's current folder,
// where "C:\a" would name the root. An empty folder gives the name alone.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || IsSeparator(folder.back()) || folder.back() == ':') return folder + name;
    std::string path = folder;
    path.append(1, '\\').append(name);
    return path;
}

class Win32Files final : public RegFileLayer {
public:
    // Reads at most `limit` bytes and still answers Ok when the file is longer, so contents of
    // exactly `limit` bytes may be cut short. A missing file has its own status and leaves
    // LastError as it was. After a failed read, contents may hold the part read so far.
    ReadStatus ReadFile(const std::string& path, std::size_t limit, std::string& contents,
                        unsigned& mode) override {
        contents.clear();
        const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ReadStatus::Missing;
            Failed(error);
            return ReadStatus::Failed;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
            ::CloseHandle(file);
            // The code is given outright, since a refusal for the file's type may leave no system
            // error to ask for.
            Failed(ERROR_BAD_FILE_TYPE);
            return ReadStatus::Failed;
        }
        // Only the read-only attribute is translated; the access list plays no part in this value.
        mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0644u;
        std::vector<char> buffer(64 * 1024);
        while (contents.size() < limit) {
            // Never asks past the limit: with a limit of 100000 the first request is for 65536
            // bytes and, once that is filled, the next is for 34464.
            const DWORD want = static_cast<DWORD>(std::min(buffer.size(), limit - contents.size()));
            DWORD got = 0;
            if (!::ReadFile(file, buffer.data(), want, &got, nullptr)) {
                // Recorded before the handle is closed, because CloseHandle may change the last
                // error.
                Failed(::GetLastError());
                ::CloseHandle(file);
                return ReadStatus::Failed;
            }
            // A successful read of no bytes is the end of the file.
            if (got == 0) break;
            contents.append(buffer.data(), got);
        }
        ::CloseHandle(file);
        return ReadStatus::Ok;
    }

    bool CanWrite(const std::string& path) override {
        const DWORD attributes = ::GetFileAttributesA(path.c_str());
        // A file that does not exist is also answered with false.
        if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(::GetLastError());
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Failed(ERROR_ACCESS_DENIED);
        // Opening for writing changes nothing; it asks the file's security.
        const HANDLE file =
            ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return Failed(::GetLastError());
        ::CloseHandle(file);
        return true;
    }

    // Links are not followed: a design file is replaced where it is named.
    std::string ResolveLinks(const std::string& path) override { return path; }

    void SplitPath(const std::string& path, std::string& folder, std::string& name) const override {
        const std::size_t end = path.find_last_of("\\/:");
        if (end == std::string::npos) {
            folder.assign(1, '.');  // not = ".": g++ 12 warns falsely (-Wrestrict)
            name = path;
            return;
        }
        // "C:\a\b.txt" splits at index 4 into "C:\a" and "b.txt". A path that ends in a separator
        // gives an empty name.
        name = path.substr(end + 1);
        // A folder at the root keeps its separator ("C:\", "\"), and a drive
        // alone ("C:") is that drive's current folder.
        const bool root = end == 0 || path[end] == ':' || (end == 2 && path[1] == ':');
        // "C:\b" has its separator at index 2 and gives "C:\"; "C:b" splits at the colon and gives
        // "C:". Without its separator, "C:\" would turn into the drive's current folder.
        folder = path.substr(0, root ? end + 1 : end);
    }

    bool MakeDirectories(const std::string& path) override {
        // This failure records no message, so LastError still holds an earlier one.
        if (path.empty()) return false;
        // Makes each folder from the top down and runs one step past the last character so that
        // the full path is made too: "C:\a\b" skips "C:", then makes "C:\a" and "C:\a\b".
        for (std::size_t at = 1; at <= path.size(); ++at) {
            if (at != path.size() && !IsSeparator(path[at])) continue;
            const std::string part = path.substr(0, at);
            if (part.back() == ':' || IsSeparator(part.back())) continue;  // a drive, a doubled separator
            if (::CreateDirectoryA(part.c_str(), nullptr)) continue;
            // Kept before GetFileAttributesA, which sets the last error itself when it fails.
            const DWORD error = ::GetLastError();
            const DWORD attributes = ::GetFileAttributesA(part.c_str());
            if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;
            if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;  // a share's root, say, that exists but cannot be made
            // When the name is taken but no folder was found there, the message speaks of an
            // invalid directory instead of something that already exists.
            return Failed(error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
        }
        return true;
    }

    // No sharing: the file is held until it is closed.  It takes the
    // permissions its folder gives, whatever `mode` says.
    int CreateTemporary(const std::string& directory, const std::string& prefix, unsigned,
                        std::string& path) override {
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The name need not be unique, only unlikely to clash, as CREATE_NEW below refuses a
            // file that exists. The counter separates calls made within one clock tick, and the
            // unsigned arithmetic may wrap.
            const unsigned tag = static_cast<unsigned>(::GetTickCount()) * 2654435761u +
                                 ::GetCurrentProcessId() + static_cast<unsigned>(attempt) + ++counter_;
            char suffix[16];
            const char* digits = "0123456789abcdef";
            for (int i = 0; i < 8; ++i)
                suffix[i] = digits[(tag >> (28 - 4 * i)) & 0xFu];
            suffix[8] = '\0';
            const std::string candidate = Join(directory, prefix + suffix);
            const HANDLE file = ::CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                path = candidate;
                // Numbers start at 1 and are not reused after Close, so an old handle does not
                // reach a newer file.
                const int handle = nextHandle_++;
                open_[handle] = file;
                return handle;
            }
            const DWORD error = ::GetLastError();
            // Only a name clash is worth another try; an error such as a missing folder would come
            // back each time.
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                Failed(error);
                return -1;
            }
        }
        Failed(ERROR_FILE_EXISTS);
        return -1;
    }

    // A new file takes the permissions its folder gives.
    bool SetMode(int handle, unsigned) override { return Find(handle) != INVALID_HANDLE_VALUE; }

    bool Write(int handle, const char* data, std::size_t size) override {
        const HANDLE file = Find(handle);
        if (file == INVALID_HANDLE_VALUE) return false;
        while (size > 0) {
            // WriteFile counts in a DWORD while size may be 64-bit, so large data goes out in
            // pieces of at most 1 GiB.
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            DWORD done = 0;
            if (!::WriteFile(file, data, want, &done, nullptr)) return Failed(::GetLastError());
            // A write that succeeds without taking a byte would keep the loop running forever.
            if (done == 0) return Failed(ERROR_WRITE_FAULT);
            data += done;
            size -= done;
        }
        return true;
    }

    bool Sync(int handle) override {
        const HANDLE file = Find(handle);
        // Failed returns false, so the right-hand side records the error and leaves the result
        // false.
        return file != INVALID_HANDLE_VALUE && (::FlushFileBuffers(file) || Failed(::GetLastError()));
    }

    bool Close(int handle) override {
        const HANDLE file = Find(handle);
        if (file == INVALID_HANDLE_VALUE) return false;
        // Forgotten before the system call, so the handle is gone even when closing fails, and a
        // second Close returns false.
        open_.erase(handle);
        return ::CloseHandle(file) || Failed(::GetLastError());
    }

    // Replaces an existing target. A move to another volume fails, since copying is not allowed by
    // the flags. On failure `from` stays, unlike in PublishNew.
    bool Rename(const std::string& from, const std::string& to) override {
        return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
               Failed(::GetLastError());
    }

    PublishStatus PublishNew(const std::string& from, const std::string& to) override {
        // Without the replace flag an existing target makes the move fail, so the check and the
        // move are one step and no other program can slip a file in between.
        if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return PublishStatus::Published;
        const DWORD error = ::GetLastError();
        // The error is saved and recorded before the temporary file is deleted, so the message and
        // the status describe the move.
        Failed(error);
        ::DeleteFileA(from.c_str());
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? PublishStatus::Existed
                                                                           : PublishStatus::Failed;
    }

    bool Remove(const std::string& path) override {
        return ::DeleteFileA(path.c_str()) || Failed(::GetLastError());
    }

    // A move written through is on the disk with its folder entry.
    bool SyncDirectory(const std::string&) override { return true; }

    void RemoveOrphans(const std::string& directory, const TemporaryNames& isTemporary) override {
        WIN32_FIND_DATAA found{};
        const HANDLE search = ::FindFirstFileA(Join(directory, "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = found.cFileName;
            // Folders are passed over, which also covers "." and "..". Which names count as
            // temporary is the caller's decision.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !isTemporary(name)) continue;
            // A file some save still holds cannot be deleted; it stays.
            ::DeleteFileA(Join(directory, name).c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }

    // Success does not clear this, so it has meaning only right after a call that failed and
    // recorded its error.
    std::string LastError() const override { return lastError_; }

private:
    // A number never given out or already closed gives INVALID_HANDLE_VALUE; callers then return
    // false without recording a message.
    HANDLE Find(int handle) const {
        const auto it = open_.find(handle);
        return it == open_.end() ? INVALID_HANDLE_VALUE : it->second;
    }

    // Keeps the system's words for `error`; false, for the caller's result.
    bool Failed(DWORD error) {
        wchar_t* text = nullptr;
        // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`,
        // hence the cast of a pointer to a pointer. The buffer must go back through LocalFree.
        const DWORD n = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::wstring words = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
        if (text != nullptr) ::LocalFree(text);
        // System messages end in a line break, which would spoil a message they are placed in.
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
            words.pop_back();
        // A code the system has no words for is given as a number, such as "error 1234".
        lastError_ = words.empty() ? "error " + std::to_string(error) : WideToUtf8(words);
        return false;
    }

    std::map<int, HANDLE> open_;
    int nextHandle_ = 1;
    unsigned counter_ = 0;
    std::string lastError_;
};

}  // namespace

// Created on the first call and shared from then on, with its open handles and last error.
RegFileLayer& Win32FileLayer() {
    static Win32Files layer;
    return layer;
}

}  // namespace sorika::win32
