// The settings key file's parser on arbitrary bytes: it must not crash, and
// what it writes must read back as the same values and the same text.  Then
// the thirteen values are set as a save sets them and must read back too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/records.h"
#include "model/reg_file_format.h"

namespace {

constexpr std::string_view kKey = "HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA";

// Aborts in every build, unlike assert, which NDEBUG removes; the fuzzer reports the abort as a
// crash and keeps the input.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Looks up each value of a in b by name, so the order of the values plays no part. The loop runs
// one way only; the equal counts are what catch a value that b has in addition.
void CheckSameValues(const sorika::RegFileDocument& a, const sorika::RegFileDocument& b) {
    const auto values = a.Values();
    Check(values.size() == b.Values().size());
    for (const sorika::RegValue* value : values) {
        const sorika::RegValue* other = b.Find(value->name);
        Check(other != nullptr && other->type == value->type && other->data == value->data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Larger inputs are passed over, not counted as failures.
    if (size > sorika::kRegFileSizeLimit) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sorika::RegFileDocument doc = sorika::RegFileDocument::Parse(text, kKey);

    // The queries of a load, each into its field's stored bytes.
    using sorika::ClockSettings;
    // Zeroed, so a field whose value is absent, empty or too long stays all zeros for the save
    // below.
    sorika::RecordBytes<ClockSettings> stored{};
    const auto at = [&stored](std::size_t offset) { return stored.data() + offset; };
    std::uint8_t* const bmpFile = at(offsetof(ClockSettings, BmpFile));
    const struct {
        const char* name;
        std::uint8_t* field;
        std::size_t size;
    } fields[] = {
        {"OldX", at(offsetof(ClockSettings, OldX)), 4},
        {"OldY", at(offsetof(ClockSettings, OldY)), 4},
        {"NowX", at(offsetof(ClockSettings, NowX)), 4},
        {"NowY", at(offsetof(ClockSettings, NowY)), 4},
        {"width", at(offsetof(ClockSettings, width)), 4},
        {"height", at(offsetof(ClockSettings, height)), 4},
        {"TopMostFlag", at(offsetof(ClockSettings, TopMostFlag)), 4},
        {"FrameFlag", at(offsetof(ClockSettings, FrameFlag)), 4},
        {"YokeFlag", at(offsetof(ClockSettings, YokeFlag)), 4},
        {"CustColors", at(offsetof(ClockSettings, CustColors)), 64},
        {"BmpFile", bmpFile, 260},
        {"Design", at(offsetof(ClockSettings, Design)), 36},
        {"Alarm", at(offsetof(ClockSettings, Alarm)), 24},
    };
    for (const auto& field : fields) {
        const sorika::RegValue* value = doc.Find(field.name);
        // The type is not looked at, only the length. A shorter value fills the front of its
        // field: three bytes for OldX leave its fourth byte 0. The size test keeps the copy inside
        // the field.
        if (value != nullptr && value->data.size() <= field.size && !value->data.empty())
            std::memcpy(field.field, value->data.data(), value->data.size());
    }

    const std::string once = doc.Serialize();
    const sorika::RegFileDocument again = sorika::RegFileDocument::Parse(once, kKey);
    // The text is compared from the first Serialize on, not with the input, which may be laid out
    // differently and still parse.
    Check(again.Serialize() == once);
    CheckSameValues(doc, again);

    // A save: all thirteen values over whatever the file held.
    bmpFile[259] = 0;
    // The zero just put at index 259 stops strlen inside the field, so the path with its
    // terminator takes at most 260 bytes. A stored "a.bmp" gives 5 and is saved as 6 bytes.
    const std::size_t pathLength = std::strlen(reinterpret_cast<const char*>(bmpFile));
    for (const auto& field : fields) {
        const bool path = field.field == bmpFile;
        const std::size_t length = path ? pathLength + 1 : field.size;
        Check(doc.Set(field.name,
                      path ? sorika::kRegSz : (field.size == 4 ? sorika::kRegDword : sorika::kRegBinary),
                      field.field, length));
    }
    const std::string saved = doc.Serialize();
    const sorika::RegFileDocument reread = sorika::RegFileDocument::Parse(saved, kKey);
    CheckSameValues(doc, reread);
    // Compares with the bytes handed to Set, since doc and reread could agree on a wrongly stored
    // value.
    for (const auto& field : fields) {
        const sorika::RegValue* value = reread.Find(field.name);
        Check(value != nullptr);
        const bool path = field.field == bmpFile;
        // The equal size also keeps the memcmp below within the field.
        Check(value->data.size() == (path ? pathLength + 1 : field.size));
        Check(std::memcmp(value->data.data(), field.field, value->data.size()) == 0);
    }
    return 0;
}
