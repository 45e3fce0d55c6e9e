// Gathered rows: from BeginRows to EndRows the primitives' spans are kept
// per row, and each row is then painted once, from left to right.
#include <algorithm>
#include <limits>

#include "render/canvas_detail.h"
#include "render/software_canvas.h"

namespace sorika {

using namespace canvas_detail;

namespace {

// Sorts a few pieces by their left ends, for lists that mostly come in order
// from the left or from the right: turned round when the first lies right
// of the last, then an insertion sort.
template <typename P>
void SortByLeft(P* p, std::size_t n) {
    if (n > 1 && p[n - 1].left < p[0].left) std::reverse(p, p + n);
    for (std::size_t i = 1; i < n; ++i) {
        const P v = p[i];
        std::size_t j = i;
        for (; j > 0 && p[j - 1].left > v.left; --j)
            p[j] = p[j - 1];
        p[j] = v;
    }
}

// A row's pieces from its bands' pieces cut to the row's clip [clipLeft,
// clipRight), from the left: the ground (when there is one) left of the
// cut, the pieces inside it, the ground right of it; the ground alone where
// the cut leaves nothing.  Each goes to add(left, right, pixel).
template <typename Pieces, typename Add>
void ForEachCutPiece(const Pieces& pieces, std::int32_t width, std::int32_t clipLeft, std::int32_t clipRight,
                     const Pixel* ground, Add&& add) {
    const std::int32_t cutLeft = std::clamp(clipLeft, 0, width);
    const std::int32_t cutRight = std::clamp(clipRight, 0, width);
    if (cutLeft >= cutRight) {
        if (ground != nullptr) add(0, width, *ground);
        return;
    }
    if (ground != nullptr && cutLeft > 0) add(0, cutLeft, *ground);
    for (const auto& q : pieces) {
        const std::int32_t left = std::max(q.left, cutLeft);
        const std::int32_t right = std::min(q.right, cutRight);
        if (left < right) add(left, right, q.pixel);
    }
    if (ground != nullptr && cutRight < width) add(cutRight, width, *ground);
}

// Painting a piece over pixels already written costs about as much as
// this many pixels of resolving a row does for each of its spans and bands.
constexpr std::int64_t kOverdrawPerPiece = 128;

}  // namespace

void SoftwareCanvas::BeginRows() {
    SyncSize();
    gathering_ = true;
}

void SoftwareCanvas::EndRows() {
    SyncSize();
    PaintGathered();
    gathering_ = false;
}

// Each row's spans are chained from its last one back to its first: the
// order ResolveRow takes them in.  A span of the colour of the row's last
// one that overlaps or touches it joins it when nothing has been gathered
// over that one since (a polygon's outline beside its interior, mostly).
void SoftwareCanvas::Gather(std::int64_t y, std::int64_t left, std::int64_t right, Pixel pixel) {
    std::uint32_t& last = rowLast_[static_cast<std::size_t>(y)];
    if (last != 0) {
        GatheredSpan& s = gathered_[last - 1];
        const bool nothingOver = bands_.empty() || bands_.back().after < last;
        if (s.pixel == pixel && left <= s.right && right >= s.left && nothingOver) {
            s.left = std::min(s.left, static_cast<std::int32_t>(left));
            s.right = std::max(s.right, static_cast<std::int32_t>(right));
            return;
        }
    }
    const std::uint32_t count = last == 0 ? 1 : gathered_[last - 1].count + 1;
    maxRowSpans_ = std::max(maxRowSpans_, count);
    gathered_.push_back({static_cast<std::int32_t>(left), static_cast<std::int32_t>(right), pixel, last, count});
    last = static_cast<std::uint32_t>(gathered_.size());
    gatheredTop_ = std::min(gatheredTop_, y);
    gatheredBottom_ = std::max(gatheredBottom_, y + 1);
}

// The same span on the rows [top, bottom), inside the image and the clip's
// rows; inside each row's clip too unless clipped.
void SoftwareCanvas::GatherBand(std::int64_t top, std::int64_t bottom, std::int64_t left, std::int64_t right,
                                Pixel pixel, bool clipped) {
    bands_.push_back({static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom),
                      static_cast<std::int32_t>(left), static_cast<std::int32_t>(right), pixel,
                      static_cast<std::uint32_t>(gathered_.size()), clipped, -1});
    clippedBands_ = clippedBands_ || clipped;
    gatheredTop_ = std::min(gatheredTop_, top);
    gatheredBottom_ = std::max(gatheredBottom_, bottom);
}

