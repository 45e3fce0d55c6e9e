#include "app/dropped_files.h"

#include <cstring>

#include "app/clock.h"

namespace sorika {

void DropPicture(Clock& clock, ClockWindow& window, const msg::DropFiles& drop) {
    if (drop.paths.empty()) return;
    const std::string& path = drop.paths.front();
    ClockSettings& s = clock.settings;
    if (path.empty() || path.size() >= sizeof s.BmpFile || path.find('\0') != std::string::npos) return;
    // The path is kept only when its picture loaded: a file that is no
    // picture must not replace the saved picture's name.
    if (LoadPicture(clock.pictures, path.c_str(), s.Design) == 0) return;
    std::memset(s.BmpFile, 0, sizeof s.BmpFile);
    std::memcpy(s.BmpFile, path.data(), path.size());
    RebuildFace(clock, &window);
}

}  // namespace sorika
