#include "model/settings_store.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

namespace sorika {
namespace {

enum class Field {
    OldX,
    OldY,
    NowX,
    NowY,
    width,
    height,
    TopMostFlag,
    FrameFlag,
    YokeFlag,
    CustColors,
    BmpFile,
    Design,
    Alarm,
};

struct StoredValue {
    std::string_view name;
    Field field;
    RegType type;  // as written; on reading the stored type is not looked at
    std::size_t offset;
    std::size_t size;
};

// In read order.  Each value is the field's stored bytes (ToBytes) at the
// field's offset.
constexpr StoredValue kValues[] = {
    {"OldX", Field::OldX, kRegDword, offsetof(ClockSettings, OldX), 4},
    {"OldY", Field::OldY, kRegDword, offsetof(ClockSettings, OldY), 4},
    {"NowX", Field::NowX, kRegDword, offsetof(ClockSettings, NowX), 4},
    {"NowY", Field::NowY, kRegDword, offsetof(ClockSettings, NowY), 4},
    {"width", Field::width, kRegDword, offsetof(ClockSettings, width), 4},
    {"height", Field::height, kRegDword, offsetof(ClockSettings, height), 4},
    {"TopMostFlag", Field::TopMostFlag, kRegDword, offsetof(ClockSettings, TopMostFlag), 4},
    {"FrameFlag", Field::FrameFlag, kRegDword, offsetof(ClockSettings, FrameFlag), 4},
    {"YokeFlag", Field::YokeFlag, kRegDword, offsetof(ClockSettings, YokeFlag), 4},
    {"CustColors", Field::CustColors, kRegBinary, offsetof(ClockSettings, CustColors),
     sizeof(ClockSettings::CustColors)},
    {"BmpFile", Field::BmpFile, kRegSz, offsetof(ClockSettings, BmpFile), kPathBytes},
    {"Design", Field::Design, kRegBinary, offsetof(ClockSettings, Design), sizeof(DesignRecord)},
    {"Alarm", Field::Alarm, kRegBinary, offsetof(ClockSettings, Alarm), sizeof(AlarmTable)},
};

// In write order.
constexpr Field kWriteOrder[] = {
    Field::OldX,   Field::OldY,      Field::NowX,        Field::NowY,     Field::width,
    Field::height, Field::FrameFlag, Field::TopMostFlag, Field::YokeFlag, Field::CustColors,
    Field::Design, Field::Alarm,     Field::BmpFile,
};

// The defaults that are not zero; the field's stored bytes are zero already.
void SetDefault(ClockSettings& settings, Field field, const SettingsEnvironment& environment) {
    switch (field) {
        case Field::NowX:
            settings.NowX =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(environment.PrimaryScreenWidth()) - 48u);
            break;
        case Field::width: settings.width = 48; break;
        case Field::height: settings.height = 48; break;
        case Field::Design: settings.Design = DefaultDesign(environment); break;
        default: break;  // zero
    }
}

}  // namespace

DesignRecord DefaultDesign(const SettingsEnvironment& environment) {
    DesignRecord design;
    // Clears the reserved bytes too, since the record is stored as raw bytes. The zeros also
    // choose what is not set below: square hands, no ticks and the frame colour switched off.
    std::memset(&design, 0, sizeof design);
    design.colour[0] = environment.SystemColour(SysColour::ButtonFace);
    design.colour[1] = environment.SystemColour(SysColour::Window);
    design.colour[2] = environment.SystemColour(SysColour::ActiveCaption);
    design.colour[3] = environment.SystemColour(SysColour::Background);
    design.handColour = environment.SystemColour(SysColour::WindowText);
    design.tickColour = environment.SystemColour(SysColour::WindowText);
    design.frameColour = 0;
    design.pattern = Pattern::MonoColor;
    return design;
}

void LoadSettings(ClockSettings& settings, SettingsHive& hive, const SettingsEnvironment& environment) {
    // Every value lands in the stored image of the settings, zero at first,
    // so one shorter than its field fills the field's leading bytes and
    // leaves the rest zero.
    RecordBytes<ClockSettings> stored{};
    bool missing[std::size(kValues)] = {};
    std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Read);
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        const StoredValue& value = kValues[i];
        std::uint8_t* field = stored.data() + value.offset;
        std::uint32_t size = static_cast<std::uint32_t>(value.size);
        if (!key || !key->Query(value.name, field, size)) {
            // Also what a query that scribbled on the field before failing
            // left there.
            std::fill_n(field, value.size, std::uint8_t{0});
            missing[i] = true;
        }
    }
    if (key) key->Close();
    // All 260 bytes and no NUL among them: the path is its first 259.
    stored[offsetof(ClockSettings, BmpFile) + kPathBytes - 1] = 0;
    FromBytes(settings, stored);
    for (std::size_t i = 0; i < std::size(kValues); ++i)
        if (missing[i]) SetDefault(settings, kValues[i].field, environment);
}

void SaveSettings(const ClockSettings& settings, const Rect& outer, SettingsHive& hive) {
    std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Write);
    if (!key) return;
    ClockSettings written = settings;
    written.NowX = outer.left;
    written.NowY = outer.top;
    // Differences of screen coordinates, wrapping like the 32-bit registers
    // they come from.
    const auto difference = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    };
    written.width = difference(outer.right, outer.left);
    written.height = difference(outer.bottom, outer.top);
    written.BmpFile[kPathBytes - 1] = '\0';
    const RecordBytes<ClockSettings> stored = ToBytes(written);
    for (const Field field : kWriteOrder) {
        const StoredValue& value = *std::find_if(std::begin(kValues), std::end(kValues),
                                                 [field](const StoredValue& v) { return v.field == field; });
        std::size_t size = value.size;
        // The path with its terminating NUL.
        if (value.field == Field::BmpFile) size = std::strlen(written.BmpFile) + 1;
        key->Set(value.name, value.type, stored.data() + value.offset, static_cast<std::uint32_t>(size));
    }
    key->Close();
}

}  // namespace sorika
