// picture-dump FILE.bmp > out.ppm
// Writes the picture the clock would load from FILE.bmp as a binary PPM (P6)
// on standard output and exits with 0.  A file the clock refuses gives exit
// code 1 and one line on standard error naming the reason.
#include <cstdio>
#include <vector>

#include "files/bmp_reader.h"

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
    std::printf("P6\n%d %d\n255\n", image.width, image.height);
    std::vector<unsigned char> line(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        const sorika::Pixel* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            line[3 * x] = static_cast<unsigned char>(row[x] >> 16);
            line[3 * x + 1] = static_cast<unsigned char>(row[x] >> 8);
            line[3 * x + 2] = static_cast<unsigned char>(row[x]);
        }
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
