/*
 * The registry-export text format ("REGEDIT4") of the settings key file.
 *
 *   REGEDIT4
 *
 *   [HKEY_CURRENT_USER\Software\VORANTIK\SORIKA]
 *   "OldX"=dword:0000002a
 *   "CustColors"=hex:00,00,ff,00,...,\
 *     00,00
 *   "BmpFile"="/home/me/pictures/dial.bmp"
 *   "Other"=hex(7):61,00,00
 *
 * A value line is a quoted name (or @ for the unnamed value), "=", and one of
 *   dword:XXXXXXXX   type 4, 4 bytes little-endian (1 to 8 hex digits read)
 *   hex:xx,xx,...    type 3, the bytes, two hex digits each
 *   hex(N):xx,...    type N (hexadecimal), the bytes
 *   "text"           type 1, the text's bytes and a terminating NUL; \\ is a
 *                    backslash and \" a quote, any other backslash is itself
 * Hex data longer than a line ends each line but the last with a backslash;
 * the next line continues it after its leading blanks.
 *
 * The document is read line by line and never refused: a line that cannot be
 * read as a value loses only that value.  Everything the document does not
 * understand is kept in place and written back as it stood: comments, blank
 * lines, other keys and their lines, value lines that do not parse.  Lines
 * that are not text (control characters other than tab) or are longer than
 * kRegFileLineLimit are dropped, and so is a hex value cut off by the end of
 * the file while it expected a continuation.
 *
 * Line ends: CRLF and LF are both read.  A document is written with the line
 * end of the first line it was read with, CRLF for a new one (what Windows'
 * registry editor writes).  A UTF-8 byte order mark at the start is skipped.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings_key.h"

namespace sorika {

// Bytes read of a key file: thousands of times what the clock writes, and
// still read and written in well under a second.
constexpr std::size_t kRegFileSizeLimit = 64 * 1024 * 1024;
constexpr std::size_t kRegFileLineLimit = 64 * 1024;  // bytes of one line
constexpr std::size_t kRegValueLimit = 64 * 1024;     // bytes of one value set by the clock

struct RegValue {
    std::string name;
    RegType type = kRegNone;
    std::vector<std::uint8_t> data;
};

// True when a REG_SZ value's bytes are written as a quoted string: text that
// ends in its only NUL, holds no control character, is valid UTF-8 and is
// short enough for one line.  Any other bytes are written as hex(1): so that
// every byte comes back unchanged.
bool IsQuotableString(const std::vector<std::uint8_t>& data);

// The lines that write one value, without line ends.
std::vector<std::string> FormatRegValue(const RegValue& value);

class RegFileDocument {
public:
    // `keyPath` is the full key, e.g. HKEY_CURRENT_USER\Software\VORANTIK\SORIKA;
    // its key line is found without regard to ASCII case.
    static RegFileDocument Parse(std::string_view text, std::string_view keyPath);
    // The header and the key line alone: an empty key.
    static RegFileDocument Empty(std::string_view keyPath);

    // The key's value of that name (ASCII case ignored), or null.
    const RegValue* Find(std::string_view name) const;
    // Replaces or adds a value of the key; a line of that name that could
    // not be read goes.  New values come after the key's last value.  False
    // (and nothing changed) for a name or size the file cannot hold.
    bool Set(std::string_view name, RegType type, const std::uint8_t* data, std::size_t size);

    // Every value of the key, in file order.
    std::vector<const RegValue*> Values() const;
    bool HasKeyLine() const;

    std::string Serialize() const;

private:
    enum class Kind { Text, KeyLine, Value, Broken, Superseded };
    struct Item {
        Kind kind = Kind::Text;
        bool inKey = false;              // below the key line of our key
        std::vector<std::string> lines;  // as read (Text, KeyLine, Broken)
        RegValue value;                  // Value
        std::string brokenName;          // Broken: the name, when it could be read
        bool hasBrokenName = false;
    };

    explicit RegFileDocument(std::string_view keyPath) : keyPath_(keyPath) {}
    std::size_t InsertionPoint() const;

    std::string keyPath_;
    std::vector<Item> items_;
    bool hadHeader_ = false;
    bool crlf_ = true;
};

}  // namespace sorika
