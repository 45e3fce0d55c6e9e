// The canvas itself: its size, the clip, rectangles and regions.
#include "render/software_canvas.h"

#include <algorithm>
#include <cstring>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

SoftwareCanvas::SoftwareCanvas(Image& image) : image_(image) {
    seenWidth_ = -1;
    SyncSize();
}

void SoftwareCanvas::SyncSize() {
    if (image_.width == seenWidth_ && image_.height == seenHeight_) return;
    seenWidth_ = image_.width;
    seenHeight_ = image_.height;
    // An image without pixels has nothing to draw on, however large it claims to be.
    const bool empty = image_.pixels.empty();
    width_ = empty ? 0 : image_.width;
    height_ = empty ? 0 : image_.height;
    // Spans and clip rows of the image that was.
    gathered_.clear();
    rowLast_.assign(static_cast<std::size_t>(height_), 0);
    gatheredTop_ = height_;
    gatheredBottom_ = 0;
    lastEllipse_.valid = false;
    hasGround_ = false;
    clipLeft_.assign(static_cast<std::size_t>(height_), 0);
    clipRight_.assign(static_cast<std::size_t>(height_), 0);
    ClearClip();
}

void SoftwareCanvas::FinishClip() {
    clipMinX_ = width_;
    clipMaxX_ = 0;
    clipFullWidth_ = true;
    clipRowsAlike_ = true;
    for (std::int64_t y = clipTop_; y < clipBottom_; ++y) {
        clipFullWidth_ = clipFullWidth_ && clipLeft_[y] == 0 && clipRight_[y] == width_;
        clipRowsAlike_ = clipRowsAlike_ && clipLeft_[y] == clipLeft_[clipTop_] && clipRight_[y] == clipRight_[clipTop_];
        if (clipLeft_[y] >= clipRight_[y]) continue;
        clipMinX_ = std::min<std::int64_t>(clipMinX_, clipLeft_[y]);
        clipMaxX_ = std::max<std::int64_t>(clipMaxX_, clipRight_[y]);
    }
    if (clipMinX_ >= clipMaxX_) clipTop_ = clipBottom_ = 0;
}

void SoftwareCanvas::ClearClip() {
    if (seenWidth_ != image_.width || seenHeight_ != image_.height) {
        SyncSize();
        return;
    }
    std::fill(clipLeft_.begin(), clipLeft_.end(), 0);
    std::fill(clipRight_.begin(), clipRight_.end(), width_);
    clipTop_ = 0;
    clipBottom_ = height_;
    FinishClip();
}

// CreateRectRgn normalises its box (swapping, unlike FillRect) and allows
// [left, right) x [top, bottom); an empty box clips everything away.
void SoftwareCanvas::SetClipRectangle(int left, int top, int right, int bottom) {
    SyncSize();
    std::int64_t l = left, t = top, r = right, b = bottom;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    l = std::max<std::int64_t>(l, 0);
    r = std::min<std::int64_t>(r, width_);
    clipTop_ = std::max<std::int64_t>(t, 0);
    clipBottom_ = std::min<std::int64_t>(b, height_);
    if (l >= r || clipTop_ >= clipBottom_) {
        clipTop_ = clipBottom_ = 0;
        FinishClip();
        return;
    }
    for (std::int64_t y = clipTop_; y < clipBottom_; ++y) {
        clipLeft_[y] = static_cast<std::int32_t>(l);
        clipRight_[y] = static_cast<std::int32_t>(r);
    }
    FinishClip();
}

