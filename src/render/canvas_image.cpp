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
// last source pixel is left out (none is when mirrored).  The mapping is
// fixed by the whole destination; clipping only hides pixels.
namespace {

struct Run {
    std::int64_t first;
    std::int64_t last;  // exclusive
};

// The most rows a gather stores into at once.
constexpr std::size_t kStoreRows = 4;

// The sources of destinations i, i + 1, i + 2, ... in turn, without a
// division past the first.  Enlarging, destination i's source is
// floor(((2i + 1) s - 1) / 2d); shrinking, the first source of destination k
// is floor((2 s k + d) / 2d), which is 0 exactly when the number above is not
// positive.  Either way the next destination's numerator is 2s further on, so
// quotient and remainder move on by adding.
class SourceWalk {
public:
    SourceWalk(std::int64_t i, std::int64_t s, std::int64_t d, bool mirrored)
        : s_(s), d_(d), mirrored_(mirrored), den_(2 * d), stepQ_(2 * s / den_), stepR_(2 * s % den_) {
        const std::int64_t num = d >= s ? (2 * i + 1) * s - 1 : 2 * s * i + d;
        q_ = num / den_;
        r_ = num % den_;
    }

    // The current destination's sources; then moves on to the next one.
    Run Next() {
        if (d_ < s_ && d_ == 1) return mirrored_ ? Run{0, s_} : Run{0, s_ - 1};
        const std::int64_t first = q_;
        q_ += stepQ_;
        r_ += stepR_;
        if (r_ >= den_) {
            r_ -= den_;
            ++q_;
        }
        return {first, d_ >= s_ ? first + 1 : q_};
    }

private:
    std::int64_t s_, d_;
    bool mirrored_;
    std::int64_t den_, stepQ_, stepR_;
    std::int64_t q_ = 0, r_ = 0;
};

// How many rows from y on (before end, up to kStoreRows) take the source
// rows of y and are whole(row): ahead walks on from y + 1.
template <class Whole>
std::size_t RowsAlike(SourceWalk ahead, Run rows, std::int64_t y, std::int64_t end, Whole whole) {
    std::size_t count = 1;
    for (std::int64_t next = y + 1; count < kStoreRows && next < end && whole(next); ++next, ++count) {
        const Run run = ahead.Next();
        if (run.first != rows.first || run.last != rows.last) break;
    }
    return count;
}

// The AND of every window of `window` (a power of two) neighbouring pixels
// of in's n, where in's element j covers the window of `from` (a smaller
// power of two) from j on: element j of the result covers in[j .. j +
// window).  Each step doubles the window, ANDing a window with the one that
// follows it; the two halves of scratch (2n pixels) take turns.
const Pixel* AndWindows(const Pixel* in, std::size_t n, std::int32_t from, std::int32_t window, Pixel* scratch) {
    const Pixel* cur = in;
    Pixel* next = scratch;
    for (std::size_t q = static_cast<std::size_t>(from); q < static_cast<std::size_t>(window); q *= 2) {
        AndRows(next, cur, cur + q, n - (2 * q - 1));
        cur = next;
        next = next == scratch ? scratch + n : scratch;
    }
    return cur;
}

// The source rows of one destination row (n pixels from column first on) as
// two rows whose AND they are, so that the columns' own pass can AND them
// without a row written in between: a single row twice, two rows as they
// are, more with all but the last ANDed into acc.  Columns that need the
// combined row itself (fold) get the two ANDed into acc, and columns that
// take windows (window > 1) get the windows of that row, made as the rows
// are ANDed (the first kWindowLanes) and then in scratch.
struct RowPair {
    const Pixel* a;
    const Pixel* b;
};

RowPair CombineRows(const Image& image, Run rows, std::int64_t first, std::size_t n, Pixel* acc, bool fold,
                    std::int32_t window, Pixel* scratch) {
    auto row = [&](std::int64_t r) { return image.row(static_cast<int>(r)) + first; };
    const Pixel* a = row(rows.first);
    const std::size_t count = static_cast<std::size_t>(rows.last - rows.first);
    if (window > 1) {
        const std::int32_t made = std::min(window, kWindowLanes);
        AndRowWindows(acc, a, image.width, count, n, made);
        const Pixel* w = AndWindows(acc, n, made, window, scratch);
        return {w, w};
    }
    const Pixel* last = row(rows.last - 1);
    if (count == 1) return {last, last};
    if (fold) {
        AndRowsDown(acc, a, image.width, count, n);
        return {acc, acc};
    }
    if (count > 2) {
        AndRowsDown(acc, a, image.width, count - 1, n);
        a = acc;
    }
    return {a, last};
}

// Rows made in blocks of kGatherBlock columns, each from the span source
// pixels at from[b] (its first column's first source, moved back where fewer
// are left): lane k of pick p of block b is lanes[(b * picks + p) *
// kGatherBlock + k], source sourceOf(column, p) counted from from[b].  Block
// 0 covers the first columns; the blocks after it follow each other from
// column `start` on (where the destination's stores are aligned), and the
// last ends at the last column (cols >= kGatherBlock), overlapping the one
// before it, so no pixel past the row is written.  False where some block's
// sources do not fit in its span.
template <class SourceOf>
bool PlanBlocks(std::size_t cols, std::size_t width, std::size_t start, std::size_t picks, std::size_t span,
                SourceOf sourceOf, std::vector<std::int32_t>& from, std::vector<Pixel>& lanes) {
    if (cols < kGatherBlock || width < span) return false;
    const std::size_t blocks = 2 + (cols - start) / kGatherBlock;
    from.resize(blocks);
    lanes.resize(blocks * picks * kGatherBlock);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t first = b == 0            ? 0
                                  : b == blocks - 1 ? cols - kGatherBlock
                                                    : start + (b - 1) * kGatherBlock;
        from[b] = std::min(sourceOf(first, 0), static_cast<std::int32_t>(width - span));
        for (std::size_t p = 0; p < picks; ++p) {
            for (std::size_t k = 0; k < kGatherBlock; ++k) {
                const std::int32_t lane = sourceOf(first + k, p) - from[b];
                if (lane >= static_cast<std::int32_t>(span)) return false;
                lanes[(b * picks + p) * kGatherBlock + k] = static_cast<Pixel>(lane);
            }
        }
    }
    return true;
}

}  // namespace

