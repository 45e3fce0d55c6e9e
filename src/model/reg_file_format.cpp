/*
 * Turns registry-export text into an ordered list of items, lets one key's values be looked up and
 * changed, and writes the list back as text. Parse splits the input into lines, tracks whether it
 * is under the wanted key, and sorts lines into decoded values, unreadable values and plain text.
 * Set edits or inserts items; Serialize formats decoded values afresh and repeats other items from
 * their kept lines. After Parse a name, compared without ASCII case, belongs to at most one
 * decoded value, and Find and Set rely on that by stopping at the first match.
 */
#include "model/reg_file_format.h"

#include <algorithm>
#include <unordered_map>

namespace sorika {
namespace {

constexpr std::size_t kNameLimit = 1024;          // bytes of a value name
// Counts the terminating NUL, so at most 4095 text bytes are quoted. Even with each byte and a
// full-length name escaped, the line stays near 10 KB, far below kRegFileLineLimit, so reading
// does not drop it.
constexpr std::size_t kQuotedStringLimit = 4096;  // longer strings are written as hex(1):
constexpr std::size_t kLineWidth = 80;            // hex lines, trailing backslash included

constexpr std::string_view kHeader = "REGEDIT4";

// Folds ASCII only, whatever the locale; bytes of multi-byte UTF-8 characters pass through, so
// names that differ only in the case of an accented letter stay different.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = FoldCase(c);
    return out;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// A carriage return counts as a control character, so one left inside a line after splitting
// rejects the line. Set applies the same test to names.
bool IsTextLine(std::string_view line) {
    if (line.size() > kRegFileLineLimit) return false;
    return std::none_of(line.begin(), line.end(),
                        [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

bool IsBlankLine(std::string_view line) { return TrimLeft(line).empty(); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted string after its opening quote: \\ and \" are escapes, any other
// backslash stands for itself.  Advances `s` past the closing quote.
bool ParseQuoted(std::string_view& s, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return true;
        }
        // The bound on i + 1 keeps a final backslash literal. In C:\temp the backslash stays,
        // since t is no escape, but a backslash directly before the intended closing quote turns
        // that quote into text and leaves the string open.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out.push_back(s[i + 1]);
            i += 2;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    // No closing quote: `s` has not moved and `out` holds partial text, so callers must go by the
    // result.
    return false;
}

void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

// Comma-separated bytes of two hex digits each; blanks allowed around them.
bool ParseHexList(std::string_view s, std::vector<std::uint8_t>& out) {
    out.clear();
    s = TrimLeft(s);
    // An empty list is valid and gives zero bytes; a trailing comma is not, because the loop then
    // finds fewer than two characters.
    if (s.empty()) return true;
    for (;;) {
        s = TrimLeft(s);
        if (s.size() < 2) return false;
        const int hi = HexDigit(s[0]), lo = HexDigit(s[1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        s = TrimLeft(s.substr(2));
        if (s.empty()) return true;
        if (s.front() != ',') return false;
        s.remove_prefix(1);
    }
}

// 1 to 8 hex digits, nothing else.
bool ParseHexNumber(std::string_view s, std::uint32_t& out) {
    // Eight digits fill 32 bits exactly, so this limit keeps the multiplication below from
    // overflowing. 2a gives 2 * 16 + 10 = 42.
    if (s.empty() || s.size() > 8) return false;
    out = 0;
    for (const char c : s) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        out = out * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
}

// The name and the "=" of a value line; leaves `s` at the data.
bool ParseNamePart(std::string_view& s, std::string& name) {
    s = TrimLeft(s);
    if (s.empty()) return false;
    // The unnamed value is held as an empty name, which FormatRegValue turns back into @. A quoted
    // empty name parses to the same thing.
    if (s.front() == '@') {
        name.clear();
        s.remove_prefix(1);
    } else if (s.front() == '"') {
        s.remove_prefix(1);
        if (!ParseQuoted(s, name) || name.size() > kNameLimit) return false;
    } else {
        return false;
    }
    s = TrimLeft(s);
    if (s.empty() || s.front() != '=') return false;
    s = TrimLeft(s.substr(1));
    return true;
}

// Matches both hex: and hex(N):. Parse joins continuation lines for these alone, so a string or
// dword line ending in a backslash does not swallow the next line.
bool IsHexData(std::string_view data) { return StartsWithIgnoringCase(data, "hex"); }

// Picks the data form by its prefix. On failure `value` may already hold a type or some bytes,
// which is why Parse resets it before keeping the line as broken.
bool ParseData(std::string_view s, RegValue& value) {
    s = TrimRight(s);
    if (!s.empty() && s.front() == '"') {
        s.remove_prefix(1);
        std::string text;
        if (!ParseQuoted(s, text) || !TrimLeft(s).empty()) return false;
        value.type = kRegSz;
        value.data.assign(text.begin(), text.end());
        value.data.push_back(0);
        return true;
    }
    if (StartsWithIgnoringCase(s, "dword:")) {
        std::uint32_t number = 0;
        if (!ParseHexNumber(TrimLeft(s.substr(6)), number)) return false;
        value.type = kRegDword;
        value.data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                      static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
        return true;
    }
    if (StartsWithIgnoringCase(s, "hex:")) {
        value.type = kRegBinary;
        return ParseHexList(s.substr(4), value.data);
    }
    if (StartsWithIgnoringCase(s, "hex(")) {
        const std::size_t close = s.find(')');
        // The size test must come before s[close + 1] is read. For hex(7):61,00,00 the parenthesis
        // is at 5, so the type is the one character at 4 and the bytes start at 7. Nothing after
        // the colon means an empty value.
        if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != ':') return false;
        if (!ParseHexNumber(s.substr(4, close - 4), value.type)) return false;
        return ParseHexList(s.substr(close + 2), value.data);
    }
    return false;
}

// Decodes each sequence to its code point and rejects it when it is cut short, overlong, a
// surrogate or above 0x10FFFF. E2 82 AC starts as 2, becomes 0x82, then 0x20AC, which is at least
// 0x800 and so accepted for three bytes.
bool IsValidUtf8(const std::uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool IsKeyLine(std::string_view line, std::string_view& path) {
    line = TrimRight(TrimLeft(line));
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    path = line.substr(1, line.size() - 2);
    return true;
}

void AppendHexLines(std::vector<std::string>& lines, std::string first,
                    const std::vector<std::uint8_t>& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line = std::move(first);
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string token{kDigits[data[i] >> 4], kDigits[data[i] & 15]};
        if (i + 1 < data.size()) token.push_back(',');
        // The extra 1 reserves room for the backslash. A continuation line has two blanks and
        // takes 25 tokens of three characters, 77 in all; a 26th would need 81 with the backslash
        // and moves on, unless it is the last byte, which has no comma and makes exactly 80. The
        // test on i keeps the first byte beside the name, however long that is.
        if (line.size() + token.size() + 1 > kLineWidth && i > 0) {
            line.push_back('\\');
            lines.push_back(std::move(line));
            line = "  ";
        }
        line += token;
    }
    lines.push_back(std::move(line));
}

}  // namespace

// Decides between the quoted and the hex(1) form. The quoted form leaves out the final NUL and
// ParseData adds it again, so data without one, or with another inside, cannot use quotes.
bool IsQuotableString(const std::vector<std::uint8_t>& data) {
    if (data.empty() || data.back() != 0 || data.size() > kQuotedStringLimit) return false;
    const std::size_t length = data.size() - 1;
    for (std::size_t i = 0; i < length; ++i)
        if (IsControl(data[i])) return false;  // NUL included
    return IsValidUtf8(data.data(), length);
}

std::vector<std::string> FormatRegValue(const RegValue& value) {
    std::string head;
    if (value.name.empty()) head = "@";
    else AppendQuoted(head, value.name);
    head.push_back('=');

    std::vector<std::string> lines;
    // A dword of any size but 4 falls through to the hex(4) form, which can hold any number of
    // bytes.
    if (value.type == kRegDword && value.data.size() == 4) {
        static constexpr char kDigits[] = "0123456789abcdef";
        head += "dword:";
        for (int i = 3; i >= 0; --i) {
            head.push_back(kDigits[value.data[static_cast<std::size_t>(i)] >> 4]);
            head.push_back(kDigits[value.data[static_cast<std::size_t>(i)] & 15]);
        }
        lines.push_back(std::move(head));
    } else if (value.type == kRegSz && IsQuotableString(value.data)) {
        AppendQuoted(
            head, std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
        lines.push_back(std::move(head));
    } else if (value.type == kRegBinary) {
        AppendHexLines(lines, head + "hex:", value.data);
    } else {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string type;
        std::uint32_t t = value.type;
        do {
            type.insert(type.begin(), kDigits[t & 15]);
            t >>= 4;
        } while (t != 0);
        AppendHexLines(lines, head + "hex(" + type + "):", value.data);
    }
    return lines;
}

// Builds a blank line, the key line and another blank line. The last is marked as inside the key
// and InsertionPoint steps over it, so values go directly under the key line and the blank stays
// at the end.
RegFileDocument RegFileDocument::Empty(std::string_view keyPath) {
    RegFileDocument doc(keyPath);
    doc.hadHeader_ = true;
    doc.items_.push_back(Item{Kind::Text, false, {""}, {}, {}, false});
    // Appended, not "[" + string: g++ 12 at -O2 and above sees a false
    // overlap in that operator's inlined copy (-Wrestrict).
    doc.items_.push_back(
        Item{Kind::KeyLine, true, {std::string("[").append(keyPath).append("]")}, {}, {}, false});
    doc.items_.push_back(Item{Kind::Text, true, {""}, {}, {}, false});
    return doc;
}

RegFileDocument RegFileDocument::Parse(std::string_view text, std::string_view keyPath) {
    RegFileDocument doc(keyPath);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<std::string_view> lines;
    {
        const std::size_t firstEnd = text.find('\n');
        doc.crlf_ = firstEnd == std::string_view::npos || (firstEnd > 0 && text[firstEnd - 1] == '\r');
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.push_back(line);
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }

    std::size_t i = 0;
    // The header is not stored as an item, since Serialize writes it itself. Without one, the
    // first line is read like any other.
    if (!lines.empty() && TrimRight(lines[0]) == kHeader) {
        doc.hadHeader_ = true;
        i = 1;
    }

    // The positions stay valid during the loop because items are only appended; a replaced item is
    // just marked, and erased after the last line.
    std::unordered_map<std::string, std::size_t> latest;  // folded name -> its value's item
    bool inKey = false;
    while (i < lines.size()) {
        const std::string_view line = lines[i];
        if (!IsTextLine(line)) {
            ++i;
            continue;
        }
        std::string_view path;
        if (IsKeyLine(line, path)) {
            // Decided anew at each key line, so the key may appear in several sections and their
            // values are collected together.
            inKey = EqualsIgnoringCase(path, keyPath);
            doc.items_.push_back(
                Item{inKey ? Kind::KeyLine : Kind::Text, inKey, {std::string(line)}, {}, {}, false});
            ++i;
            continue;
        }
        const std::string_view start = TrimLeft(line);
        if (!inKey || start.empty() || (start.front() != '"' && start.front() != '@')) {
            doc.items_.push_back(Item{Kind::Text, inKey, {std::string(line)}, {}, {}, false});
            ++i;
            continue;
        }

        // A value line of our key, with its continuation lines when its data
        // is hex.
        Item item{Kind::Value, true, {std::string(line)}, {}, {}, false};
        std::string_view data = line;
        const bool named = ParseNamePart(data, item.value.name);
        std::string joined;
        bool cutOff = false;
        bool dropped = false;
        ++i;
        if (named && IsHexData(data)) {
            std::string_view piece = TrimRight(data);
            while (!piece.empty() && piece.back() == '\\') {
                joined.append(piece.substr(0, piece.size() - 1));
                if (i >= lines.size()) {
                    cutOff = true;
                    break;
                }
                const std::string_view next = lines[i];
                ++i;
                if (!IsTextLine(next) || joined.size() + next.size() > kRegFileLineLimit) {
                    dropped = true;
                    break;
                }
                item.lines.emplace_back(next);
                piece = TrimRight(TrimLeft(next));
            }
            if (!cutOff && !dropped) joined.append(piece);
            data = joined;
        }
        if (cutOff || dropped) continue;  // a torn value: nothing of it is kept

        if (named && ParseData(data, item.value)) {
            // Serialize formats decoded values from their type and bytes, so the raw lines are no
            // longer needed; the spacing and digit case of the source are not kept.
            item.lines.clear();
            // A name seen before: the later value counts, the earlier goes.
            const auto [seen, fresh] = latest.try_emplace(Folded(item.value.name), doc.items_.size());
            if (!fresh) {
                doc.items_[seen->second].kind = Kind::Superseded;
                seen->second = doc.items_.size();
            }
        } else {
            // A name that could be read is kept so that Set can remove this item when it writes
            // that value; otherwise both lines would stand in the file.
            item.kind = Kind::Broken;
            item.hasBrokenName = named;
            item.brokenName = named ? item.value.name : std::string();
            item.value = RegValue{};
        }
        doc.items_.push_back(std::move(item));
    }
    std::erase_if(doc.items_, [](const Item& item) { return item.kind == Kind::Superseded; });
    return doc;
}

// The pointer leads into items_, so a later Set may leave it dangling.
const RegValue* RegFileDocument::Find(std::string_view name) const {
    for (const Item& item : items_)
        if (item.kind == Kind::Value && EqualsIgnoringCase(item.value.name, name)) return &item.value;
    return nullptr;
}

std::vector<const RegValue*> RegFileDocument::Values() const {
    std::vector<const RegValue*> values;
    for (const Item& item : items_)
        if (item.kind == Kind::Value) values.push_back(&item.value);
    return values;
}

bool RegFileDocument::HasKeyLine() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const Item& item) { return item.kind == Kind::KeyLine; });
}

// Finds the place after the last non-blank line of the key's first section. Comments and
// unreadable values count as lines, trailing blanks do not, so the gap before the next key stays.
// For the items of Empty, the key line is at 1 and the result is 2, ahead of the last blank.
std::size_t RegFileDocument::InsertionPoint() const {
    std::size_t key = 0;
    while (key < items_.size() && items_[key].kind != Kind::KeyLine)
        ++key;
    if (key == items_.size()) return key;
    std::size_t at = key + 1;
    for (std::size_t j = key + 1; j < items_.size() && items_[j].inKey; ++j) {
        if (items_[j].kind == Kind::KeyLine) break;  // the key's second section
        const bool blank = items_[j].kind == Kind::Text && IsBlankLine(items_[j].lines.front());
        if (!blank) at = j + 1;
    }
    return at;
}

bool RegFileDocument::Set(std::string_view name, RegType type, const std::uint8_t* data, std::size_t size) {
    // Tested before anything is touched, as a refused call must change nothing. A line feed in a
    // name would split its line in two when written.
    if (name.size() > kNameLimit || !IsTextLine(name) || size > kRegValueLimit) return false;

    std::erase_if(items_, [&](const Item& item) {
        return item.kind == Kind::Broken && item.hasBrokenName && EqualsIgnoringCase(item.brokenName, name);
    });

    std::vector<std::uint8_t> bytes(data, data + size);
    for (Item& item : items_) {
        // An existing value keeps its place and the spelling of its name; only the type and bytes
        // change.
        if (item.kind == Kind::Value && EqualsIgnoringCase(item.value.name, name)) {
            item.value.type = type;
            item.value.data = std::move(bytes);
            return true;
        }
    }

    Item item{Kind::Value, true, {}, RegValue{std::string(name), type, std::move(bytes)}, {}, false};
    // The key has no section yet: one is added at the end, with a blank line before it unless the
    // last item already is one.
    if (!HasKeyLine()) {
        const bool endsBlank =
            !items_.empty() && items_.back().kind == Kind::Text && IsBlankLine(items_.back().lines.back());
        if (!items_.empty() && !endsBlank) items_.push_back(Item{Kind::Text, false, {""}, {}, {}, false});
        items_.push_back(
            Item{Kind::KeyLine, true, {std::string("[").append(keyPath_).append("]")}, {}, {}, false});
        items_.push_back(std::move(item));
        items_.push_back(Item{Kind::Text, true, {""}, {}, {}, false});
        return true;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(InsertionPoint()), std::move(item));
    return true;
}

// Uses one line end throughout, even if the input mixed them. A document read without a header
// gets one, followed by a blank line, ahead of its first item.
std::string RegFileDocument::Serialize() const {
    const std::string_view eol = crlf_ ? "\r\n" : "\n";
    std::string out(kHeader);
    out += eol;
    if (!hadHeader_) out += eol;
    for (const Item& item : items_) {
        const std::vector<std::string> lines =
            item.kind == Kind::Value ? FormatRegValue(item.value) : item.lines;
        for (const std::string& line : lines) {
            out += line;
            out += eol;
        }
    }
    return out;
}

}  // namespace sorika
