/*
 * Turns each drawing call into text: a word for the operation, its coordinates in decimal and, for
 * a shape, its colour, passed on to Append in the order of the calls. With writeSources_ set, the
 * pixels an image operation reads go out through WriteSource before the operation itself.
 * MakeTestImage and IsTestImage share one pixel formula, which lets a generated picture be
 * recorded by its size alone instead of pixel by pixel.
 */
#include "render/ops_recorder.h"

#include <cstdio>

namespace sorika {

namespace {

// The mask keeps the text at six digits. Red sits in the low byte of a COLORREF, so pure red
// prints as 0x0000FF.
std::string Colour(COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

// Every number brings its own leading space, so callers append the result straight to a word and
// add a space only before a colour.
std::string Ints(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s += ' ';
        s += std::to_string(v);
    }
    return s;
}

}  // namespace

Image MakeTestImage(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < image.height; ++y) {
        Pixel* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            // Red grows with x and green with y, never quite reaching 255: a width of 4 gives reds
            // 0, 63, 127 and 191. A width or height of zero or less makes an empty image, so these
            // divisions are not reached.
            row[x] = (static_cast<Pixel>(x * 255 / width) << 16) |
                     (static_cast<Pixel>(y * 255 / height) << 8) |
                     static_cast<Pixel>((x ^ y) & 255);
        }
    }
    return image;
}

// Recomputes the formula of MakeTestImage for each pixel, so a change to one must be made in both.
// An empty image does not count as a test image.
bool IsTestImage(const Image& image) {
    if (image.empty()) return false;
    for (int y = 0; y < image.height; ++y) {
        const Pixel* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = (static_cast<Pixel>(x * 255 / image.width) << 16) |
                            (static_cast<Pixel>(y * 255 / image.height) << 8) |
                            static_cast<Pixel>((x ^ y) & 255);
            if ((row[x] & 0xFFFFFFu) != p) return false;
        }
    }
    return true;
}

void OpsRecorder::FillRectangle(int left, int top, int right, int bottom, COLORREF colour) {
    Append("rect" + Ints({left, top, right, bottom}) + ' ' + Colour(colour));
}

void OpsRecorder::FillCircle(int x, int y, int radius, COLORREF colour) {
    Append("circle" + Ints({x, y, radius}) + ' ' + Colour(colour));
}

void OpsRecorder::FillEllipse(int left, int top, int right, int bottom, COLORREF colour) {
    Append("ellipse" + Ints({left, top, right, bottom}) + ' ' + Colour(colour));
}

void OpsRecorder::FillChord(int x, int y, int radius, int x1, int y1, int x2, int y2,
                            COLORREF colour) {
    Append("chord" + Ints({x, y, radius, x1, y1, x2, y2}) + ' ' + Colour(colour));
}

void OpsRecorder::FillPolygon(const Point* points, int count, COLORREF colour) {
    // The colour and the point count come before the points, because the number of points varies.
    // A negative count is written as 0 and adds no points.
    std::string line = "poly " + Colour(colour) + ' ' + std::to_string(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i) line += Ints({points[i].x, points[i].y});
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
            // Converted back to COLORREF order so that image pixels read the same way as the
            // colours of shapes.
            row += Colour(ToColorRef(p[x]));
        }
        Append(row);
    }
}

void OpsRecorder::StretchImage(int width, int height, const Image& image, int imageWidth,
                               int imageHeight) {
    if (writeSources_) WriteSource(image);
    // The short form stands for the whole image. Otherwise both boxes are written, each from 0 0:
    // a 50 x 40 part stretched to 200 x 100 gives "stretchto 0 0 200 100 0 0 50 40".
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