// The clip is the elliptic region of the box, seen through the image.
void SoftwareCanvas::SetClipEllipse(int left, int top, int right, int bottom) {
    SyncSize();
    // Each face build sets the same ellipse again: the last one's rows are
    // kept and copied back instead of walking the outline anew.
    EllipseClip& last = lastEllipse_;
    if (last.valid && last.box[0] == left && last.box[1] == top && last.box[2] == right &&
        last.box[3] == bottom) {
        clipTop_ = last.top;
        clipBottom_ = last.bottom;
        clipMinX_ = last.minX;
        clipMaxX_ = last.maxX;
        clipFullWidth_ = false;
        clipRowsAlike_ = false;
        const std::size_t rows = last.lefts.size();
        if (rows > 0) {
            std::memcpy(clipLeft_.data() + clipTop_, last.lefts.data(), rows * sizeof(std::int32_t));
            std::memcpy(clipRight_.data() + clipTop_, last.rights.data(), rows * sizeof(std::int32_t));
        }
        return;
    }
    // The region's rows are contiguous, so every row between the first and
    // the last one seen here is set, and no other row is ever consulted.
    // Locals and raw pointers: the row stores could otherwise alias the
    // members read on every row.
    const std::int64_t width = width_, height = height_;
    std::int32_t* lefts = clipLeft_.data();
    std::int32_t* rights = clipRight_.data();
    std::int64_t rowMin = height;
    std::int64_t rowMax = -1;
    std::int64_t xMin = width;
    std::int64_t xMax = 0;
    ForEachEllipticRegionSpan(left, top, right, bottom, [&](std::int64_t y, std::int64_t l, std::int64_t r) {
        if (y < 0 || y >= height) return;
        l = std::max<std::int64_t>(l, 0);
        r = std::min<std::int64_t>(r, width);
        if (l >= r) l = r = 0;
        lefts[y] = static_cast<std::int32_t>(l);
        rights[y] = static_cast<std::int32_t>(r);
        rowMin = std::min(rowMin, y);
        rowMax = std::max(rowMax, y);
        if (l < r) {
            xMin = std::min(xMin, l);
            xMax = std::max(xMax, r);
        }
    });
    clipTop_ = rowMin;
    clipBottom_ = rowMax + 1;
    clipMinX_ = xMin;
    clipMaxX_ = xMax;
    clipFullWidth_ = false;  // an ellipse's rows differ (a box this wide may not, but that is rare)
    clipRowsAlike_ = false;
    if (clipTop_ >= clipBottom_ || clipMinX_ >= clipMaxX_) clipTop_ = clipBottom_ = 0;
    last.valid = true;
    last.box[0] = left;
    last.box[1] = top;
    last.box[2] = right;
    last.box[3] = bottom;
    last.top = clipTop_;
    last.bottom = clipBottom_;
    last.minX = clipMinX_;
    last.maxX = clipMaxX_;
    last.lefts.assign(clipLeft_.begin() + clipTop_, clipLeft_.begin() + clipBottom_);
    last.rights.assign(clipRight_.begin() + clipTop_, clipRight_.begin() + clipBottom_);
}

void SoftwareCanvas::FillRectangle(int left, int top, int right, int bottom, COLORREF colour) {
    SyncSize();
    std::int64_t x0, x1, y0, y1;
    FillRectAxis(left, right, x0, x1);
    FillRectAxis(top, bottom, y0, y1);
    y0 = std::max(y0, clipTop_);
    y1 = std::min(y1, clipBottom_);
    if (x0 >= x1 || y0 >= y1 || x1 <= clipMinX_ || x0 >= clipMaxX_) return;
    const Pixel pixel = BrushPixel(colour);
    if (x0 <= 0 && x1 >= width_ && clipFullWidth_ && gathering_ && y0 == 0 && y1 == height_) {
        // The whole image: it hides everything gathered so far and becomes
        // the ground under what follows.
        DropGathered();
        ground_ = pixel;
        hasGround_ = true;
        return;
    }
    if (x0 <= 0 && x1 >= width_ && clipFullWidth_ && !gathering_) {
        // Whole rows of an unclipped image: one contiguous block.
        FillPixels(image_.row(static_cast<int>(y0)), static_cast<std::size_t>((y1 - y0) * width_), pixel);
        return;
    }
    if (gathering_ && clipRowsAlike_) {
        // Every row of it is the same span: gathered once for all of them.
        const std::int64_t l = std::max<std::int64_t>(x0, clipLeft_[y0]);
        const std::int64_t r = std::min<std::int64_t>(x1, clipRight_[y0]);
        if (l >= r) return;
        bands_.push_back({static_cast<std::int32_t>(y0), static_cast<std::int32_t>(y1), static_cast<std::int32_t>(l),
                          static_cast<std::int32_t>(r), pixel, static_cast<std::uint32_t>(gathered_.size())});
        gatheredTop_ = std::min(gatheredTop_, y0);
        gatheredBottom_ = std::max(gatheredBottom_, y1);
        return;
    }
    for (std::int64_t y = y0; y < y1; ++y)
        FillSpan(y, x0, x1, pixel);
}

