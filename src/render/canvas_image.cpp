// Images: stretched and copied.
#include "render/software_canvas.h"

#include <algorithm>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

// StretchBlt (SRCCOPY) in the default mode of a fresh memory DC,
// BLACKONWHITE, one axis at a time, source length s onto destination length
// d.  Enlarging (d >= s), destination i takes source ((2i + 1) s - 1) / (2d),
// the pixel under its centre with exact halves going down.  Shrinking, source
// j goes to destination ((2j + 1) d - 1) / (2s) and each destination pixel is
// the AND of the sources that go to it, except that onto a length of 1 the
// last source pixel is left out (none is when mirrored).  The mapping is fixed by the whole
// destination; clipping only hides pixels.
namespace {

struct Run {
    std::int64_t first;
    std::int64_t last;  // exclusive
};

Run StretchSources(std::int64_t i, std::int64_t s, std::int64_t d, bool mirrored) {
    if (d >= s) {
        const std::int64_t j = ((2 * i + 1) * s - 1) / (2 * d);
        return {j, j + 1};
    }
    if (d == 1) return mirrored ? Run{0, s} : Run{0, s - 1};
    // The first source j of destination i is the smallest j with
    // ((2j + 1) d - 1) / (2s) >= i, that is j >= (2 s i - d + 1) / (2d).
    auto first = [&](std::int64_t k) {
        const std::int64_t num = 2 * s * k - d + 1;
        return num <= 0 ? 0 : (num + 2 * d - 1) / (2 * d);
    };
    return {first(i), first(i + 1)};
}

}  // namespace

void SoftwareCanvas::StretchImage(int width, int height, const Image& image, int imageWidth,
                                  int imageHeight) {
    SyncSize();
    if (width == 0 || height == 0 || imageWidth <= 0 || imageHeight <= 0) return;
    if (imageWidth > image.width || imageHeight > image.height || ClipEmpty()) return;
    PaintGathered();
    // A negative width or height mirrors: the destination then covers
    // width + 1 .. 0 and its pixel x is pixel -x of the unmirrored mapping,
    // so only column (row) 0 can show.
    const std::int64_t dw = Abs(width), dh = Abs(height);
    const std::int64_t x0 = std::max<std::int64_t>(0, clipMinX_);
    const std::int64_t x1 = std::min<std::int64_t>(width > 0 ? width : 1, clipMaxX_);
    const std::int64_t y0 = std::max<std::int64_t>(0, clipTop_);
    const std::int64_t y1 = std::min<std::int64_t>(height > 0 ? height : 1, clipBottom_);
    if (x0 >= x1 || y0 >= y1) return;

    const std::size_t cols = static_cast<std::size_t>(x1 - x0);
    columns_.resize(cols);
    bool single = true;
    bool pairs = true;  // every column the AND of two neighbouring sources (a 2 x shrink)
    std::int64_t srcFirst = imageWidth;
    std::int64_t srcLast = 0;
    for (std::size_t k = 0; k < cols; ++k) {
        const std::int64_t x = x0 + static_cast<std::int64_t>(k);
        const Run run = StretchSources(width > 0 ? x : -x, imageWidth, dw, width < 0);
        columns_[k] = {static_cast<std::int32_t>(run.first), static_cast<std::int32_t>(run.last)};
        single = single && run.last == run.first + 1;
        pairs = pairs && run.last == run.first + 2;
        srcFirst = std::min(srcFirst, run.first);
        srcLast = std::max(srcLast, run.last);
    }
    rowBuffer_.resize(cols);
    andBuffer_.resize(static_cast<std::size_t>(srcLast - srcFirst));

    Run cached{-1, -1};
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t left = std::max<std::int64_t>(clipLeft_[y], x0);
        const std::int64_t right = std::min<std::int64_t>(clipRight_[y], x1);
        if (left >= right) continue;
        const Run rows = StretchSources(height > 0 ? y : -y, imageHeight, dh, height < 0);
        if (rows.first != cached.first || rows.last != cached.last) {
            cached = rows;
            // Raw pointers: the pixel stores must not make the compiler
            // reload the column table on every step.
            const SourceRun* runs = columns_.data();
            Pixel* out = rowBuffer_.data();
            const Pixel* src = image.row(static_cast<int>(rows.first));
            if (rows.last - rows.first == 1 && single) {
                for (std::size_t k = 0; k < cols; ++k)
                    out[k] = src[runs[k].first];
            } else {
                // The rows ANDed into one first (a single row is used as
                // it is), then the columns.
                const Pixel* combined = src + srcFirst;
                if (rows.last - rows.first > 1) {
                    Pixel* acc = andBuffer_.data();
                    const std::size_t n = andBuffer_.size();
                    AndRows(acc, combined, image.row(static_cast<int>(rows.first + 1)) + srcFirst, n);
                    for (std::int64_t r = rows.first + 2; r < rows.last; ++r) {
                        AndRows(acc, acc, image.row(static_cast<int>(r)) + srcFirst, n);
                    }
                    combined = acc;
                }
                combined -= srcFirst;
                if (pairs) {
                    for (std::size_t k = 0; k < cols; ++k)
                        out[k] = combined[runs[k].first] & combined[runs[k].first + 1];
                } else if (single) {
                    for (std::size_t k = 0; k < cols; ++k)
                        out[k] = combined[runs[k].first];
                } else {
                    for (std::size_t k = 0; k < cols; ++k) {
                        Pixel v = ~Pixel{0};
                        for (std::int32_t j = runs[k].first; j < runs[k].last; ++j)
                            v &= combined[j];
                        out[k] = v;
                    }
                }
            }
        }
        CopyPixels(Row(y) + left, rowBuffer_.data() + (left - x0),
                   static_cast<std::size_t>(right - left));
    }
}

// BitBlt (SRCCOPY) of the image's (0, 0, width, height) to (0, 0), pixel for
// pixel.  Pixels whose source lies outside the image stay as they were; a
// negative width or height covers width + 1 .. 0, like FillRect.
void SoftwareCanvas::CopyImage(int width, int height, const Image& image) {
    SyncSize();
    if (ClipEmpty() || width == 0 || height == 0) return;
    PaintGathered();
    std::int64_t x0 = width > 0 ? 0 : std::int64_t{width} + 1;
    std::int64_t x1 = width > 0 ? width : 1;
    std::int64_t y0 = height > 0 ? 0 : std::int64_t{height} + 1;
    std::int64_t y1 = height > 0 ? height : 1;
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max({y0, std::int64_t{0}, clipTop_});
    x1 = std::min<std::int64_t>(x1, image.width);
    y1 = std::min<std::int64_t>({y1, image.height, clipBottom_});
    if (y0 < y1 && x0 == 0 && x1 == width_ && image.width == width_ && clipFullWidth_ && RowsJoined()) {
        // Whole rows of images of one width, unclipped: one block.
        CopyPixels(Row(y0), image.row(static_cast<int>(y0)),
                   static_cast<std::size_t>((y1 - y0) * width_));
        return;
    }
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t left = std::max<std::int64_t>(x0, clipLeft_[y]);
        const std::int64_t right = std::min<std::int64_t>(x1, clipRight_[y]);
        if (left >= right) continue;
        CopyPixels(Row(y) + left, image.row(static_cast<int>(y)) + left,
                   static_cast<std::size_t>(right - left));
    }
}

}  // namespace sorika
