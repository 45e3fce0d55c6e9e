#include "files/bmp_reader.h"

#include "platform/regular_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace sorika {

const char* BitmapErrorText(BitmapError error) {
    switch (error) {
        case BitmapError::None: return "no error";
        case BitmapError::CannotOpen: return "the file cannot be opened";
        case BitmapError::NotRegularFile: return "not a regular file (a folder, a pipe or a device)";
        case BitmapError::ReadFailed: return "reading the file failed";
        case BitmapError::TruncatedHeader: return "the file ends inside its headers";
        case BitmapError::NotBitmap: return "the file does not start with \"BM\"";
        case BitmapError::HeaderTooSmall: return "the info header is shorter than 40 bytes";
        case BitmapError::Compressed: return "the pixels are compressed (run-length or bit fields)";
        case BitmapError::SizeOverflow: return "a size computation overflows";
        case BitmapError::TopDown: return "the rows are stored top-down";
        case BitmapError::NoPixels: return "the picture has no pixel data";
        case BitmapError::BadBitCount: return "the number of bits a pixel is not 1, 4, 8, 16, 24 or 32";
        case BitmapError::BadWidth: return "the width is 0 or less";
        case BitmapError::TooLarge: return "the picture is too large";
    }
    return "unknown error";
}

namespace {

// Byte sources for the decoder.  Read copies up to n bytes and says how many
// it copied (fewer at the end of the data); Skip passes over up to n bytes and
// says how many it passed.  failed() is true after a read error, which is not
// the same as reaching the end.
class MemorySource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
    std::size_t Read(std::uint8_t* out, std::size_t n) {
        const std::size_t k = std::min(n, size_ - pos_);
        if (k != 0) std::memcpy(out, data_ + pos_, k);
        pos_ += k;
        return k;
    }
    std::uint64_t Skip(std::uint64_t n) {
        const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - pos_));
        pos_ += k;
        return k;
    }
    bool failed() const { return false; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

bool FitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

constexpr Pixel RgbPixel(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

// A 5-bit channel widened to 8 bits: the top bits repeat in the low ones,
// so 0 stays 0 and 31 becomes 255.
constexpr unsigned Widen5(unsigned v) { return (v << 3) | (v >> 2); }

// One stored row (at least the bytes its width needs) to display pixels.
void DecodeRow(const std::uint8_t* src, int bitCount, int width, const Pixel* palette, Pixel* out) {
    switch (bitCount) {
        case 1:
            for (int x = 0; x < width; ++x)
                out[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                out[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = palette[src[x]];
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                const unsigned v = U16(src + 2 * x);  // 0RRRRRGGGGGBBBBB, top bit unused
                out[x] = RgbPixel(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = src + 3 * x;  // blue, green, red
                out[x] = RgbPixel(p[2], p[1], p[0]);
            }
            break;
        case 32:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = src + 4 * x;  // blue, green, red, unused
                out[x] = RgbPixel(p[2], p[1], p[0]);
            }
            break;
        default: break;
    }
}

BitmapResult Refuse(BitmapError error) {
    BitmapResult result;
    result.error = error;
    return result;
}

template <typename Source>
BitmapResult Decode(Source& in, const BitmapLimits& limits) {
    auto shortOr = [&in](BitmapError error) { return Refuse(in.failed() ? BitmapError::ReadFailed : error); };

    // File header: of its 14 bytes only the signature counts; bfOffBits is
    // not used, the pixels always follow the colour table.
    std::uint8_t fileHeader[14];
    if (in.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader)
        return shortOr(BitmapError::TruncatedHeader);
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return Refuse(BitmapError::NotBitmap);

    // Info header: the 40-byte fields are all we use.  A longer header (the
    // 108- and 124-byte kinds) begins with the same 40 bytes; the rest is
    // skipped, and must be there.  The 12- and 16-byte kinds lay the fields
    // out differently and are refused.
    std::uint8_t info[40];
    if (in.Read(info, sizeof info) != sizeof info) return shortOr(BitmapError::TruncatedHeader);
    const std::uint32_t headerSize = U32(info);
    if (headerSize < sizeof info) return Refuse(BitmapError::HeaderTooSmall);
    const std::uint64_t headerRest = headerSize - sizeof info;
    if (in.Skip(headerRest) != headerRest) return shortOr(BitmapError::TruncatedHeader);

    const std::int32_t width = I32(info + 4);
    const std::int32_t height = I32(info + 8);
    const std::uint16_t bitCount = U16(info + 14);
    const std::uint32_t compression = U32(info + 16);
    const std::uint32_t coloursUsed = U32(info + 32);
    if (compression != 0) return Refuse(BitmapError::Compressed);

    // Colour table bytes, unsigned 32-bit: none from 16 bits a pixel up
    // (whatever biClrUsed says), biClrUsed entries when it is set, else the
    // full table of 1, 4 and 8 bits.  The table and the header together are
    // one block, so 40 + P must not overflow either.
    std::uint32_t tableBytes = 0;
    if (bitCount >= 16) {
        tableBytes = 0;
    } else if (coloursUsed != 0) {
        if (coloursUsed > std::numeric_limits<std::uint32_t>::max() / 4)
            return Refuse(BitmapError::SizeOverflow);
        tableBytes = coloursUsed * 4;
    } else if (bitCount == 1) {
        tableBytes = 8;
    } else if (bitCount == 4) {
        tableBytes = 64;
    } else if (bitCount == 8) {
        tableBytes = 1024;
    }
    if (tableBytes > std::numeric_limits<std::uint32_t>::max() - sizeof info)
        return Refuse(BitmapError::SizeOverflow);

    // Row bytes S = ((width * bitCount + 31) / 32 * 32) / 8 and pixel bytes
    // N = S * height, each step in signed 32-bit with division toward zero.
    const std::int64_t rowBits = std::int64_t{width} * bitCount;
    if (!FitsInt32(rowBits) || !FitsInt32(rowBits + 31)) return Refuse(BitmapError::SizeOverflow);
    const std::int64_t rowBytes = (rowBits + 31) / 32 * 32 / 8;
    const std::int64_t pixelBytes = rowBytes * height;
    if (!FitsInt32(pixelBytes)) return Refuse(BitmapError::SizeOverflow);
    if (pixelBytes <= 0) {
        if (height < 0) return Refuse(BitmapError::TopDown);
        if (width <= 0) return Refuse(BitmapError::BadWidth);
        return Refuse(BitmapError::NoPixels);
    }

    // What a 32-bit display bitmap can be made from.  A negative width with a
    // negative height passes the sizes above but gives no picture.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Refuse(BitmapError::BadBitCount);
    if (width <= 0) return Refuse(BitmapError::BadWidth);
    // From here width > 0, so rowBytes > 0 and height > 0.

    const std::uint64_t imageBytes = std::uint64_t(width) * std::uint64_t(height) * sizeof(Pixel);
    if (width > limits.maxSide || height > limits.maxSide || imageBytes > limits.maxBytes)
        return Refuse(BitmapError::TooLarge);

    // The colour table: at most 256 entries can be indexed, so at most 1024
    // bytes are kept and the rest of a longer table is skipped.  Entries the
    // file does not hold, and indices past the table, are black.
    Pixel palette[256] = {};
    {
        std::uint8_t table[1024] = {};
        const std::uint32_t kept = std::min<std::uint32_t>(tableBytes, sizeof table);
        in.Read(table, kept);
        in.Skip(tableBytes - kept);
        for (std::uint32_t i = 0; i < kept / 4; ++i)
            palette[i] = RgbPixel(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
    }
    if (in.failed()) return Refuse(BitmapError::ReadFailed);

    BitmapResult result;
    std::vector<std::uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(rowBytes));
        result.image = Image(width, height);
    } catch (const std::bad_alloc&) {
        return Refuse(BitmapError::TooLarge);
    }

    // Rows are stored bottom row first.  Once the data ends, every remaining
    // row reads as zeros: decode one such row and copy it up.
    int y = height - 1;
    for (; y >= 0; --y) {
        const std::size_t got = in.Read(row.data(), row.size());
        if (got < row.size()) std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), 0);
        DecodeRow(row.data(), bitCount, width, palette, result.image.row(y));
        if (got < row.size()) break;
    }
    if (y > 0) {
        std::fill(row.begin(), row.end(), 0);
        const Pixel* zeroRow = result.image.row(y - 1);
        DecodeRow(row.data(), bitCount, width, palette, result.image.row(y - 1));
        for (int up = y - 2; up >= 0; --up)
            std::copy(zeroRow, zeroRow + width, result.image.row(up));
    }
    if (in.failed()) return Refuse(BitmapError::ReadFailed);
    return result;
}

}  // namespace

BitmapResult DecodeBitmap(const std::uint8_t* data, std::size_t size, const BitmapLimits& limits) {
    MemorySource in(data, size);
    return Decode(in, limits);
}

BitmapResult ReadBitmapFile(const char* path, const BitmapLimits& limits) {
    RegularFile file(path);
    if (file.status() == RegularFile::Status::CannotOpen) return Refuse(BitmapError::CannotOpen);
    if (file.status() == RegularFile::Status::NotRegular) return Refuse(BitmapError::NotRegularFile);
    return Decode(file, limits);
}

}  // namespace sorika
