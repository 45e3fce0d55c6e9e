// A canvas that draws nothing and writes every operation, one a line, in the
// GDI oracle's operation language (rect, circle, ellipse, chord, poly, line,
// cliprect, clipellipse, stretch, copy).  Whatever is drawn on it can be
// drawn again by real GDI, or by the software canvas through the same
// language, and compared pixel for pixel.
#pragma once

#include <string>

#include "instruments/pictures.h"
#include "render/canvas.h"

namespace sorika {

class OpsRecorder final : public Canvas {
public:
    // With writeSources, StretchImage and CopyImage write their source image
    // first: "testimage W H" when it is the oracle's generated test image,
    // else "image W H" and its rows.  Without, only "stretch" and "copy" are
    // written and the caller provides the source (a timed block may not hold
    // an "image").
    explicit OpsRecorder(bool writeSources = true) : writeSources_(writeSources) {}

    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }
    void Append(const std::string& line) {
        text_ += line;
        text_ += '\n';
    }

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

private:
    void WriteSource(const Image& image);

    bool writeSources_;
    std::string text_;
};

}  // namespace sorika
