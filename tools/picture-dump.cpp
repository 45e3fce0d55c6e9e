// picture-dump FILE.bmp > out.ppm
// Writes the picture the clock would load from FILE.bmp as a binary PPM (P6)
// on standard output and exits with 0.  A file the clock refuses gives exit
// code 1 and one line on standard error naming the reason.
#include <cstdio>
#include <string>

#include "files/bmp_reader.h"
#include "instruments/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture-dump FILE.bmp > out.ppm\n");
        return 2;
    }
    const sorika::BitmapResult result = sorika::ReadBitmapFile(argv[1]);
    if (!result.ok()) {
        std::fprintf(stderr, "picture-dump: %s: %s\n", argv[1], sorika::BitmapErrorText(result.error));
        return 1;
    }
    const sorika::Image& image = result.image;
    std::string out;
    sorika::AppendPpm(out, image.width, image.height, image);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
