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

void Check(bool condition) {
    if (!condition) std::abort();
}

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
    if (size > sorika::kRegFileSizeLimit) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sorika::RegFileDocument doc = sorika::RegFileDocument::Parse(text, kKey);

    // The queries of a load, each into its field.
    sorika::ClockSettings settings{};
    const struct {
        const char* name;
        void* field;
        std::size_t size;
    } fields[] = {
        {"OldX", &settings.OldX, 4},
        {"OldY", &settings.OldY, 4},
        {"NowX", &settings.NowX, 4},
        {"NowY", &settings.NowY, 4},
        {"width", &settings.width, 4},
        {"height", &settings.height, 4},
        {"TopMostFlag", &settings.TopMostFlag, 4},
        {"FrameFlag", &settings.FrameFlag, 4},
        {"YokeFlag", &settings.YokeFlag, 4},
        {"CustColors", settings.CustColors, 64},
        {"BmpFile", settings.BmpFile, 260},
        {"Design", &settings.Design, 36},
        {"Alarm", &settings.Alarm, 24},
    };
    for (const auto& field : fields) {
        const sorika::RegValue* value = doc.Find(field.name);
        if (value != nullptr && value->data.size() <= field.size && !value->data.empty())
            std::memcpy(field.field, value->data.data(), value->data.size());
    }

    const std::string once = doc.Serialize();
    const sorika::RegFileDocument again = sorika::RegFileDocument::Parse(once, kKey);
    Check(again.Serialize() == once);
    CheckSameValues(doc, again);

    // A save: all thirteen values over whatever the file held.
    settings.BmpFile[259] = '\0';
    for (const auto& field : fields) {
        const bool path = field.field == settings.BmpFile;
        const std::size_t length = path ? std::strlen(settings.BmpFile) + 1 : field.size;
        Check(doc.Set(field.name,
                      path ? sorika::kRegSz : (field.size == 4 ? sorika::kRegDword : sorika::kRegBinary),
                      static_cast<const std::uint8_t*>(field.field), length));
    }
    const std::string saved = doc.Serialize();
    const sorika::RegFileDocument reread = sorika::RegFileDocument::Parse(saved, kKey);
    CheckSameValues(doc, reread);
    for (const auto& field : fields) {
        const sorika::RegValue* value = reread.Find(field.name);
        Check(value != nullptr);
        const bool path = field.field == settings.BmpFile;
        Check(value->data.size() == (path ? std::strlen(settings.BmpFile) + 1 : field.size));
        Check(std::memcmp(value->data.data(), field.field, value->data.size()) == 0);
    }
    return 0;
}