void SoftwareCanvas::DropGathered() {
    if (gatheredTop_ < gatheredBottom_)
        std::fill(rowLast_.begin() + gatheredTop_, rowLast_.begin() + gatheredBottom_, 0);
    gathered_.clear();
    bands_.clear();
    shapeRows_.clear();
    clippedBands_ = false;
    maxRowSpans_ = 0;
    gatheredTop_ = height_;
    gatheredBottom_ = 0;
}

// Bands cut to the clip's rows when painted need the clip they were
// gathered under: what is gathered is painted before the clip changes.
void SoftwareCanvas::PaintGatheredBeforeClipChange() {
    if (clippedBands_) PaintGathered();
}

// Each row painted once, top to bottom, from its pieces (ResolveRow).  A
// row with no spans of its own under the same bands as the row above has
// that row's pieces again.  Under bands all cut to the clip, or none, the
// bands' pieces are resolved once where the bands change, and each row
// takes them, cut to its clip, with its own spans laid over them where it
// can.  Rows of one colour are painted together as blocks.
void SoftwareCanvas::PaintGathered() {
    const bool ground = hasGround_;
    hasGround_ = false;
    if (gathered_.empty() && bands_.empty() && !ground) return;
    const std::int64_t top = ground ? 0 : gatheredTop_;
    const std::int64_t bottom = ground ? height_ : gatheredBottom_;
    ReservePieces();
    RowBlock block;
    const Pixel* groundPixel = ground ? &ground_ : nullptr;
    activeBands_.clear();
    std::int64_t bandsChange = top;  // the next row where a band starts or ends
    bool reusable = false;           // pieces_ holds the row above's, which had no spans of its own
    for (std::int64_t y = top; y < bottom; ++y) {
        if (y == bandsChange) {
            bandsChange = ActivateBands(y);
            reusable = false;
            if (keepBandPieces_) {
                ResolveRow(y, 0, groundPixel, false);
                bandPieces_.assign(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(pieceCount_));
            }
        }
        const std::uint32_t last = rowLast_[static_cast<std::size_t>(y)];
        if (last != 0) {
            PaintRowOfSpans(y, last, block, ground);
            reusable = false;
        } else if (keepBandPieces_ && clippedActive_) {
            PaintCutBandRow(y, block, groundPixel);
            reusable = false;
        } else {
            if (keepBandPieces_ && !reusable) {
                pieceCount_ = bandPieces_.size();  // uncut: the row's pieces as they are
                std::copy(bandPieces_.begin(), bandPieces_.end(), pieces_.begin());
            } else if (!reusable) {
                ResolveRow(y, 0, groundPixel);
            }
            reusable = !clippedActive_ && !shapedActive_;
            PaintResolvedRow(y, block);
        }
    }
    FillBlock(block);
    DropGathered();
}

// A row with spans of its own: laid over cut bands' pieces or resolved
// when its spans nest or lie side by side over nested shapes (cheap to
// find), else painted in order when that writes little more, else laid
// over uncut bands' pieces, else resolved whatever its shapes.
void SoftwareCanvas::PaintRowOfSpans(std::int64_t y, std::uint32_t last, RowBlock& block, bool ground) {
    const Pixel* groundPixel = ground ? &ground_ : nullptr;
    if (keepBandPieces_ && clippedActive_ && SpansOverBandPieces(y, last, groundPixel, block)) return;
    if (ResolveLayeredRow(y, last, groundPixel, true)) {
        PaintResolvedRow(y, block);
    } else if (OrderRow(y, last, ground)) {
        PaintRowInOrder(y, block, ground);
    } else if (!keepBandPieces_ || !SpansOverBandPieces(y, last, groundPixel, block)) {
        ResolveRowByCover(y, last, groundPixel, true);
        PaintResolvedRow(y, block);
    }
}