void SoftwareCanvas::FillEllipticRegion(int left, int top, int right, int bottom, COLORREF colour) {
    SyncSize();
    if (ClipEmpty()) return;
    const Pixel pixel = BrushPixel(colour);
    ForEachEllipticRegionSpan(left, top, right, bottom, [&](std::int64_t y, std::int64_t l, std::int64_t r) {
        FillSpan(y, l, r, pixel);
    });
}

void SoftwareCanvas::FillRegion(const Region& region, COLORREF colour) {
    SyncSize();
    if (ClipEmpty()) return;
    const Pixel pixel = BrushPixel(colour);
    for (const Span& span : region.spans)
        FillSpan(span.y, span.left, span.right, pixel);
}

// Each row's spans are chained from its last one back to its first: the
// order ResolveRow takes them in.  A span of the colour of the row's last
// one that overlaps or touches it joins it, when nothing has been gathered
// over that one since (a polygon's outline beside its interior, mostly).
void SoftwareCanvas::Gather(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel) {
    std::uint32_t& last = rowLast_[static_cast<std::size_t>(y)];
    if (last != 0) {
        GatheredSpan& s = gathered_[last - 1];
        if (s.pixel == pixel && left <= s.right && right >= s.left && (bands_.empty() || bands_.back().after < last)) {
            s.left = std::min(s.left, static_cast<std::int32_t>(left));
            s.right = std::max(s.right, static_cast<std::int32_t>(right));
            return;
        }
    }
    gathered_.push_back({static_cast<std::int32_t>(left), static_cast<std::int32_t>(right), pixel, last});
    last = static_cast<std::uint32_t>(gathered_.size());
    gatheredTop_ = std::min(gatheredTop_, y);
    gatheredBottom_ = std::max(gatheredBottom_, y + 1);
}

void SoftwareCanvas::DropGathered() {
    if (gatheredTop_ < gatheredBottom_)
        std::fill(rowLast_.begin() + gatheredTop_, rowLast_.begin() + gatheredBottom_, 0);
    gathered_.clear();
    bands_.clear();
    gatheredTop_ = height_;
    gatheredBottom_ = 0;
}

void SoftwareCanvas::BeginRows() {
    SyncSize();
    gathering_ = true;
}

void SoftwareCanvas::EndRows() {
    SyncSize();
    PaintGathered();
    gathering_ = false;
}

// Each row painted once, top to bottom, from its pieces (ResolveRow).  A
// row with no spans of its own under the same bands as the row above has
// that row's pieces again.  Rows of one colour are painted together as
// blocks.
void SoftwareCanvas::PaintGathered() {
    const bool ground = hasGround_;
    hasGround_ = false;
    if (gathered_.empty() && bands_.empty() && !ground) return;
    const std::int64_t top = ground ? 0 : gatheredTop_;
    const std::int64_t bottom = ground ? height_ : gatheredBottom_;
    std::int64_t blockStart = 0, blockRows = 0;  // pending whole rows of one colour
    Pixel blockPixel = 0;
    auto flushBlock = [&] {
        if (blockRows == 0) return;
        FillPixels(image_.row(static_cast<int>(blockStart)), static_cast<std::size_t>(blockRows * width_),
                   blockPixel);
        blockRows = 0;
    };
    activeBands_.clear();
    std::int64_t bandsChange = top;  // the next row where a band starts or ends
    std::size_t pieces = 0;
    bool reusable = false;  // pieces_ holds the last row's pieces, which had no spans of its own
    for (std::int64_t y = top; y < bottom; ++y) {
        if (y == bandsChange) {
            bandsChange = ActivateBands(y);
            reusable = false;
        }
        const std::uint32_t last = rowLast_[static_cast<std::size_t>(y)];
        if (last != 0 || !reusable) pieces = ResolveRow(last, ground ? &ground_ : nullptr);
        reusable = last == 0;
        const Piece* p = pieces_.data();
        if (pieces == 1 && p[0].left == 0 && p[0].right == width_) {
            if (blockRows > 0 && (blockPixel != p[0].pixel || blockStart + blockRows != y)) flushBlock();
            if (blockRows++ == 0) {
                blockStart = y;
                blockPixel = p[0].pixel;
            }
            continue;
        }
        flushBlock();
        Pixel* row = image_.row(static_cast<int>(y));
        for (std::size_t i = 0; i < pieces; ++i)
            FillPixels(row + p[i].left, static_cast<std::size_t>(p[i].right - p[i].left), p[i].pixel);
    }
    flushBlock();
    DropGathered();
}

