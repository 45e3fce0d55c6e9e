/*
 * Loads the clock's settings from one registry key and saves them back. A table gives each stored
 * value's name, byte offset and size in ClockSettings; LoadSettings walks it and lets the key
 * write straight into the record, falling back to SetDefault value by value, so one missing entry
 * does not disturb the rest. SaveSettings writes the same names, but takes the place and size from
 * the window rectangle, and closes the key to commit.
 */
#include "model/settings_store.h"

#include <cstddef>
#include <cstring>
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

// `size` is both the length of the field and the limit given to Query: a larger stored value fails
// and gets the default, while a shorter one leaves the rest of the field at the zeros from
// LoadSettings' memset.
struct StoredValue {
    std::string_view name;
    Field field;
    std::size_t offset;
    std::size_t size;
};

// In read order.
constexpr StoredValue kValues[] = {
    {"OldX", Field::OldX, offsetof(ClockSettings, OldX), 4},
    {"OldY", Field::OldY, offsetof(ClockSettings, OldY), 4},
    {"NowX", Field::NowX, offsetof(ClockSettings, NowX), 4},
    {"NowY", Field::NowY, offsetof(ClockSettings, NowY), 4},
    {"width", Field::width, offsetof(ClockSettings, width), 4},
    {"height", Field::height, offsetof(ClockSettings, height), 4},
    {"TopMostFlag", Field::TopMostFlag, offsetof(ClockSettings, TopMostFlag), 4},
    {"FrameFlag", Field::FrameFlag, offsetof(ClockSettings, FrameFlag), 4},
    {"YokeFlag", Field::YokeFlag, offsetof(ClockSettings, YokeFlag), 4},
    {"CustColors", Field::CustColors, offsetof(ClockSettings, CustColors), sizeof(ClockSettings::CustColors)},
    {"BmpFile", Field::BmpFile, offsetof(ClockSettings, BmpFile), kPathBytes},
    {"Design", Field::Design, offsetof(ClockSettings, Design), sizeof(DesignRecord)},
    {"Alarm", Field::Alarm, offsetof(ClockSettings, Alarm), sizeof(AlarmTable)},
};

std::uint8_t* FieldBytes(ClockSettings& settings, const StoredValue& stored) {
    return reinterpret_cast<std::uint8_t*>(&settings) + stored.offset;
}

// Sets the whole field, so a query that scribbled on it before failing
// leaves nothing behind.
void SetDefault(ClockSettings& settings, const StoredValue& stored, const SettingsEnvironment& environment) {
    std::memset(FieldBytes(settings, stored), 0, stored.size);
    switch (stored.field) {
        case Field::NowX:
            // Puts the window at the right screen edge: a screen width of 1920 gives 1872, and the
            // default width of 48 reaches 1920 again. The unsigned subtraction wraps where a
            // signed one could overflow.
            settings.NowX =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(environment.PrimaryScreenWidth()) - 48u);
            break;
        case Field::width: settings.width = 48; break;
        case Field::height: settings.height = 48; break;
        case Field::Design: settings.Design = DefaultDesign(environment); break;
        default: break;  // zero
    }
}

void SetDword(SettingsKey& key, std::string_view name, std::int32_t value) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);  // little-endian, as records.h asserts
    key.Set(name, kRegDword, bytes, 4);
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
    std::memset(&settings, 0, sizeof settings);
    std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Read);
    for (const StoredValue& stored : kValues) {
        std::uint32_t size = static_cast<std::uint32_t>(stored.size);
        // A null key takes the default path for each value, so loading gives a complete record
        // even when the key cannot be opened.
        if (!key || !key->Query(stored.name, FieldBytes(settings, stored), size))
            SetDefault(settings, stored, environment);
    }
    // All 260 bytes and no NUL among them: the path is its first 259.
    settings.BmpFile[kPathBytes - 1] = '\0';
    if (key) key->Close();
}

void SaveSettings(const ClockSettings& settings, const Rect& outer, SettingsHive& hive) {
    std::unique_ptr<SettingsKey> key = hive.CreateKey(kSettingsSubkey, KeyAccess::Write);
    if (!key) return;
    // Differences of screen coordinates, wrapping like the 32-bit registers
    // they come from.
    const auto difference = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    };
    SetDword(*key, "OldX", settings.OldX);
    SetDword(*key, "OldY", settings.OldY);
    // The place and size come from `outer`; NowX, NowY, width and height in `settings` are not
    // written. Edges at 1872 and 1920 give a width of 48.
    SetDword(*key, "NowX", outer.left);
    SetDword(*key, "NowY", outer.top);
    SetDword(*key, "width", difference(outer.right, outer.left));
    SetDword(*key, "height", difference(outer.bottom, outer.top));
    SetDword(*key, "FrameFlag", settings.FrameFlag);
    SetDword(*key, "TopMostFlag", settings.TopMostFlag);
    SetDword(*key, "YokeFlag", settings.YokeFlag);
    key->Set("CustColors", kRegBinary, settings.CustColors, sizeof settings.CustColors);
    key->Set("Design", kRegBinary, &settings.Design, sizeof settings.Design);
    key->Set("Alarm", kRegBinary, &settings.Alarm, sizeof settings.Alarm);
    char path[kPathBytes];
    // Works on a copy because `settings` is const; the NUL forced into the last byte keeps strlen
    // inside the 260 bytes. An empty path is stored as its single NUL.
    std::memcpy(path, settings.BmpFile, kPathBytes);
    path[kPathBytes - 1] = '\0';
    key->Set("BmpFile", kRegSz, path, static_cast<std::uint32_t>(std::strlen(path) + 1));
    key->Close();
}

}  // namespace sorika
