// Qt 6 backend: the clock window's own image put on its X window.
//
// The window keeps one image of itself (frame and client) and sends it to
// the X server on the toolkit's connection, in requests the server takes
// whole, straight from the image's rows: no backing store of the toolkit's
// beside it, no buffer the rows are copied into, and no reply waited for,
// so a paint is a write and the idle clock wakes only for its timer.
#pragma once

#include <cstdint>
#include <memory>

class QImage;
class QWidget;
struct xcb_connection_t;

namespace sorika::qt {

class X11WindowImage {
public:
    // Null off X11, and for a window whose visual does not show 32-bit
    // pixels of the RGB32 layout as they lie in memory (24-bit true colour,
    // 8 bits a channel, least significant byte first).
    static std::unique_ptr<X11WindowImage> Open(QWidget* window);
    ~X11WindowImage();
    X11WindowImage(const X11WindowImage&) = delete;
    X11WindowImage& operator=(const X11WindowImage&) = delete;

    // Sends rows [top, top + rows) of the image (the whole window's, in
    // device pixels, Format_RGB32) to the same rows of the window.
    void PutRows(const QImage& image, int top, int rows);

private:
    X11WindowImage(xcb_connection_t* connection, std::uint32_t window);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_ = 0;
};

}  // namespace sorika::qt
