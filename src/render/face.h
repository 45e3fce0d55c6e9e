// The face image: everything on the dial that does not move.  The frame
// colour and the round clip (when the frame colour is on), the background
// pattern, then the tick dots.  The hands are drawn over a copy of it at
// every paint and never enter it.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "render/canvas.h"
#include "render/dial.h"
#include "render/image.h"

namespace sorika {

class SoftwareCanvas;

// Builds the whole face on the face image's canvas for this design and
// geometry.  picture is the loaded dial picture or null.  The image is never
// cleared first: what the pattern does not paint keeps its earlier pixels.
void BuildFace(Canvas& canvas, const DesignRecord& design, const DialGeometry& g, const Image* picture);

// The clock as every paint shows it: the face image copied 1:1 at (0, 0),
// never past the image should the geometry and the image disagree for a
// moment (face null: none yet), then the hour hand and the minute hand.
void ComposeClock(Canvas& canvas, const Image* face, const DialGeometry& g, const DesignRecord& design,
                  int hour, int minute);

// BuildFace on a software canvas.  A large face is written to memory once
// a pixel: the canvas gathers the spans of the whole face and paints them
// row by row.
void BuildFaceImage(SoftwareCanvas& canvas, const DesignRecord& design, const DialGeometry& g,
                    const Image* picture);

// Everything a face is built from.  A build paints each pixel it reaches
// from these alone, so building again over its own result changes nothing:
// a face whose inputs are unchanged (a step of the hands' thickness, shape
// or colour) keeps its image as it is.  pictureGeneration tells pictures
// held at one address apart; the picture counts for the picture pattern only,
// and a colour only where the face shows it.
struct FaceInputs {
    COLORREF colour[4] = {};
    COLORREF tickColour = 0;
    COLORREF frameColour = 0;
    std::uint8_t frameColourOn = 0;
    Pattern pattern{};
    TickStyle tickStyle{};
    DialGeometry geometry;
    const Image* picture = nullptr;
    std::uint64_t pictureGeneration = 0;
    friend bool operator==(const FaceInputs&, const FaceInputs&) = default;
};
FaceInputs FaceInputsOf(const DesignRecord& design, const DialGeometry& g, const Image* picture,
                        std::uint64_t pictureGeneration);

// The ticks are the last thing a build paints and cover every pixel of
// their dots, so a face that differs from the one built only in its tick
// colour is that face with its dots painted again: RepaintTicks does it,
// under the clip a build paints the ticks with.
bool OnlyTickColourDiffers(const FaceInputs& before, const FaceInputs& after);
void RepaintTicks(Canvas& canvas, const DesignRecord& design, const DialGeometry& g);

// The tick dots of one style in the design's tick colour; styles other than
// Type1 and Type2 draw none.
void DrawTicks(Canvas& canvas, TickStyle tickStyle, const DesignRecord& design, const DialGeometry& g);

// Dot centres lie 7r/8 from the dial centre; the dots' radius is r/20.
constexpr std::uint32_t TickDistance(std::uint32_t r) { return (r * 7u) >> 3; }
constexpr std::uint32_t TickDotRadius(std::uint32_t r) { return r / 20u; }

// The dot centres of a style, clockwise from 12 o'clock; count 0 for none.
struct TickCentres {
    Point points[12] = {};
    int count = 0;
};
TickCentres ComputeTickCentres(TickStyle tickStyle, const DialGeometry& g);
// How many dots a style draws: 12, 4, or none.
int TickCount(TickStyle tickStyle);

// The box of the round clip with the frame colour on: the dial's box
// (cx - r, cy - r, cx + r, cy + r) moved one pixel right and one down.
Rect FrameClipBox(const DialGeometry& g);

}  // namespace sorika
