// The canvas itself: its size, the clip, rectangles and regions (the
// gathered rows are in canvas_rows.cpp).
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
    // What was gathered for the image that was, and its clip rows.
    rowLast_.assign(static_cast<std::size_t>(height_), 0);
    gatheredTop_ = height_;
    gatheredBottom_ = 0;
    DropGathered();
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
    if (SizeChanged()) {
        SyncSize();
        return;
    }
    PaintGatheredBeforeClipChange();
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
    PaintGatheredBeforeClipChange();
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
    PaintGatheredBeforeClipChange();
    // Each face build sets the same ellipse again: the last one's rows are
    // kept and copied back instead of walking the outline anew.
    EllipseClip& last = lastEllipse_;
    if (last.valid && last.box[0] == left && last.box[1] == top && last.box[2] == right &&
        last.box[3] == bottom) {
        RestoreEllipseClip();
        return;
    }
    WalkEllipseClip(left, top, right, bottom);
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

void SoftwareCanvas::RestoreEllipseClip() {
    const EllipseClip& last = lastEllipse_;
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
}

void SoftwareCanvas::WalkEllipseClip(int left, int top, int right, int bottom) {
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
    if (x0 <= 0 && x1 >= width_ && clipFullWidth_ && !gathering_ && RowsJoined()) {
        // Whole rows of an unclipped image: one contiguous block.
        FillPixels(Row(y0), static_cast<std::size_t>((y1 - y0) * width_), pixel);
        return;
    }
    if (gathering_ && clipRowsAlike_) {
        // Every row of it is the same span: gathered once for all of them.
        const std::int64_t l = std::max<std::int64_t>(x0, clipLeft_[y0]);
        const std::int64_t r = std::min<std::int64_t>(x1, clipRight_[y0]);
        if (l < r) GatherBand(y0, y1, l, r, pixel, false);
        return;
    }
    if (gathering_) {
        // Gathered once too, and cut to each row's clip when painted.
        GatherBand(y0, y1, std::max<std::int64_t>(x0, 0), std::min<std::int64_t>(x1, width_), pixel, true);
        return;
    }
    // Rows [y0, y1) lie inside the clip's: each row's span cut to its clip.
    Pixel* row = Row(y0);
    if (clipRowsAlike_) {
        const std::int64_t l = std::max<std::int64_t>(x0, clipLeft_[y0]);
        const std::int64_t r = std::min<std::int64_t>(x1, clipRight_[y0]);
        for (std::int64_t y = y0; y < y1 && l < r; ++y, row += rows_.stride)
            FillPixels(row + l, static_cast<std::size_t>(r - l), pixel);
        return;
    }
    for (std::int64_t y = y0; y < y1; ++y, row += rows_.stride) {
        const std::int64_t l = std::max<std::int64_t>(x0, clipLeft_[y]);
        const std::int64_t r = std::min<std::int64_t>(x1, clipRight_[y]);
        if (l < r) FillPixels(row + l, static_cast<std::size_t>(r - l), pixel);
    }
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

}  // namespace sorika
