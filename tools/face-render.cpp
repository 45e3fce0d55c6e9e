// face-render: what the clock shows on a client of a given size.
//
//   face-render DESIGN WIDTH HEIGHT HH:MM [PICTURE.bmp] > out.ppm
//
// Builds the face from the 36-byte design record at the start of the file
// DESIGN (a shorter file fills only the leading bytes, the rest stays 0), as
// the first build of a new face image finds it (all black), copies it onto
// the window's image and draws the hands at HH:MM over it, then writes that
// as a binary PPM.  When the design's pattern is the picture, PICTURE is
// loaded; if it is missing or cannot be loaded, the clock's fall-back
// message goes to standard error and the pattern becomes "Mono Color".
// Exit code 0; 2 for a usage error or an unreadable DESIGN.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/picture_store.h"
#include "instruments/pictures.h"
#include "render/cpu_tier.h"
#include "render/dial.h"
#include "render/face.h"
#include "render/software_canvas.h"

namespace {

constexpr long kMaxSide = 16384;

int Usage(const char* why) {
    std::fprintf(stderr,
                 "face-render: %s\nusage: face-render DESIGN WIDTH HEIGHT HH:MM [PICTURE.bmp] > "
                 "out.ppm\n",
                 why);
    return 2;
}

bool ParseSide(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < 0 || v > kMaxSide) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseTime(const char* text, int& hour, int& minute) {
    char tail = 0;
    if (std::sscanf(text, "%2d:%2d%c", &hour, &minute, &tail) != 2) return false;
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sorika;
    ActiveCpuTier();
    if (argc != 5 && argc != 6) return Usage("wrong number of arguments");
    int width = 0, height = 0, hour = 0, minute = 0;
    if (!ParseSide(argv[2], width) || !ParseSide(argv[3], height))
        return Usage("WIDTH and HEIGHT must be whole numbers from 0 to 16384");
    if (!ParseTime(argv[4], hour, minute)) return Usage("HH:MM must be a time from 00:00 to 23:59");

    DesignRecord design{};
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "face-render: cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    RecordBytes<DesignRecord> bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    FromLeadingBytes(design, bytes.data(), got);

    PictureStore pictures;
    if (design.pattern == Pattern::Bitmap) {
        const bool loaded = argc == 6 && LoadPicture(pictures, argv[5], design) == 1;
        if (!loaded) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(kPictureFallbackText.size()),
                         kPictureFallbackText.data());
            design.pattern = Pattern::MonoColor;
        }
    }

    const DialGeometry g = ComputeDialGeometry({0, 0, width, height});
    Image face(width, height, 0);
    SoftwareCanvas faceCanvas(face);
    BuildFaceImage(faceCanvas, design, g, pictures.picture());

    // The paint, onto the window's image.
    Image window(width, height, 0);
    SoftwareCanvas windowCanvas(window);
    ComposeClock(windowCanvas, &face, g, design, hour, minute);

    std::string out;
    AppendPpm(out, width, height, window);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "face-render: cannot write the picture\n");
        return 2;
    }
    return 0;
}