// Room for the most pieces a row can have: at most two for each of its spans
// and bands, and the ground between them.
void SoftwareCanvas::ReservePieces() {
    const std::size_t most = maxRowSpans_ + bands_.size() + 1;
    if (covered_.size() < most) covered_.resize(most);
    if (pieces_.size() < 2 * most + 2) pieces_.resize(2 * most + 2);
    if (overlaid_.size() < pieces_.size()) overlaid_.resize(pieces_.size());
    if (rowSpans_.size() < kMostSpansOverBands) rowSpans_.resize(kMostSpansOverBands);
}

// Row y joins the pending block, which is filled first when the row is of
// another colour or does not follow it.
void SoftwareCanvas::AddBlockRow(RowBlock& block, std::int64_t y, Pixel pixel) {
    if (block.rows > 0 && (block.pixel != pixel || block.start + block.rows != y)) FillBlock(block);
    if (block.rows++ == 0) {
        block.start = y;
        block.pixel = pixel;
    }
}

void SoftwareCanvas::FillBlock(RowBlock& block) {
    if (block.rows == 0) return;
    if (RowsJoined()) {
        FillPixels(Row(block.start), static_cast<std::size_t>(block.rows * width_), block.pixel);
    } else {
        for (std::int64_t y = block.start; y < block.start + block.rows; ++y)
            FillPixels(Row(y), static_cast<std::size_t>(width_), block.pixel);
    }
    block.rows = 0;
}

// A row painted in order: little is painted over what lies under its pieces
// (its earliest piece when that covers the row, else the ground), so the row
// joins a block of that colour and the pieces go over it in their order.
void SoftwareCanvas::PaintRowInOrder(std::int64_t y, RowBlock& block, bool ground) {
    const Piece* p = pieces_.data();
    std::size_t n = pieceCount_;
    if (n > 0 && p[n - 1].left == 0 && p[n - 1].right == width_) {
        AddBlockRow(block, y, p[--n].pixel);
    } else if (ground) {
        AddBlockRow(block, y, ground_);
    }
    if (n == 0) return;
    FillBlock(block);
    Pixel* row = Row(y);
    for (std::size_t i = n; i-- > 0;)
        FillPixels(row + p[i].left, static_cast<std::size_t>(p[i].right - p[i].left), p[i].pixel);
}

// A resolved row: one piece across it joins the block of its colour, other
// pieces are written once, left to right.
void SoftwareCanvas::PaintResolvedRow(std::int64_t y, RowBlock& block) {
    const Piece* p = pieces_.data();
    if (pieceCount_ == 1 && p[0].left == 0 && p[0].right == width_) {
        AddBlockRow(block, y, p[0].pixel);
        return;
    }
    FillBlock(block);
    Pixel* row = Row(y);
    for (std::size_t i = 0; i < pieceCount_; ++i)
        FillPixels(row + p[i].left, static_cast<std::size_t>(p[i].right - p[i].left), p[i].pixel);
}

// The bands over row y, in their order, into activeBands_; returns the next
// row where that changes.
std::int64_t SoftwareCanvas::ActivateBands(std::int64_t y) {
    activeBands_.clear();
    clippedActive_ = false;
    shapedActive_ = false;
    bool allClipped = true;
    std::int64_t next = height_;
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        const GatheredBand& b = bands_[i];
        if (b.top > y) {
            next = std::min<std::int64_t>(next, b.top);
        } else if (b.bottom > y) {
            activeBands_.push_back(static_cast<std::uint32_t>(i));
            clippedActive_ = clippedActive_ || b.clipped;
            shapedActive_ = shapedActive_ || b.rows >= 0;
            allClipped = allClipped && b.clipped;
            next = std::min<std::int64_t>(next, b.bottom);
        }
    }
    // A disc's pieces change from row to row: each row is resolved.
    keepBandPieces_ = !activeBands_.empty() && !shapedActive_ && (allClipped || !clippedActive_);
    return next;
}

