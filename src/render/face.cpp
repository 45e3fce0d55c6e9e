#include "render/face.h"

#include <algorithm>

#include "render/patterns.h"
#include "render/software_canvas.h"

namespace sorika {

int TickCount(TickStyle tickStyle) {
    switch (tickStyle) {
        case TickStyle::Type1: return 12;  // every hour
        case TickStyle::Type2: return 4;   // 12, 3, 6 and 9 o'clock
        default: return 0;
    }
}

TickCentres ComputeTickCentres(TickStyle tickStyle, const DialGeometry& g) {
    TickCentres t;
    t.count = TickCount(tickStyle);
    if (t.count == 0) return t;
    const int step = 720 / t.count;  // in half degrees: evenly round the dial
    const auto d = static_cast<std::int32_t>(TickDistance(g.r));
    for (int i = 0; i < t.count; ++i)
        t.points[i] = PolarPoint(g.cx, g.cy, d, step * i);
    return t;
}

Rect FrameClipBox(const DialGeometry& g) {
    const auto r = static_cast<std::int32_t>(g.r);
    return {g.cx - r + 1, g.cy - r + 1, g.cx + r + 1, g.cy + r + 1};
}

void DrawTicks(Canvas& canvas, TickStyle tickStyle, const DesignRecord& design, const DialGeometry& g) {
    const TickCentres t = ComputeTickCentres(tickStyle, g);
    const auto s = static_cast<int>(TickDotRadius(g.r));
    for (int i = 0; i < t.count; ++i) {
        canvas.FillCircle(t.points[i].x, t.points[i].y, s, design.tickColour);
    }
}

namespace {

void ClipInsideFrame(Canvas& canvas, const DialGeometry& g) {
    const Rect b = FrameClipBox(g);
    canvas.SetClipEllipse(b.left, b.top, b.right, b.bottom);
}

}  // namespace

void BuildFace(Canvas& canvas, const DesignRecord& design, const DialGeometry& g, const Image* picture) {
    const Rect& c = g.client;
    // Replaces the clip the previous build left behind.
    canvas.SetClipRectangle(c.left, c.top, c.right, c.bottom);
    if (design.frameColourOn != 0) {
        canvas.FillRectangle(c.left, c.top, c.right, c.bottom, design.frameColour);
        ClipInsideFrame(canvas, g);
    }
    DrawPattern(canvas, design.pattern, design, g, picture);
    DrawTicks(canvas, design.tickStyle, design, g);
}

bool OnlyTickColourDiffers(const FaceInputs& before, const FaceInputs& after) {
    FaceInputs recoloured = before;
    recoloured.tickColour = after.tickColour;
    return recoloured == after;
}

void RepaintTicks(Canvas& canvas, const DesignRecord& design, const DialGeometry& g) {
    const Rect& c = g.client;
    canvas.SetClipRectangle(c.left, c.top, c.right, c.bottom);
    if (design.frameColourOn != 0) ClipInsideFrame(canvas, g);
    DrawTicks(canvas, design.tickStyle, design, g);
}

void ComposeClock(Canvas& canvas, const Image* face, const DialGeometry& g, const DesignRecord& design,
                  int hour, int minute) {
    if (face != nullptr)
        canvas.CopyImage(std::min(g.client.right, face->width), std::min(g.client.bottom, face->height),
                         *face);
    DrawHands(canvas, g, design, hour, minute);
}

// Faces of up to this many pixels (2 MiB) stay in the processor's nearer
// caches while they are built, so shapes painted over each other cost
// little and gathering the spans would cost more than it saves.
constexpr std::int64_t kGatherRowsAbovePixels = std::int64_t{1} << 19;

// Up to this many pixels (8 MiB: 1920 x 1080 and less) a face stays in the
// shared cache while it is built, and faces whose shapes cover little of
// one another are painted faster as they come than gathered.
constexpr std::int64_t kGatherOverlapsAbovePixels = std::int64_t{1} << 21;

namespace {

// The faces whose shapes cover little of one another (measured, with the
// frame colour off): the picture, a single colour, bands across the whole
// width, and a ground under a polygon that covers a small part of it.
bool OverlapsLittle(const DesignRecord& design) {
    switch (design.pattern) {
        case Pattern::Bitmap: return true;  // the stretch paints what lies under it first
        case Pattern::MonoColor:
        case Pattern::Amsterdam:
        case Pattern::Pentagon: return design.frameColourOn == 0;
        default: return false;
    }
}

}  // namespace

void BuildFaceImage(SoftwareCanvas& canvas, const DesignRecord& design, const DialGeometry& g,
                    const Image* picture) {
    const std::int64_t pixels = std::int64_t{g.client.right} * g.client.bottom;
    if (pixels <= kGatherRowsAbovePixels || (pixels <= kGatherOverlapsAbovePixels && OverlapsLittle(design))) {
        BuildFace(canvas, design, g, picture);
        return;
    }
    canvas.BeginRows();
    BuildFace(canvas, design, g, picture);
    canvas.EndRows();
}

FaceInputs FaceInputsOf(const DesignRecord& design, const DialGeometry& g, const Image* picture,
                        std::uint64_t pictureGeneration) {
    // Only what reaches the face's pixels: a change of a colour the face does
    // not show (a pattern colour its background leaves out, the tick colour
    // without ticks, the frame colour while it is off) keeps the face.
    FaceInputs in;
    for (int i = 0; i < PatternColourCount(design.pattern); ++i)
        in.colour[i] = design.colour[i];
    in.tickStyle = design.tickStyle;
    if (TickCount(design.tickStyle) > 0) in.tickColour = design.tickColour;
    in.frameColourOn = design.frameColourOn != 0 ? 1 : 0;
    if (in.frameColourOn != 0) in.frameColour = design.frameColour;
    in.pattern = design.pattern;
    in.geometry = g;
    if (design.pattern == Pattern::Bitmap) {
        in.picture = picture;
        in.pictureGeneration = pictureGeneration;
    }
    return in;
}

}  // namespace sorika
