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
#include <utility>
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
    // of painted, and EndRows paints them row by row: the pixels that
    // painting them as they come gives, with each pixel written once however
    // much the shapes overlap.  StretchImage and CopyImage paint what is
    // gathered first, and so does a change of the clip after rectangles
    // under an elliptic clip.  A change of the image's size drops what is
    // gathered.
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
    // The outline ring of a chord's circle (canvas_ellipse.cpp): 4 n ring
    // indices over the n points of the walk of one quadrant.
    struct ChordRing {
        std::int64_t cx = 0, cy = 0, n = 0;
        const Vertex* walk = nullptr;
        Vertex Offsets(std::int64_t j) const;
        Vertex PixelOf(std::int64_t j) const;
        std::int64_t Position(std::int64_t rx, std::int64_t ry) const;
    };
    struct ChordRow {
        std::int64_t hi, lo;  // doubled X of the row's walk points
        std::int64_t start, count;
    };
    // Ring indices [start, start + count) of the total, cyclically.
    struct ChordSelection {
        std::int64_t start = 0, count = 0, total = 0;
        std::int64_t Offset(std::int64_t j) const {
            const std::int64_t d = j - start;
            return d < 0 ? d + total : d;
        }
        // [a, a + len) is all selected when its first index lies len - 1 or
        // more before the selection's end, none when it lies in the
        // unselected stretch with room for len.
        bool All(std::int64_t a, std::int64_t len) const { return Offset(a) + len <= count; }
        bool None(std::int64_t a, std::int64_t len) const {
            return Offset(a) >= count && Offset(a) + len <= total;
        }
        // Ring edge j -> j + 1 is the polygon's when both ends are selected
        // and j is not the last selected (that edge is the chord line).
        bool EdgeIn(std::int64_t j) const { return Offset(j) + 2 <= count; }
    };

public:
    // One crossing of a row by a polygon edge: the ceiling of its exact x and
    // the edge's direction (+1 down, -1 up).
    struct RowCrossing {
        std::int64_t x;
        int winding;
    };
    // A row of a polygon's pixels: up to kTableRuns runs [lo, hi), x counted
    // from the polygon's left.
    struct TableRow {
        static constexpr std::size_t kTableRuns = 4;
        std::int32_t n;
        std::int32_t lo[kTableRuns], hi[kTableRuns];
        bool Join(std::int32_t first, std::int32_t end);
    };
    // A polygon's rows from row top on, x counted from left.
    struct RowTable {
        TableRow* rows;
        std::int64_t left, top;
    };

