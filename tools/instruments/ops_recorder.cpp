/*
 * Turns drawing calls into lines of text instead of pixels. The overrides format their arguments
 * through Ints and Colour and hand the finished line to Append, which adds it to text_ in call
 * order. Clip changes go into that same stream, so their place among the drawing lines matters.
 * StretchImage and CopyImage may first send the source picture through WriteSource.
 */
#include "instruments/ops_recorder.h"

#include <cstdio>

#include "instruments/pictures.h"

namespace sorika {

namespace {

std::string Colour(COLORREF c) {
    char buf[16];
    // COLORREF keeps red in the low byte, so RGB(255, 0, 0) is written 0x0000FF; the mask drops
    // the high byte.
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

std::string Ints(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        // The space goes before each number, so an operation name joins on directly: "rect" +
        // Ints({1, -2}) gives "rect 1 -2".
        s += ' ';
        s += std::to_string(v);
    }
    return s;
}

}  // namespace

void OpsRecorder::FillRectangle(int left, int top, int right, int bottom, COLORREF colour) {
    Append("rect" + Ints({left, top, right, bottom}) + ' ' + Colour(colour));
}

void OpsRecorder::FillCircle(int x, int y, int radius, COLORREF colour) {
    Append("circle" + Ints({x, y, radius}) + ' ' + Colour(colour));
}

void OpsRecorder::FillEllipse(int left, int top, int right, int bottom, COLORREF colour) {
    Append("ellipse" + Ints({left, top, right, bottom}) + ' ' + Colour(colour));
}

void OpsRecorder::FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2, COLORREF colour) {
    Append("chord" + Ints({x, y, radius, x1, y1, x2, y2}) + ' ' + Colour(colour));
}

void OpsRecorder::FillPolygon(const Point* points, int count, COLORREF colour) {
    // A negative count is written as 0, matching the loop below, which then adds no points.
    std::string line = "poly " + Colour(colour) + ' ' + std::to_string(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i)
        line += Ints({points[i].x, points[i].y});
    Append(line);
}

void OpsRecorder::DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) {
    Append("line" + Ints({x1, y1, x2, y2}) + ' ' + Colour(colour));
}

void OpsRecorder::WriteSource(const Image& image) {
    if (IsTestImage(image)) {
        Append("testimage" + Ints({image.width, image.height}));
        return;
    }
    Append("image" + Ints({image.width, image.height}));
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        const Pixel* p = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            if (x) row += ' ';
            row += Colour(ToColorRef(p[x]));
        }
        Append(row);
    }
}

void OpsRecorder::StretchImage(int width, int height, const Image& image, int imageWidth, int imageHeight) {
    if (writeSources_) WriteSource(image);
    // "stretch" carries only the destination size, so it serves only when the whole image is the
    // source; taking 40x40 of a 50x50 image gives "stretchto", with both origins at 0.
    if (imageWidth == image.width && imageHeight == image.height) {
        Append("stretch" + Ints({width, height}));
    } else {
        Append("stretchto" + Ints({0, 0, width, height, 0, 0, imageWidth, imageHeight}));
    }
}

void OpsRecorder::CopyImage(int width, int height, const Image& image) {
    if (writeSources_) WriteSource(image);
    Append("copy" + Ints({width, height}));
}

void OpsRecorder::SetClipRectangle(int left, int top, int right, int bottom) {
    Append("cliprect" + Ints({left, top, right, bottom}));
}

void OpsRecorder::SetClipEllipse(int left, int top, int right, int bottom) {
    Append("clipellipse" + Ints({left, top, right, bottom}));
}

}  // namespace sorika