// How the destination columns [x0, x1) take their sources: columns_ holds
// the source columns of each, counted from `first`, and the kind says how a
// row is made from them.
struct SoftwareCanvas::StretchColumns {
    // One source a column (gathered in blocks when stretching up), two, any
    // number (the two windows picked in blocks where they lie close enough:
    // within two blocks' width, or within four).
    enum Kind { kBlocks, kOne, kPairs, kWindows, kWindowBlocks, kWideWindowBlocks };
    Kind kind;
    std::int64_t first;   // the first source column any destination column takes
    std::size_t width;    // source columns taken, from first on
    std::size_t cols;     // destination columns
    std::int32_t window;  // kWindows: the largest power of two no source run is shorter than
    std::size_t start;    // blocks: the first column of those between the first and the last
    bool fold;            // the columns take the source rows ANDed beforehand, not as two rows
};

SoftwareCanvas::StretchColumns SoftwareCanvas::PlanStretchColumns(std::int64_t x0, std::int64_t x1, int width,
                                                                  int imageWidth, std::size_t phase) {
    const std::size_t cols = static_cast<std::size_t>(x1 - x0);
    const std::int64_t dw = Abs(width);
    columns_.resize(cols);
    std::int64_t first = imageWidth, last = 0, shortest = imageWidth, longest = 0;
    // Mirrored, only column 0 shows, which is column 0 of the plain mapping.
    SourceWalk walk(x0, imageWidth, dw, width < 0);
    for (std::size_t k = 0; k < cols; ++k) {
        const Run run = walk.Next();
        columns_[k] = {static_cast<std::int32_t>(run.first), static_cast<std::int32_t>(run.last)};
        first = std::min(first, run.first);
        last = std::max(last, run.last);
        shortest = std::min(shortest, run.last - run.first);
        longest = std::max(longest, run.last - run.first);
    }
    for (SourceRun& c : columns_) {
        c.first -= static_cast<std::int32_t>(first);
        c.last -= static_cast<std::int32_t>(first);
    }
    StretchColumns plan{
        StretchColumns::kWindows,           first, static_cast<std::size_t>(last - first), cols, 1,
        kGatherBlock - phase % kGatherBlock, true};
    // A column's source and its two windows, counted from the first source.
    auto source = [&](std::size_t k, std::size_t) { return columns_[k].first; };
    auto windows = [&](std::size_t k, std::size_t p) {
        return p == 0 ? columns_[k].first : columns_[k].last - plan.window;
    };
    if (dw >= imageWidth &&
        PlanBlocks(cols, plan.width, plan.start, 1, kGatherBlock, source, gatherFrom_, gatherLanes_)) {
        plan.kind = StretchColumns::kBlocks;  // no column's source is more than one after its neighbour's
    } else if (longest == 1) {
        plan.kind = StretchColumns::kOne;
    } else if (shortest == 2 && longest == 2) {
        plan.kind = StretchColumns::kPairs;  // neighbouring runs follow each other
    } else {
        while (plan.window * 2 <= shortest)
            plan.window *= 2;
        const std::size_t windowed = plan.width - static_cast<std::size_t>(plan.window - 1);
        if (PlanBlocks(cols, windowed, plan.start, 2, 2 * kGatherBlock, windows, gatherFrom_, gatherLanes_)) {
            plan.kind = StretchColumns::kWindowBlocks;
        } else if (PlanBlocks(cols, windowed, plan.start, 2, 4 * kGatherBlock, windows, gatherFrom_,
                              gatherLanes_)) {
            plan.kind = StretchColumns::kWideWindowBlocks;
        }
    }
    // A gather reads its one row with the fewest loads (stretching up, the
    // loads are what it waits for).
    plan.fold = plan.kind == StretchColumns::kBlocks || plan.kind == StretchColumns::kWindows ||
                plan.kind == StretchColumns::kWideWindowBlocks ||
                (plan.kind == StretchColumns::kWindowBlocks && plan.window > 1);
    return plan;
}