private:
    struct SourceRun {
        std::int32_t first;
        std::int32_t last;  // exclusive
    };

    struct GatheredSpan {
        std::int32_t left;
        std::int32_t right;  // exclusive
        Pixel pixel;
        std::uint32_t previous;  // the row's span gathered before this one, plus one; 0 for none
        std::uint32_t count;     // the row's spans up to this one
    };
    struct GatheredBand {  // one span over the rows [top, bottom)
        std::int32_t top;
        std::int32_t bottom;
        std::int32_t left;
        std::int32_t right;
        Pixel pixel;
        std::uint32_t after;  // the number of row spans gathered before it
        bool clipped;         // still to be cut to each row's clip, which stays as it is while gathered
        // A large disc's rows: their spans, already cut to the clip, from
        // shapeRows_[rows] on, two ends a row; -1 for the same span on every row.
        std::int64_t rows = -1;
    };
    struct Covered {  // pixels of a row that later spans have taken
        std::int32_t left;
        std::int32_t right;
    };
    struct Piece {  // pixels of a row and their final colour
        std::int32_t left;
        std::int32_t right;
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
    void GatherBand(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t right, Pixel pixel,
                    bool clipped);
    void PaintGatheredBeforeClipChange();
    void PaintGathered();
    void DropGathered();
    std::int64_t ActivateBands(std::int64_t y);
    void ResolveRow(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands = true);
    bool ResolveLayeredRow(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands);
    void ResolveRowByCover(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands);
    bool ResolveNestedRow(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands);
    bool ResolveSpansOverNested(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands);
    bool EarlierShape(std::int64_t y, std::uint32_t& k, std::size_t& band, bool cutBands, Piece& shape) const;
    Piece BandRow(const GatheredBand& b, std::int64_t y, bool cutBands) const;
    bool OrderRow(std::int64_t y, std::uint32_t last, bool ground);
    std::pair<std::int32_t, std::int32_t> BandCut(std::size_t row) const;
    void CutBandPieces(std::int64_t y, const Pixel* ground);
    static constexpr std::size_t kMostSpansOverBands = 16;
    void LaySpansOver(const Piece* s, std::size_t n);
    // Whole rows of one colour waiting to be filled as one block.
    struct RowBlock {
        std::int64_t start = 0;
        std::int64_t rows = 0;
        Pixel pixel = 0;
    };
    void ReservePieces();
    void AddBlockRow(RowBlock& block, std::int64_t y, Pixel pixel);
    void PaintRowOfSpans(std::int64_t y, std::uint32_t last, RowBlock& block, bool ground);
    void FillBlock(RowBlock& block);
    void PaintRowInOrder(std::int64_t y, RowBlock& block, bool ground);
    void PaintResolvedRow(std::int64_t y, RowBlock& block);
    void PaintCutBandRow(std::int64_t y, RowBlock& block, const Pixel* ground);
    bool SpansOverBandPieces(std::int64_t y, std::uint32_t last, const Pixel* ground, RowBlock& block);
    void TakeUncovered(std::int32_t left, std::int32_t right, Pixel pixel);
    void AddPiece(std::int32_t left, std::int32_t right, Pixel pixel);
    void FinishClip();
    // The elliptic clip's rows: walked from the outline, or the last ones
    // set again.
    void WalkEllipseClip(int left, int top, int right, int bottom);
    void RestoreEllipseClip();
    void FillSpan(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel);
    // A disc of many rows is gathered as one band.
    void FillEllipseBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Pixel pixel,
                        bool disc = false);
    void GatherEllipse(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h,
                       const std::vector<std::int32_t>& rows, Pixel pixel);
    const std::vector<std::int32_t>& EllipseRows(std::int64_t w, std::int64_t h);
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
    void PlotLinePixel(Pixel* row, std::int64_t y, std::int64_t x, Pixel pixel);
    void LineSteep(LineWalk walk, Pixel pixel);
    void LineRuns(LineWalk walk, Pixel pixel);
    void LineColumn(LineWalk walk, Pixel pixel);
    void Polygon(const Vertex* points, std::size_t count, Pixel pixel);
    bool SmallPolygon(const Vertex* points, std::size_t count, Pixel pixel);
    bool ConvexPolygon(const Vertex* points, std::size_t count, Pixel pixel);
    struct RowRuns;
    void InteriorRows(const Vertex* points, std::size_t count, std::int64_t left, std::int64_t top, RowRuns* run);
    bool TabledPolygon(const Vertex* points, std::size_t count, Pixel pixel);
    void PolygonInterior(const Vertex* points, std::size_t count, Pixel pixel);
    bool CollectEdges(const Vertex* points, std::size_t count, std::int64_t rowStart, std::int64_t rowEnd);
    bool SweepEdges(std::int64_t rowEnd, Pixel pixel, const RowTable* table = nullptr);
    bool FillWindingRow(std::int64_t y, const Edge* active, std::size_t live, std::int64_t* crossings,
                        Pixel pixel, const RowTable* table);
    void WalkChordRing(std::int64_t cx, std::int64_t cy, std::int64_t radius);
    bool ChordRowAtOnce(std::int64_t y, std::int64_t k, const ChordSelection& sel, Pixel pixel);
    void ChordRowSpans(std::int64_t y, std::int64_t k, const ChordSelection& sel, const RowCrossing* line,
                       Pixel pixel);
    bool ClipEmpty() const { return clipTop_ >= clipBottom_; }
    struct StretchColumns;  // canvas_image.cpp
    StretchColumns PlanStretchColumns(std::int64_t x0, std::int64_t x1, int width, int imageWidth, std::size_t phase);
    void StretchRow(const Pixel* a, const Pixel* b, const StretchColumns& plan, Pixel* out, std::ptrdiff_t stride,
                    std::size_t rows);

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
    bool clipRowsAlike_ = false;  // every clip row allows the same pixels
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
    // The rows of the last few ellipse walks, by box size (a face built
    // again walks the same circles): WalkEllipseRows' (Y, X) pairs.
    struct EllipseWalk {
        std::int64_t w = 0, h = 0;
        std::vector<std::int32_t> rows;
    };
    static constexpr std::size_t kEllipseWalks = 8;
    EllipseWalk ellipseWalks_[kEllipseWalks];
    std::size_t nextEllipseWalk_ = 0;  // the one replaced next

    // Scratch kept between calls so drawing does not allocate.
    std::vector<Vertex> vertices_;
    std::vector<Vertex> walk_;
    std::vector<Edge> edges_;
    std::vector<Edge> sortedEdges_;
    std::vector<std::uint32_t> rowCounts_;
    std::vector<Edge> active_;
    struct RowRuns {  // ConvexPolygon's row: up to two runs [lo, hi) from the box's left
        std::int32_t lo, hi, lo2, hi2;
        std::int32_t pixelLo, pixelHi;  // the steep edges' pixels, while the interior is found
    };
    std::vector<RowRuns> rowRuns_;
    std::vector<TableRow> tableRows_;
    std::vector<ChordRow> chordRows_;
    ChordRing ring_;
    std::vector<std::int64_t> crossings_;
    std::vector<SourceRun> columns_;
    std::vector<Pixel> rowBuffer_;
    std::vector<Pixel> andBuffer_;
    std::vector<Pixel> windowBuffer_;
    std::vector<std::int32_t> gatherFrom_;
    std::vector<Pixel> gatherLanes_;
    bool gathering_ = false;
    std::vector<GatheredSpan> gathered_;  // every row's spans, in the order they came
    std::vector<std::uint32_t> rowLast_;  // per row: its last span's index plus one; 0 for none
    std::int64_t gatheredTop_ = 0;        // the rows [gatheredTop_, gatheredBottom_) hold spans
    std::int64_t gatheredBottom_ = 0;
    bool hasGround_ = false;  // a fill of the whole image lies under the gathered spans
    Pixel ground_ = 0;
    std::vector<GatheredBand> bands_;  // in the order they came
    std::vector<std::uint32_t> activeBands_;  // the bands over the row being painted, in their order
    bool clippedBands_ = false;               // some band is to be cut to the clip's rows
    bool clippedActive_ = false;              // some band over the row being painted is
    bool keepBandPieces_ = false;             // there are bands over it, and all or none of them are
    std::vector<Piece> bandPieces_;           // then their pieces before any cut, over the whole row
    bool shapedActive_ = false;               // some band over it is a disc's rows
    std::vector<std::int32_t> shapeRows_;     // the rows of the discs gathered as bands
    std::uint32_t maxRowSpans_ = 0;           // the most spans gathered on one row
    std::vector<Covered> covered_;  // ResolveRow's scratch: the pixels taken so far
    std::size_t coveredCount_ = 0;
    std::vector<Piece> pieces_;  // the last row resolved
    std::vector<Piece> rowSpans_;  // the row's latest spans, sorted, to lay over its other pieces
    std::vector<Piece> overlaid_;  // and the pieces with the spans laid over them
    std::size_t pieceCount_ = 0;
};

}  // namespace sorika