// Where the kept band pieces of row y are cut: the row's clip when the
// bands are cut to it, the whole row when none is.
std::pair<std::int32_t, std::int32_t> SoftwareCanvas::BandCut(std::size_t row) const {
    if (clippedActive_) return {clipLeft_[row], clipRight_[row]};
    return {0, static_cast<std::int32_t>(width_)};
}

// A row with no spans of its own under bands that are all cut to the clip,
// or none: the bands' pieces before the cut (bandPieces_, resolved once for
// these bands), cut to the row's clip, and the ground either side.  Cutting
// every band to the same clip first leaves the same pixels.
void SoftwareCanvas::CutBandPieces(std::int64_t y, const Pixel* ground) {
    const auto row = static_cast<std::size_t>(y);
    pieceCount_ = 0;
    auto add = [&](std::int32_t left, std::int32_t right, Pixel pixel) {
        Piece* before = pieceCount_ > 0 ? &pieces_[pieceCount_ - 1] : nullptr;
        if (before != nullptr && before->right == left && before->pixel == pixel) {
            before->right = right;
        } else {
            AddPiece(left, right, pixel);
        }
    };
    const auto [cutLeft, cutRight] = BandCut(row);
    ForEachCutPiece(bandPieces_, static_cast<std::int32_t>(width_), cutLeft, cutRight, ground, add);
}

// A row with a few spans of its own over bands that are all cut to the
// clip, or none (tick dots, a polygon's rows on a banded face): when every
// span came after those bands and no two of other colours overlap, each
// span keeps all its pixels (spans of one colour that overlap, a polygon's
// outline over its interior, make one) and the bands' cut pieces
// (CutBandPieces) keep the rest, so the spans, sorted, are laid over those
// pieces in one pass from left to right.  Spans that cover few pixels for
// their number (tick dots) are cheaper painted in their order over the
// bands' row (PaintCutBandRow).  The row is painted; false when it is not
// of that kind.
bool SoftwareCanvas::SpansOverBandPieces(std::int64_t y, std::uint32_t last, const Pixel* ground,
                                         RowBlock& block) {
    const std::size_t n = gathered_[last - 1].count;
    if (n > kMostSpansOverBands) return false;
    const std::uint32_t after = bands_[activeBands_.back()].after;  // the latest band's
    Piece* s = rowSpans_.data();
    std::size_t i = n;
    std::int64_t painted = 0;
    for (std::uint32_t k = last; k != 0;) {
        if (k <= after) return false;  // gathered before a band over it
        const GatheredSpan& g = gathered_[k - 1];
        // Overlapping the one after it in another colour: not of this kind.
        if (i < n && g.pixel != s[i].pixel && g.left < s[i].right && s[i].left < g.right) return false;
        s[--i] = {g.left, g.right, g.pixel};
        painted += g.right - g.left;
        k = g.previous;
    }
    if (painted <= kOverdrawPerPiece * static_cast<std::int64_t>(n)) {
        PaintCutBandRow(y, block, ground);
        FillBlock(block);
        Pixel* row = Row(y);
        for (std::size_t j = 0; j < n; ++j)
            FillPixels(row + s[j].left, static_cast<std::size_t>(s[j].right - s[j].left), s[j].pixel);
        return true;
    }
    // From the first gathered to the last: usually already from the left,
    // or from the right.
    SortByLeft(s, n);
    std::size_t joined = 0;
    for (std::size_t j = 1; j < n; ++j) {
        Piece& before = s[joined];
        if (before.right <= s[j].left) {
            s[++joined] = s[j];
        } else if (before.pixel == s[j].pixel) {
            before.right = std::max(before.right, s[j].right);
        } else {
            return false;
        }
    }
    CutBandPieces(y, ground);
    LaySpansOver(s, joined + 1);
    PaintResolvedRow(y, block);
    return true;
}