// The plan's cols pixels at out from the source rows' AND a & b: one source
// pixel a column (in blocks), each pair ANDed, or every column the AND of
// two windows that cover its sources between them (no column takes more
// than twice the window; in blocks where they lie close enough), a and b
// then both the row of windows.  One source pixel a
// column stores each block into all rows (stride pixels apart) at once; the
// other kinds make one row (rows is 1).
void SoftwareCanvas::StretchRow(const Pixel* a, const Pixel* b, const StretchColumns& plan, Pixel* out,
                                std::ptrdiff_t stride, std::size_t rows) {
    // Raw pointers and copies: the pixel stores must not make the compiler
    // reload the plan on every step.
    const SourceRun* runs = columns_.data();
    const std::size_t cols = plan.cols;
    const std::int32_t window = plan.window;
    if (plan.kind == StretchColumns::kBlocks || plan.kind == StretchColumns::kWindowBlocks ||
        plan.kind == StretchColumns::kWideWindowBlocks) {
        const bool picks = plan.kind != StretchColumns::kBlocks;
        const bool wide = plan.kind == StretchColumns::kWideWindowBlocks;
        const std::int32_t* from = gatherFrom_.data();
        const Pixel* lanes = gatherLanes_.data();
        const std::size_t lanesPerBlock = (picks ? 2 : 1) * kGatherBlock;
        const std::size_t last = gatherFrom_.size() - 1;
        auto blocks = [&](Pixel* at, std::size_t k, std::size_t n) {
            if (wide) {
                AndPickWideBlocks(at, a, from + k, lanes + k * lanesPerBlock, n);
            } else if (picks) {
                AndPickBlocks(at, a, b, from + k, lanes + k * lanesPerBlock, n);
            } else {
                GatherBlocks(at, stride, rows, a, from + k, lanes + k * lanesPerBlock, n);
            }
        };
        blocks(out, 0, 1);
        blocks(out + plan.start, 1, last - 1);
        blocks(out + cols - kGatherBlock, last, 1);
    } else if (plan.kind == StretchColumns::kOne) {
        for (std::size_t k = 0; k < cols; ++k)
            out[k] = a[runs[k].first] & b[runs[k].first];
    } else if (plan.kind == StretchColumns::kPairs) {
        AndPairs(out, a + runs[0].first, b + runs[0].first, cols);
    } else {
        for (std::size_t k = 0; k < cols; ++k)
            out[k] = a[runs[k].first] & a[runs[k].last - window];
    }
}

