// Fuzzes the BMP decoder over arbitrary bytes.  Besides the sanitizers'
// checks, a picture that is accepted must be whole: a positive size within
// the limits, one pixel for each position, no byte above the 24 colour bits.
//
// With SORIKA_FUZZ_REAL_LIMITS=1 in the environment the clock's own limits
// apply (pictures up to 16384 pixels a side and 256 MiB), and every input is
// also written to a file and read back through ReadBitmapFile, which must
// give the same result as the decoding from memory: the file reader's
// bounded skips and reads follow the same rules.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/bmp_reader.h"

namespace {

bool RealLimits() {
    static const bool real = [] {
        const char* v = std::getenv("SORIKA_FUZZ_REAL_LIMITS");
        return v != nullptr && v[0] == '1';
    }();
    return real;
}

// One scratch file for the whole run, rewritten for each input.
const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string name = "/tmp/sorika-bmp-fuzz-XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) std::abort();
        ::close(fd);
        return name;
    }();
    return path;
}

void WriteScratch(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(ScratchFile().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put <= 0) std::abort();
        done += static_cast<std::size_t>(put);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // By default smaller limits than the clock's keep each run short; the
    // checks are the same code whatever the limits are.
    sorika::BitmapLimits limits;
    if (!RealLimits()) {
        limits.maxSide = 1024;
        limits.maxBytes = std::uint64_t{1} << 20;
    }
    const sorika::BitmapResult result = sorika::DecodeBitmap(data, size, limits);
    const sorika::Image& image = result.image;
    if (RealLimits()) {
        WriteScratch(data, size);
        const sorika::BitmapResult fromFile = sorika::ReadBitmapFile(ScratchFile().c_str(), limits);
        if (fromFile.error != result.error || fromFile.image.width != image.width ||
            fromFile.image.height != image.height || fromFile.image.pixels != image.pixels)
            std::abort();
    }
    if (!result.ok()) {
        if (!image.empty() || sorika::BitmapErrorText(result.error) == nullptr) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > limits.maxSide ||
        image.height > limits.maxSide)
        std::abort();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
    if (image.pixels.size() * sizeof(sorika::Pixel) > limits.maxBytes) std::abort();
    for (sorika::Pixel p : image.pixels)
        if (p > 0xFFFFFFu) std::abort();
    return 0;
}