// The sorted, disjoint spans s laid over pieces_ (sorted and disjoint too):
// the spans whole, the pieces where no span is.
void SoftwareCanvas::LaySpansOver(const Piece* s, std::size_t n) {
    Piece* out = overlaid_.data();
    std::size_t count = 0;
    auto add = [&](std::int32_t left, std::int32_t right, Pixel pixel) {
        if (count > 0 && out[count - 1].right == left && out[count - 1].pixel == pixel) {
            out[count - 1].right = right;
        } else {
            out[count++] = {left, right, pixel};
        }
    };
    std::size_t j = 0;
    std::int32_t laid = std::numeric_limits<std::int32_t>::min();  // the right end of the spans laid so far
    for (std::size_t i = 0; i < pieceCount_; ++i) {
        const Piece q = pieces_[i];
        for (std::int32_t from = std::max(q.left, laid); from < q.right; from = std::max(from, laid)) {
            if (j == n || s[j].left >= q.right) {
                add(from, q.right, q.pixel);
                break;
            }
            if (s[j].left > from) add(from, s[j].left, q.pixel);
            add(s[j].left, s[j].right, s[j].pixel);
            laid = s[j++].right;
        }
    }
    for (; j < n; ++j)
        add(s[j].left, s[j].right, s[j].pixel);
    pieces_.swap(overlaid_);
    pieceCount_ = count;
}

// A row with no spans of its own under bands that are all cut to the clip,
// or none, painted straight from bandPieces_: CutBandPieces' pieces, without
// keeping them.  Pieces of one colour that touch are written as one, and a
// row of one colour joins the block of its colour.
void SoftwareCanvas::PaintCutBandRow(std::int64_t y, RowBlock& block, const Pixel* ground) {
    const auto row = static_cast<std::size_t>(y);
    const std::int32_t w = static_cast<std::int32_t>(width_);
    Pixel* pixels = nullptr;  // the row, once something of it is written
    Piece run{0, 0, 0};       // the piece not yet written
    auto add = [&](std::int32_t left, std::int32_t right, Pixel pixel) {
        if (run.right == left && run.pixel == pixel && run.left < run.right) {
            run.right = right;
            return;
        }
        if (run.left < run.right) {
            if (pixels == nullptr) {
                FillBlock(block);
                pixels = Row(y);
            }
            FillPixels(pixels + run.left, static_cast<std::size_t>(run.right - run.left), run.pixel);
        }
        run = {left, right, pixel};
    };
    const auto [cutLeft, cutRight] = BandCut(row);
    ForEachCutPiece(bandPieces_, w, cutLeft, cutRight, ground, add);
    if (pixels == nullptr && run.left == 0 && run.right == w) {
        AddBlockRow(block, y, run.pixel);
        return;
    }
    add(0, 0, 0);  // writes the last piece
}

// When painting the row's spans and bands in their order writes few more
// pixels than resolving it would, for their number, they are cheaper
// painted so: they go into pieces_ from the last to the first (bands cut to
// the row's clip), down to the last one that covers the whole row, and true
// is returned.  Otherwise false, as soon as that is plain.  Resolving
// writes the pixels the pieces cover, the whole row over a ground, so the
// order writes more by what it paints beyond that: beyond the whole row
// once a piece covers it, beyond nothing over a ground, and at most beyond
// the widest piece otherwise.
bool SoftwareCanvas::OrderRow(std::int64_t y, std::uint32_t last, bool ground) {
    pieceCount_ = 0;
    const std::size_t count = gathered_[last - 1].count + activeBands_.size();
    const std::int64_t budget = kOverdrawPerPiece * static_cast<std::int64_t>(count);
    std::int64_t painted = 0, widest = 0;
    std::size_t band = activeBands_.size();
    for (std::uint32_t k = last;;) {
        std::int32_t left = 0, right = 0;
        Pixel pixel = 0;
        if (band > 0 && bands_[activeBands_[band - 1]].after >= k) {
            const Piece q = BandRow(bands_[activeBands_[--band]], y, true);
            left = q.left;
            right = q.right;
            pixel = q.pixel;
            if (left >= right) continue;
        } else if (k != 0) {
            const GatheredSpan& s = gathered_[k - 1];
            left = s.left;
            right = s.right;
            pixel = s.pixel;
            k = s.previous;
        } else {
            return painted - (ground ? 0 : widest) <= budget;
        }
        painted += right - left;
        widest = std::max<std::int64_t>(widest, right - left);
        AddPiece(left, right, pixel);
        if (left <= 0 && right >= width_) return painted - width_ <= budget;
        if (painted - width_ > budget) return false;
    }
}

