// Qt 6 backend: the clock window's own image put on its X window.
//
// The window keeps one image of itself (frame and client) and sends it to
// the X server on the toolkit's connection: no backing store of the
// toolkit's beside it and no buffer the rows are copied into.
// - A large image lives in a memory segment shared with a local server
//   (MIT-SHM), and a put is one small request the server reads the pixels
//   for from there.  Before the image is written again the server must have
//   read it: each shared put asks a round trip behind it, whose answer has
//   nearly always arrived by the next write, so the idle clock does not
//   wait for it.
// - A small image, or any image where the server cannot share memory (no
//   extension, a remote display, a refused segment), goes in put-image
//   requests the server takes whole, straight from the image's rows, with
//   no reply waited for.  Images smaller than the socket's send buffer fit
//   in it without blocking, so sharing would only add a round trip.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace sorika::qt {

class X11WindowImage {
public:
    // Null off X11.  The window's visual and depth are asked for here and
    // the answer is taken by Fits(), so the start goes on meanwhile.
    static std::unique_ptr<X11WindowImage> Open(QWidget* window);
    // Whether the window's visual shows 32-bit pixels of the RGB32 layout
    // as they lie in memory (24-bit true colour, 8 bits a channel, least
    // significant byte first); waits for the answer the first time.  The
    // object is of no use for a window that does not fit.
    bool Fits();
    ~X11WindowImage();
    X11WindowImage(const X11WindowImage&) = delete;
    X11WindowImage& operator=(const X11WindowImage&) = delete;

    // A new image for the window (device pixels, Format_RGB32, its pixels
    // not set), shared with the server when that pays and works.  Drop the
    // previous one first: its shared segment, if any, goes now.  The image
    // is valid until the next call or the end of this object.
    QImage NewImage(QSize size);
    // Sends `area` of the image (the whole window's) to the same place on
    // the window.
    void Put(const QImage& image, const QRect& area);
    // Returns once the server has read every put so far: call it before
    // the image is written again.
    void AwaitRead();

private:
    struct Segment;

    X11WindowImage(xcb_connection_t* connection, std::uint32_t window, unsigned attributesAsked,
                   unsigned geometryAsked);
    // A segment of `bytes` the server has attached, or null.
    std::unique_ptr<Segment> Share(std::size_t bytes);
    bool ServerShares();
    // Whether `image` lives in the shared segment.
    bool Shares(const QImage& image) const;
    void PutShared(const QImage& image, const QRect& area);
    void PutInRequests(const QImage& image, const QRect& area);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_ = 0;
    std::size_t sharedFrom_;  // the least image size in bytes worth sharing
    enum class Fit { Asked, Yes, No } fit_ = Fit::Asked;
    unsigned attributesAsked_;  // the questions Fits() takes the answers to
    unsigned geometryAsked_;
    enum class Sharing { Unknown, Yes, No } sharing_ = Sharing::Unknown;
    std::unique_ptr<Segment> segment_;
    bool readPending_ = false;       // a shared put not yet known read
    unsigned readSequence_ = 0;      // the round trip behind it
};

}  // namespace sorika::qt
