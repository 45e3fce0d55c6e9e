// settings-dump [--save] [--screen-width N]
//
// Loads the clock's settings exactly as the clock does at start, from the
// user's key file ($XDG_CONFIG_HOME/VORANTIK/SORIKA.reg), with a primary
// screen N pixels wide (default 1920) for the NowX default and the classic
// Windows colours for the default design, and prints every field, one line
// each: the nine numbers as signed decimals, CustColors, Design and Alarm as
// the lower-case hex of their bytes, BmpFile as the hex of the path's bytes
// up to its NUL.  With --save it then saves them as the clock does when it
// closes, with the window rectangle of the loaded NowX, NowY, width, height.
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/settings_store.h"
#include "platform/posix/reg_file_key.h"

namespace {

void PrintHex(const char* name, const void* data, std::size_t size) {
    std::printf("%s=", name);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        std::printf("%02x", bytes[i]);
    std::printf("\n");
}

bool ParseInt(const char* text, int& out) {
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: settings-dump [--save] [--screen-width N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool save = false;
    int screenWidth = 1920;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--save") == 0) {
            save = true;
        } else if (std::strcmp(argv[i], "--screen-width") == 0) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], screenWidth)) return Usage();
            ++i;
        } else {
            return Usage();
        }
    }

    sorika::RegFileHive hive(sorika::UserSettingsFilePath(), sorika::PosixFileLayer());
    const sorika::ClassicWindowsEnvironment environment(screenWidth);
    sorika::ClockSettings s;
    sorika::LoadSettings(s, hive, environment);

    std::printf("OldX=%d\nOldY=%d\nNowX=%d\nNowY=%d\nwidth=%d\nheight=%d\n", s.OldX, s.OldY, s.NowX, s.NowY,
                s.width, s.height);
    std::printf("TopMostFlag=%d\nFrameFlag=%d\nYokeFlag=%d\n", s.TopMostFlag, s.FrameFlag, s.YokeFlag);
    const sorika::RecordBytes<sorika::ClockSettings> stored = sorika::ToBytes(s);
    PrintHex("CustColors", stored.data() + offsetof(sorika::ClockSettings, CustColors), sizeof s.CustColors);
    PrintHex("Design", stored.data() + offsetof(sorika::ClockSettings, Design), sizeof s.Design);
    PrintHex("Alarm", stored.data() + offsetof(sorika::ClockSettings, Alarm), sizeof s.Alarm);
    PrintHex("BmpFile", s.BmpFile, std::strlen(s.BmpFile));

    if (save) {
        sorika::Rect outer;
        outer.left = s.NowX;
        outer.top = s.NowY;
        outer.right = static_cast<std::int32_t>(static_cast<std::uint32_t>(s.NowX) +
                                                static_cast<std::uint32_t>(s.width));
        outer.bottom = static_cast<std::int32_t>(static_cast<std::uint32_t>(s.NowY) +
                                                 static_cast<std::uint32_t>(s.height));
        sorika::SaveSettings(s, outer, hive);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