// The pieces of one row into pieces_, sorted from left to right.  The row's
// spans and bands are taken from the last to the first, each taking the
// pixels no later one has taken, and the ground what is left: the colours
// they painted in their order leave, each pixel in one piece.  The pieces
// are written from left to right because stores that go back along a row
// cost several times more once it is out of the nearest caches.  Bands
// still to be cut to the clip are left whole when cutBands is false.
void SoftwareCanvas::ResolveRow(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands) {
    if (!ResolveLayeredRow(y, last, ground, cutBands)) ResolveRowByCover(y, last, ground, cutBands);
}

// ResolveRow's pieces for rows whose shapes nest, with side-by-side spans
// over them or not; false for other rows.
bool SoftwareCanvas::ResolveLayeredRow(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands) {
    return ResolveNestedRow(y, last, ground, cutBands) || ResolveSpansOverNested(y, last, ground, cutBands);
}

// ResolveRow's pieces for any row, from the pixels each shape leaves to the
// ones before it.
void SoftwareCanvas::ResolveRowByCover(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands) {
    coveredCount_ = 0;
    pieceCount_ = 0;
    std::size_t band = activeBands_.size();
    std::uint32_t k = last;
    for (Piece q; EarlierShape(y, k, band, cutBands, q);) {
        if (q.left >= q.right) continue;
        TakeUncovered(q.left, q.right, q.pixel);
        if (coveredCount_ == 1 && covered_[0].left <= 0 && covered_[0].right >= width_) break;
    }
    if (ground != nullptr) {
        std::int32_t x = 0;
        for (std::size_t i = 0; i < coveredCount_; ++i) {
            const Covered c = covered_[i];
            if (c.left > x) AddPiece(x, c.left, *ground);
            x = c.right;
        }
        if (x < width_) AddPiece(x, width_, *ground);
    }
    // A few pieces, taken from the right to the left for shapes side by side
    // and from the middle outward for nested ones.
    SortByLeft(pieces_.data(), pieceCount_);
}

// The row's latest span (from k back) or band (from band back) not taken
// yet, the band cut to the row's clip when cutBands: into shape, empty
// when the cut leaves nothing; false when all are taken.
bool SoftwareCanvas::EarlierShape(std::int64_t y, std::uint32_t& k, std::size_t& band, bool cutBands,
                                  Piece& shape) const {
    if (band > 0 && bands_[activeBands_[band - 1]].after >= k) {
        shape = BandRow(bands_[activeBands_[--band]], y, cutBands);
        return true;
    }
    if (k == 0) return false;
    const GatheredSpan& s = gathered_[k - 1];
    shape = {s.left, s.right, s.pixel};
    k = s.previous;
    return true;
}

// Band b's span on row y: a disc's row, or its one span, cut to the
// row's clip when it is still to be and cutBands.
SoftwareCanvas::Piece SoftwareCanvas::BandRow(const GatheredBand& b, std::int64_t y, bool cutBands) const {
    if (b.rows >= 0) {
        const std::int32_t* ends = shapeRows_.data() + b.rows + 2 * (y - b.top);
        return {ends[0], ends[1], b.pixel};
    }
    const auto row = static_cast<std::size_t>(y);
    const bool cut = b.clipped && cutBands;
    return {cut ? std::max(b.left, clipLeft_[row]) : b.left, cut ? std::min(b.right, clipRight_[row]) : b.right,
            b.pixel};
}

