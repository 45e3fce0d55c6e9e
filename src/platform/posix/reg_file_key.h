// The settings key on Linux: one text file in the registry-export format
// (model/reg_file_format.h), by default $XDG_CONFIG_HOME/VORANTIK/SORIKA.reg.
//
// Opening a key reads the whole file; a missing file is created at once with
// only the header and the key line (an empty key) when the key is opened for
// reading, and by the first commit when it is opened for writing.  A key that
// cannot be read (not a regular file, no read permission), or, for writing,
// whose file may not be written, cannot be opened.
//
// Closing a written key replaces the file atomically:
//   1. a temporary file SORIKA.reg.tmp-XXXXXX is created in the same folder,
//      with the old file's permission bits;
//   2. the whole text is written to it and fsync'ed (the bytes go straight to
//      the file, there is no user-space buffer to flush), and it is closed;
//   3. it is renamed over the old file;
//   4. the folder is fsync'ed, so the rename itself is durable.
// A failure in steps 1 to 3 removes the temporary file and leaves the old
// file as it was, and says so: one line on standard error naming the file
// and the system's reason.  So does a key that cannot be opened for
// writing (no permission, a read-only folder, a folder in the file's
// place).  The temporary file is locked while its save runs; opening the
// key for reading (a clock's start) removes every temporary file that no
// process holds, the leftovers of saves that were cut off.
//
// A file is read up to kRegFileSizeLimit (64 MiB) bytes, thousands of
// times what the clock writes; of a longer file only the whole lines within
// the limit are read, and it is never replaced, since the lines past the
// limit would be lost (a save says so).  A symbolic link at the path is
// followed: the file it points to is the one replaced.  Every value of the
// file is read and written back, so values and lines the clock does not
// know are kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/settings_key.h"
#include "platform/posix/reg_file_layer.h"

namespace sorika {

// $XDG_CONFIG_HOME/VORANTIK/SORIKA.reg, with ~/.config when XDG_CONFIG_HOME
// is unset, empty or not absolute.  Empty when no home folder is known.
std::string UserSettingsFilePath();
// The same rule over given values (null: unset).
std::string SettingsFilePathFor(const char* xdgConfigHome, const char* home);

class RegFileHive final : public SettingsHive {
public:
    // The key file at `path` (UserSettingsFilePath() for the user's own),
    // reached through `files` (PosixFileLayer(), or a test's layer).
    RegFileHive(std::string path, RegFileLayer& files);

    std::unique_ptr<SettingsKey> CreateKey(std::string_view subkey, KeyAccess access) override;

    const std::string& path() const { return path_; }

private:
    std::unique_ptr<SettingsKey> OpenKey(const std::string& target, const std::string& keyPath,
                                         KeyAccess access);

    std::string path_;
    RegFileLayer& files_;
};

}  // namespace sorika