// The bands over row y, in their order, into activeBands_; returns the next
// row where that changes.
std::int64_t SoftwareCanvas::ActivateBands(std::int64_t y) {
    activeBands_.clear();
    std::int64_t next = height_;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const GatheredBand& b = bands_[i];
        if (b.top > y) {
            next = std::min<std::int64_t>(next, b.top);
        } else if (b.bottom > y) {
            activeBands_.push_back(static_cast<std::uint32_t>(i));
            next = std::min<std::int64_t>(next, b.bottom);
        }
    }
    return next;
}

// The pieces of one row into pieces_, sorted from left to right; returns
// their number.  The row's spans and bands are taken from the last to the
// first, each taking the pixels no later one has taken, and the ground what
// is left: the colours they painted in their order leave, each pixel in one
// piece.  The pieces are written from left to right because stores that go
// back along a row cost several times more once it is out of the nearest
// caches.
std::size_t SoftwareCanvas::ResolveRow(std::uint32_t last, const Pixel* ground) {
    const std::int32_t width = width_;
    std::size_t n = 0;       // the pixels taken, as sorted, disjoint, non-touching intervals
    std::size_t pieces = 0;  // what they are painted with, in the order they were taken
    auto take = [&](std::int32_t left, std::int32_t right, Pixel pixel) {
        if (pieces == pieces_.size()) pieces_.resize(2 * pieces + 8);
        pieces_[pieces++] = {left, right, pixel};
    };
    std::size_t band = activeBands_.size();
    for (std::uint32_t k = last;;) {
        // The later of the row's span k and its latest band not taken yet.
        std::int32_t left, right;
        Pixel pixel;
        if (band > 0 && bands_[activeBands_[band - 1]].after >= k) {
            const GatheredBand& b = bands_[activeBands_[--band]];
            left = b.left;
            right = b.right;
            pixel = b.pixel;
        } else if (k != 0) {
            const GatheredSpan& s = gathered_[k - 1];
            left = s.left;
            right = s.right;
            pixel = s.pixel;
            k = s.previous;
        } else {
            break;
        }
        if (n + 1 >= covered_.size()) covered_.resize(2 * n + 8);
        Covered* c = covered_.data();
        std::size_t i = 0;
        while (i < n && c[i].right < left)
            ++i;
        // Intervals i .. j - 1 overlap or touch the span; the gaps between them are its own.
        std::size_t j = i;
        std::int32_t x = left;
        for (; j < n && c[j].left <= right; ++j) {
            if (c[j].left > x) take(x, c[j].left, pixel);
            x = std::max(x, c[j].right);
        }
        if (x < right) take(x, right, pixel);
        const Covered merged =
            i == j ? Covered{left, right} : Covered{std::min(left, c[i].left), std::max(right, c[j - 1].right)};
        if (i == j) {  // a new interval at i
            for (std::size_t m = n; m > i; --m)
                c[m] = c[m - 1];
            ++n;
        } else {  // intervals i .. j - 1 become one
            for (std::size_t m = j; m < n; ++m)
                c[i + 1 + m - j] = c[m];
            n -= j - i - 1;
        }
        c[i] = merged;
        if (n == 1 && c[0].left <= 0 && c[0].right >= width) break;
    }
    if (ground != nullptr) {
        std::int32_t x = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Covered c = covered_[i];
            if (c.left > x) take(x, c.left, *ground);
            x = c.right;
        }
        if (x < width) take(x, width, *ground);
    }
    // A few pieces, taken from the right to the left for shapes side by side
    // and from the middle outward for nested ones: turned round when the
    // first, then an insertion sort.
    Piece* p = pieces_.data();
    if (pieces > 1 && p[pieces - 1].left < p[0].left) std::reverse(p, p + pieces);
    for (std::size_t i = 1; i < pieces; ++i) {
        const Piece v = p[i];
        std::size_t j = i;
        for (; j > 0 && p[j - 1].left > v.left; --j)
            p[j] = p[j - 1];
        p[j] = v;
    }
    return pieces;
}

}  // namespace sorika
