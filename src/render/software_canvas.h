// The Canvas on an Image, drawing exactly the pixels GDI draws (as measured
// with the GDI oracle under Wine).  Every primitive clips its request to the
// current clip, returns early when nothing is left, and paints horizontal
// spans row by row; the clip itself is one span a row.
//
// Coordinates may lie far outside the image (anywhere in the int range):
// shapes are computed in 64-bit arithmetic and only their visible rows are
// visited.  Curved shapes whose box exceeds kMaxEllipseExtent draw nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "render/canvas.h"
#include "render/image.h"
#include "render/region.h"

namespace sorika {

class SoftwareCanvas final : public Canvas {
public:
    // Draws into image, which must outlive the canvas.  If the image is
    // resized later, the clip is reset on the next call.
    explicit SoftwareCanvas(Image& image);
    // Draws into rows that someone else owns, which must outlive the canvas
    // and keep their place and size.
    explicit SoftwareCanvas(PixelRows rows);

    void FillRectangle(int left, int top, int right, int bottom, COLORREF colour) override;
    void FillCircle(int x, int y, int radius, COLORREF colour) override;
    void FillEllipse(int left, int top, int right, int bottom, COLORREF colour) override;
    void FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2, COLORREF colour) override;
    void FillPolygon(const Point* points, int count, COLORREF colour) override;
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) override;
    void StretchImage(int width, int height, const Image& image, int imageWidth, int imageHeight) override;
    void CopyImage(int width, int height, const Image& image) override;
    void SetClipRectangle(int left, int top, int right, int bottom) override;
    void SetClipEllipse(int left, int top, int right, int bottom) override;

    // No clip: the whole image is drawable.
    void ClearClip();
    // Paints the elliptic region of the box (FillRgn), through the clip.
    void FillEllipticRegion(int left, int top, int right, int bottom, COLORREF colour);
    // Paints any region, through the clip.
    void FillRegion(const Region& region, COLORREF colour);

    // From BeginRows to EndRows the primitives' spans are gathered instead
    // of painted, and EndRows paints them row by row, each row's spans in
    // their order while the row is in the cache: the pixels that painting
    // them as they come gives, with memory written once a pixel however
    // much the shapes overlap.  StretchImage and CopyImage paint what is
    // gathered first.  A change of the image's size drops what is gathered.
    void BeginRows();
    void EndRows();

private:
    struct Vertex {
        std::int64_t x;
        std::int64_t y;
    };
    struct Edge {
        std::int64_t yStart;  // first row the edge crosses (after clipping)
        std::int64_t yEnd;    // first row below the edge
        std::int64_t x;       // crossing of the current row: x + (frac > 0)
        std::int64_t frac;    // remainder of the crossing, in [0, dy)
        std::int64_t stepX;   // whole part of dx / dy
        std::int64_t stepFrac;
        std::int64_t dy;
        int winding;
    };
    struct RingPoint {
        std::int64_t x;
        std::int64_t y;
        std::int64_t vx;  // from the centre to the pixel's corner nearest it, y up
        std::int64_t vy;
        int quadrant;
    };
    struct SourceRun {
        std::int32_t first;
        std::int32_t last;  // exclusive
    };

    struct GatheredSpan {
        std::int32_t y;
        std::int32_t left;
        std::int32_t right;  // exclusive
        Pixel pixel;
    };

    // Whether the image drawn on has another size than when last seen.
    bool SizeChanged();
    void SyncSize();
    Pixel* Row(std::int64_t y) const { return rows_.row(static_cast<int>(y)); }
    // Whole rows follow each other: a block of rows is one run of pixels.
    bool RowsJoined() const { return rows_.stride == width_; }
    // One span, already inside the clip: gathered or painted.
    void PutSpan(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel);
    void Gather(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel);
    void PaintGathered();
    void PaintRow(Pixel* row, const GatheredSpan* spans, std::size_t count, const Pixel* ground);
    void FinishClip();
    void FillSpan(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel);
    void FillEllipseBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Pixel pixel);
    // A line's walk from its first step inside the clip's bounds.
    struct LineWalk {
        bool xMajor;
        bool steep;          // x-major with runs of fewer than four pixels
        std::int64_t step;   // +1 or -1 along the major axis
        std::int64_t major;  // the current pixel
        std::int64_t minor;
        std::int64_t rem;  // the minor coordinate's remainder, in [0, q2)
        std::int64_t inc;
        std::int64_t q2;
        std::int64_t steps;  // pixels left
    };
    void Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Pixel pixel);
    bool StartLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, LineWalk& walk) const;
    void LineSteep(LineWalk walk, Pixel pixel);
    void LineRuns(LineWalk walk, Pixel pixel);
    void LineColumn(LineWalk walk, Pixel pixel);
    void Polygon(const Vertex* points, std::size_t count, Pixel pixel);
    void PolygonInterior(const Vertex* points, std::size_t count, Pixel pixel);
    bool CollectEdges(const Vertex* points, std::size_t count, std::int64_t rowStart, std::int64_t rowEnd);
    void SweepEdges(std::int64_t rowEnd, Pixel pixel);
    void FillWindingRow(std::int64_t y, const Edge* active, std::size_t live, std::int64_t* crossings,
                        Pixel pixel);
    void BuildRing(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h);
    std::size_t RingPosition(std::int64_t rx, std::int64_t ry) const;
    bool ClipEmpty() const { return clipTop_ >= clipBottom_; }

    Image* image_ = nullptr;  // followed through its resizes; null for rows given at construction
    PixelRows rows_;          // the pixels drawn on: the image's, taken anew at each operation
    int seenWidth_ = 0;  // the image's size when last seen
    int seenHeight_ = 0;
    int width_ = 0;  // the size drawn on: 0 x 0 for an image without pixels
    int height_ = 0;
    // The clip: rows [clipTop_, clipBottom_) and within them, row y allows
    // [clipLeft_[y], clipRight_[y]); both already inside the image.
    std::int64_t clipTop_ = 0;
    std::int64_t clipBottom_ = 0;
    std::int64_t clipMinX_ = 0;  // bounds of all clip spans
    std::int64_t clipMaxX_ = 0;
    bool clipFullWidth_ = false;  // every clip row spans the whole image width
    std::vector<std::int32_t> clipLeft_;
    std::vector<std::int32_t> clipRight_;
    // The last elliptic clip: its box and the clip it gave, for this size.
    struct EllipseClip {
        bool valid = false;
        int box[4] = {};
        std::int64_t top = 0, bottom = 0, minX = 0, maxX = 0;
        std::vector<std::int32_t> lefts;  // rows [top, bottom)
        std::vector<std::int32_t> rights;
    };
    EllipseClip lastEllipse_;

    // Scratch kept between calls so drawing does not allocate.
    std::vector<Vertex> vertices_;
    std::vector<Vertex> walk_;
    std::vector<Edge> edges_;
    std::vector<Edge> sortedEdges_;
    std::vector<std::uint32_t> rowCounts_;
    std::vector<Edge> active_;
    std::vector<RingPoint> ring_;
    std::vector<std::int64_t> crossings_;
    std::vector<SourceRun> columns_;
    std::vector<Pixel> rowBuffer_;
    std::vector<Pixel> andBuffer_;
    bool gathering_ = false;
    std::vector<GatheredSpan> gathered_;
    bool hasGround_ = false;  // a fill of the whole image lies under the gathered spans
    Pixel ground_ = 0;
    std::vector<GatheredSpan> gatheredByRow_;
    std::vector<std::uint32_t> gatheredRows_;
};

}  // namespace sorika
