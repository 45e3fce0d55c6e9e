// The canvas itself: its size, the clip, rectangles and regions.
#include "render/software_canvas.h"

#include <algorithm>
#include <cstring>

#include "render/canvas_detail.h"

namespace sorika {

using namespace canvas_detail;

SoftwareCanvas::SoftwareCanvas(Image& image) : image_(&image) {
    seenWidth_ = -1;
    SyncSize();
}

SoftwareCanvas::SoftwareCanvas(PixelRows rows) : rows_(rows) {
    seenWidth_ = -1;
    SyncSize();
}

bool SoftwareCanvas::SizeChanged() {
    // An image's pixels may have moved since the last operation.
    if (image_ != nullptr) rows_ = RowsOf(*image_);
    return rows_.width != seenWidth_ || rows_.height != seenHeight_;
}

void SoftwareCanvas::SyncSize() {
    if (!SizeChanged()) return;
    seenWidth_ = rows_.width;
    seenHeight_ = rows_.height;
    // An image without pixels has nothing to draw on, however large it claims to be.
    const bool empty = rows_.empty();
    width_ = empty ? 0 : rows_.width;
    height_ = empty ? 0 : rows_.height;
    gathered_.clear();  // spans and clip rows of the image that was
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
    for (std::int64_t y = clipTop_; y < clipBottom_; ++y) {
        clipFullWidth_ = clipFullWidth_ && clipLeft_[y] == 0 && clipRight_[y] == width_;
        if (clipLeft_[y] >= clipRight_[y]) continue;
        clipMinX_ = std::min<std::int64_t>(clipMinX_, clipLeft_[y]);
        clipMaxX_ = std::max<std::int64_t>(clipMaxX_, clipRight_[y]);
    }
    if (clipMinX_ >= clipMaxX_) clipTop_ = clipBottom_ = 0;
}

void SoftwareCanvas::ClearClip() {
    if (SizeChanged()) {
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
        gathered_.clear();
        ground_ = pixel;
        hasGround_ = true;
        return;
    }
    if (x0 <= 0 && x1 >= width_ && clipFullWidth_ && !gathering_ && RowsJoined()) {
        // Whole rows of an unclipped image: one contiguous block.
        FillPixels(Row(y0), static_cast<std::size_t>((y1 - y0) * width_), pixel);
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

void SoftwareCanvas::Gather(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel) {
    gathered_.push_back({static_cast<std::int32_t>(y), static_cast<std::int32_t>(left),
                         static_cast<std::int32_t>(right), pixel});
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

// The gathered spans sorted by row, keeping their order within a row (a
// counting sort), then each row painted once.  Rows whose pixels all get
// one colour (the ground alone, or a last span over the whole width) are
// painted together as blocks.
void SoftwareCanvas::PaintGathered() {
    const bool ground = hasGround_;
    hasGround_ = false;
    if (gathered_.empty() && !ground) return;
    std::int32_t top = ground ? 0 : gathered_[0].y;
    std::int32_t bottom = ground ? height_ - 1 : gathered_[0].y;
    for (const GatheredSpan& s : gathered_) {
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    const std::size_t rows = static_cast<std::size_t>(bottom - top) + 1;
    gatheredRows_.assign(rows + 1, 0);
    for (const GatheredSpan& s : gathered_)
        ++gatheredRows_[static_cast<std::size_t>(s.y - top) + 1];
    for (std::size_t r = 1; r <= rows; ++r)
        gatheredRows_[r] += gatheredRows_[r - 1];
    gatheredByRow_.resize(gathered_.size());
    {
        std::vector<std::uint32_t>& next = gatheredRows_;
        for (const GatheredSpan& s : gathered_)
            gatheredByRow_[next[static_cast<std::size_t>(s.y - top)]++] = s;
        // next[r] now holds the end of row r, which is the start of row r + 1.
        for (std::size_t r = rows; r > 0; --r)
            next[r] = next[r - 1];
        next[0] = 0;
    }
    gathered_.clear();

    const GatheredSpan* spans = gatheredByRow_.data();
    std::size_t blockStart = 0, blockRows = 0;  // pending whole rows of one colour
    Pixel blockPixel = 0;
    auto flushBlock = [&] {
        if (blockRows == 0) return;
        if (RowsJoined()) {
            FillPixels(Row(static_cast<std::int64_t>(blockStart)), blockRows * static_cast<std::size_t>(width_),
                       blockPixel);
        } else {
            for (std::size_t y = blockStart; y < blockStart + blockRows; ++y)
                FillPixels(Row(static_cast<std::int64_t>(y)), static_cast<std::size_t>(width_), blockPixel);
        }
        blockRows = 0;
    };
    auto addBlockRow = [&](std::size_t y, Pixel pixel) {
        if (blockRows > 0 && (blockPixel != pixel || blockStart + blockRows != y)) flushBlock();
        if (blockRows == 0) {
            blockStart = y;
            blockPixel = pixel;
        }
        ++blockRows;
    };
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t first = gatheredRows_[r], end = gatheredRows_[r + 1];
        const std::size_t y = static_cast<std::size_t>(top) + r;
        if (first == end) {
            if (ground) addBlockRow(y, ground_);
            continue;
        }
        const GatheredSpan& last = spans[end - 1];
        if (last.left == 0 && last.right == width_) {
            // The last span covers the row: nothing under it shows.
            addBlockRow(y, last.pixel);
            continue;
        }
        flushBlock();
        PaintRow(Row(static_cast<std::int64_t>(y)), spans + first, end - first, ground ? &ground_ : nullptr);
    }
    flushBlock();
}

// One row's spans over the ground, in the order they came.  The row stays
// in the processor's nearest cache while it is painted, so what the spans
// paint over each other costs no memory traffic: memory sees each pixel once.
void SoftwareCanvas::PaintRow(Pixel* row, const GatheredSpan* spans, std::size_t count, const Pixel* ground) {
    if (ground != nullptr) FillPixels(row, static_cast<std::size_t>(width_), *ground);
    for (std::size_t i = 0; i < count; ++i) {
        FillPixels(row + spans[i].left, static_cast<std::size_t>(spans[i].right - spans[i].left),
                   spans[i].pixel);
    }
}

}  // namespace sorika