// ResolveRow's pieces when each of the row's spans and bands holds all the
// later ones (discs on discs, on a ground band): the later ones have then
// taken just the last one taken, so each leaves a piece either side of it,
// the left ones found leftward and the right ones rightward from the
// middle of pieces_, with no intervals kept and nothing to sort.  False as
// soon as one does not hold the one after it.
bool SoftwareCanvas::ResolveNestedRow(std::int64_t y, std::uint32_t last, const Pixel* ground, bool cutBands) {
    std::size_t band = activeBands_.size();
    std::uint32_t k = last;
    Piece q{};
    bool found = false;
    while (!found && EarlierShape(y, k, band, cutBands, q))
        found = q.left < q.right;
    if (!found && ground == nullptr) return false;
    if (!found) q = {0, static_cast<std::int32_t>(width_), *ground};  // nothing but the ground
    Piece* p = pieces_.data();
    // Room for a left piece of each span and band before the one taken, and
    // the ground's: when each leaves one, the pieces end at the start.
    std::size_t first = (last != 0 ? gathered_[last - 1].count : 0) + activeBands_.size();
    std::size_t end = first + 1;
    std::int32_t left = q.left, right = q.right;
    p[first] = q;
    while ((left > 0 || right < width_) && EarlierShape(y, k, band, cutBands, q)) {
        if (q.left >= q.right) continue;
        if (q.left > left || q.right < right) return false;
        if (q.left < left) p[--first] = {q.left, left, q.pixel};
        if (q.right > right) p[end++] = {right, q.right, q.pixel};
        left = q.left;
        right = q.right;
    }
    if (ground != nullptr && left > 0) p[--first] = {0, left, *ground};
    if (ground != nullptr && right < width_) p[end++] = {right, static_cast<std::int32_t>(width_), *ground};
    if (first > 0) std::copy(p + first, p + end, p);
    pieceCount_ = end - first;
    return true;
}

// ResolveRow's pieces when the row's latest spans (tick dots, the two
// halves of a disc) lie side by side after every band over it, and the
// spans and bands before them nest (ResolveNestedRow): the latest ones
// keep all their pixels, so, sorted, they are laid over the nested ones'
// pieces.  False when the row is not of that kind.
bool SoftwareCanvas::ResolveSpansOverNested(std::int64_t y, std::uint32_t last, const Pixel* ground,
                                            bool cutBands) {
    const std::uint32_t after = activeBands_.empty() ? 0 : bands_[activeBands_.back()].after;
    Piece* s = rowSpans_.data();
    std::size_t n = 0;
    std::uint32_t k = last;
    for (; k > after && n < kMostSpansOverBands; k = gathered_[k - 1].previous) {
        const GatheredSpan& g = gathered_[k - 1];
        auto overlaps = [&](const Piece& q) { return q.left < g.right && g.left < q.right; };
        if (std::any_of(s, s + n, overlaps)) break;
        s[n++] = {g.left, g.right, g.pixel};
    }
    if (n == 0 || !ResolveNestedRow(y, k, ground, cutBands)) return false;
    SortByLeft(s, n);
    LaySpansOver(s, n);
    return true;
}

// The part of [left, right) no later span has taken becomes pieces of this
// colour, and the whole of it is taken.  The taken pixels are kept as
// sorted, disjoint, non-touching intervals.
void SoftwareCanvas::TakeUncovered(std::int32_t left, std::int32_t right, Pixel pixel) {
    std::size_t n = coveredCount_;
    Covered* c = covered_.data();
    std::size_t i = 0;
    while (i < n && c[i].right < left)
        ++i;
    // Intervals i .. j - 1 overlap or touch the span; the gaps between them are its own.
    std::size_t j = i;
    std::int32_t x = left;
    for (; j < n && c[j].left <= right; ++j) {
        if (c[j].left > x) AddPiece(x, c[j].left, pixel);
        x = std::max(x, c[j].right);
    }
    if (x < right) AddPiece(x, right, pixel);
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
    coveredCount_ = n;
}

void SoftwareCanvas::AddPiece(std::int32_t left, std::int32_t right, Pixel pixel) {
    pieces_[pieceCount_++] = {left, right, pixel};
}

}  // namespace sorika
