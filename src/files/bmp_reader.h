// Reading Windows bitmap files (BMP) into the dial picture.
//
// Accepted: the signature "BM", an info header of 40 bytes or more (only its
// first 40 bytes are used; a longer header is skipped past), no compression,
// bottom-up rows, 1, 4, 8, 16 (5-5-5), 24 and 32 bits a pixel.  The colour
// table size comes from biBitCount and biClrUsed alone and the pixels are read
// right behind the colour table: bfOffBits is ignored.  A file that ends inside
// the colour table or the pixels is not an error; the missing bytes read as
// zero, so a cut file shows its top rows as colour table entry 0 (or black).
//
// The picture is converted once, the way a 32-bit display bitmap is made from
// the file: table entries and 24/32-bit pixels are taken as they are, 5-bit
// channels widen to (v << 3) | (v >> 2), a table index past the table gives
// black.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/image.h"

namespace sorika {

// Why a file was refused.  BitmapErrorText gives a one-line English text.
enum class BitmapError : std::uint8_t {
    None = 0,
    CannotOpen,       // missing, unreadable, or an empty path
    NotRegularFile,   // a folder, a FIFO, a device: only regular files are read
    ReadFailed,       // a read call failed (not a short file: that reads as zeros)
    TruncatedHeader,  // the file ends inside the file header or the info header
    NotBitmap,        // the first two bytes are not "BM"
    HeaderTooSmall,   // the info header is shorter than 40 bytes (core headers)
    Compressed,       // run-length encoded or bit fields
    SizeOverflow,     // a size computation overflows 32 bits
    TopDown,          // negative height with a positive width
    NoPixels,         // the pixel data size is 0 or negative otherwise
    BadBitCount,      // bits a pixel other than 1, 4, 8, 16, 24 and 32
    BadWidth,         // width 0 or less
    TooLarge,         // over the size limits, or the memory cannot be allocated
};

const char* BitmapErrorText(BitmapError error);

// The largest picture taken: a side of more than maxSide pixels, or a decoded
// image of more than maxBytes bytes, is refused as if its memory could not
// be allocated.  A hostile file cannot make the clock use more than this.
struct BitmapLimits {
    int maxSide = 16384;
    std::uint64_t maxBytes = std::uint64_t{256} << 20;
};

struct BitmapResult {
    Image image;  // width x height, top row first; empty unless ok()
    BitmapError error = BitmapError::None;
    bool ok() const { return error == BitmapError::None; }
};

// Decodes a whole file held in memory.  data may be null when size is 0.
BitmapResult DecodeBitmap(const std::uint8_t* data, std::size_t size, const BitmapLimits& limits = {});

// Reads the file at path (NUL-terminated bytes in the file system's encoding).
// Only a regular file is read, and opening it never waits (a FIFO is
// refused, not waited on).  The file is read in bounded pieces: nothing is
// allocated from its sizes before they have passed the checks, a skip never
// goes past the file's size, and a short file is never padded out beyond the
// decoded picture's own rows.
BitmapResult ReadBitmapFile(const char* path, const BitmapLimits& limits = {});

}  // namespace sorika
