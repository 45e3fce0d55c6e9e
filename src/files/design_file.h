// Design files (extension "srk"): the 36 bytes of a DesignRecord as they are
// in memory, followed by the whole 260-byte picture path buffer when the
// record's pattern is the picture.  Little-endian, no signature.
//
//   offset  size  content
//   0       36    the DesignRecord, reserved bytes included
//   36      260   BmpFile, only when the pattern byte (offset 31) is 0
//
// Nothing in a file is checked: values outside their ranges are taken as
// they are.  A short file fills only the leading bytes of the record (and
// of the path); bytes past the 296 are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/records.h"
#include "platform/reg_file_layer.h"

namespace sorika {

constexpr std::size_t kDesignFileBytes = sizeof(DesignRecord);
constexpr std::size_t kPictureDesignFileBytes = kDesignFileBytes + kPathBytes;
constexpr std::string_view kDesignFileFilter = "*.srk";
constexpr std::string_view kDesignFileSuffix = "srk";

// The file's bytes for a record: 36, or 296 with the picture pattern.
std::string DesignFileBytes(const DesignRecord& record, const char (&bmpFile)[kPathBytes]);

// Writes the design file at `path`, replacing any file of that name without
// asking.  The bytes go to a new file of the clock's own short name
// (".sorika-" and a random tail) in the same folder, held while it is
// written, which then takes the name in one step, so a write that fails
// half-way leaves the old file whole.  The temporary files of earlier saves
// in that folder that no process holds are removed first (".sorika-TAG",
// and ".NAME.srk.TAG" of older saves).  A replaced file keeps its
// permission bits; a new one takes 0666 less the umask.  A symbolic link
// stays and the file it names is written, created when it does not exist.
// A file that is there but is no regular file, or may not be written, is
// left alone.  True when the file now holds the design; on failure
// `reason`, when given, gets the system's words for why.
bool WriteDesignFile(RegFileLayer& files, const std::string& path, const DesignRecord& record,
                     const char (&bmpFile)[kPathBytes], std::string* reason = nullptr);

// Reads the design file at `path` into `record` and, when the pattern read
// is the picture, into `bmpFile`.  A path that is no regular file (a folder,
// a pipe, a device) is not read, and opening never waits.  A path field
// whose 260 bytes hold no NUL is cut to its first 259.  False, with both
// untouched, when the file cannot be opened or read.
bool ReadDesignFile(RegFileLayer& files, const std::string& path, DesignRecord& record,
                    char (&bmpFile)[kPathBytes]);

}  // namespace sorika
