/*
 * Builds and recognises the generated test picture from one shared pixel formula, and appends
 * images to a string as PPM bytes.
 */
#include "instruments/pictures.h"

namespace sorika {

Image MakeTestImage(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < image.height; ++y) {
        Pixel* row = image.row(y);
        for (int x = 0; x < image.width; ++x)
            row[x] = TestImagePixel(x, y, width, height);
    }
    return image;
}

bool IsTestImage(const Image& image) {
    if (image.empty()) return false;
    for (int y = 0; y < image.height; ++y) {
        const Pixel* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            // The high byte is masked off because TestImagePixel leaves it zero; a difference
            // there alone still counts as a match.
            if ((row[x] & 0xFFFFFFu) != TestImagePixel(x, y, image.width, image.height)) return false;
        }
    }
    return true;
}

void AppendPpm(std::string& out, long width, long height, const Image& image) {
    out += "P6\n" + std::to_string(width) + ' ' + std::to_string(height) + "\n255\n";
    // Reserved after the header is added, so out.size() already counts it; each pixel takes three
    // bytes.
    out.reserve(out.size() + image.pixels.size() * 3);
    for (const Pixel p : image.pixels) {
        out += static_cast<char>((p >> 16) & 0xFF);
        out += static_cast<char>((p >> 8) & 0xFF);
        out += static_cast<char>(p & 0xFF);
    }
}

}  // namespace sorika