void SoftwareCanvas::StretchImage(int width, int height, const Image& image, int imageWidth,
                                  int imageHeight) {
    SyncSize();
    if (width == 0 || height == 0 || imageWidth <= 0 || imageHeight <= 0) return;
    if (imageWidth > image.width || imageHeight > image.height || ClipEmpty()) return;
    PaintGathered();
    // A negative width or height mirrors: the destination then covers
    // width + 1 .. 0 and its pixel x is pixel -x of the unmirrored mapping,
    // so only column (row) 0 can show.
    const std::int64_t x0 = std::max<std::int64_t>(0, clipMinX_);
    const std::int64_t x1 = std::min<std::int64_t>(width > 0 ? width : 1, clipMaxX_);
    const std::int64_t y0 = std::max<std::int64_t>(0, clipTop_);
    const std::int64_t y1 = std::min<std::int64_t>(height > 0 ? height : 1, clipBottom_);
    if (x0 >= x1 || y0 >= y1) return;

    // The gather's blocks are placed for the stores into the first row.
    const std::size_t phase = reinterpret_cast<std::uintptr_t>(Row(y0) + x0) / sizeof(Pixel) % kGatherBlock;
    const StretchColumns plan = PlanStretchColumns(x0, x1, width, imageWidth, phase);
    rowBuffer_.resize(plan.cols);
    andBuffer_.resize(plan.width);
    windowBuffer_.resize(plan.window > kWindowLanes ? 2 * plan.width : 0);
    const std::int64_t dh = Abs(height);
    // A row the clip leaves whole is made in place; one it cuts is made in
    // rowBuffer_ and its visible part copied.  Rows from the same source
    // rows as the row before copy the one made last (built, columns x0 on).
    // A gather whose stores stay aligned from row to row instead stores each
    // block into up to kStoreRows whole rows of the same sources at once, and
    // after kStoreRows of them gathers the next whole rows again: storing a
    // vector again costs less than reading a row back.
    const std::ptrdiff_t stride = rows_.stride;
    const bool manyRows = plan.kind == StretchColumns::kBlocks && stride % kGatherBlock == 0;
    const auto whole = [&](std::int64_t y) { return clipLeft_[y] <= x0 && clipRight_[y] >= x1; };
    Run cached{-1, -1};
    const Pixel* built = nullptr;
    std::int64_t regather = -1;  // the row after kStoreRows rows made at once
    SourceWalk rowWalk(y0, imageHeight, dh, height < 0);
    for (std::int64_t y = y0; y < y1; ++y) {
        const Run rows = rowWalk.Next();
        const std::int64_t left = std::max<std::int64_t>(clipLeft_[y], x0);
        const std::int64_t right = std::min<std::int64_t>(clipRight_[y], x1);
        if (left >= right) continue;
        Pixel* const out = Row(y) + x0;
        const bool cut = left != x0 || right != x1;
        if (rows.first != cached.first || rows.last != cached.last || (y == regather && !cut)) {
            cached = rows;
            const std::size_t count = manyRows && !cut ? RowsAlike(rowWalk, rows, y, y1, whole) : 1;
            Pixel* const into = cut ? rowBuffer_.data() : out;
            const RowPair pair = CombineRows(image, rows, plan.first, plan.width, andBuffer_.data(), plan.fold,
                                             plan.window, windowBuffer_.data());
            StretchRow(pair.a, pair.b, plan, into, stride, count);
            if (!cut) {
                for (std::size_t k = 1; k < count; ++k, ++y)
                    rowWalk.Next();
                built = Row(y) + x0;
                regather = count == kStoreRows ? y + 1 : -1;
                continue;
            }
            built = into;
        }
        CopyPixels(out + (left - x0), built + (left - x0), static_cast<std::size_t>(right - left));
        if (!cut) built = out;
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
        CopyPixels(Row(y0), image.row(static_cast<int>(y0)), static_cast<std::size_t>((y1 - y0) * width_));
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
