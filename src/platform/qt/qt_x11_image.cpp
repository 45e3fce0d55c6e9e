#include "platform/qt/qt_x11_image.h"

#include "platform/qt/qt_x11_desktop.h"

#include <QImage>
#include <QWidget>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace sorika::qt {

namespace {

// Whether pixels of this window's visual and depth are 0x00RRGGBB words in
// the machine's byte order as the server reads them.
bool TakesRgb32(xcb_connection_t* c, xcb_visualid_t visual, std::uint8_t depth) {
    if (depth != 24) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool little = [] {
        const std::uint32_t one = 1;
        return *reinterpret_cast<const unsigned char*>(&one) == 1;
    }();
    if (setup->image_byte_order != (little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) return false;
    bool bits32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        if (f.data->depth == depth) bits32 = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!bits32) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            if (d.data->depth != depth) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual) continue;
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000u &&
                       v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<X11WindowImage> X11WindowImage::Open(QWidget* window) {
    xcb_connection_t* c = window != nullptr ? ToolkitConnection() : nullptr;
    if (c == nullptr) return nullptr;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Both questions in one round trip, answered while the clock builds its
    // first face.
    const auto attributesAsked = xcb_get_window_attributes(c, id);
    const auto geometryAsked = xcb_get_geometry(c, id);
    xcb_flush(c);
    return std::unique_ptr<X11WindowImage>(
        new X11WindowImage(c, id, attributesAsked.sequence, geometryAsked.sequence));
}

bool X11WindowImage::Fits() {
    if (fit_ == Fit::Asked) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes_cookie_t{attributesAsked_}, nullptr);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry_cookie_t{geometryAsked_}, nullptr);
        const bool fits = attributes != nullptr && geometry != nullptr &&
                          TakesRgb32(connection_, attributes->visual, geometry->depth);
        std::free(attributes);
        std::free(geometry);
        fit_ = fits ? Fit::Yes : Fit::No;
    }
    return fit_ == Fit::Yes;
}

// A segment of shared memory, mapped here and attached by the server.
struct X11WindowImage::Segment {
    xcb_connection_t* connection;
    xcb_shm_seg_t id;
    void* address;
    std::size_t bytes;
    ~Segment() {
        // The server lets go of it after the puts before; the memory itself
        // was marked for removal at the attach, so it goes with the last
        // mapping, the server's, even if this program is killed.
        xcb_shm_detach(connection, id);
        xcb_flush(connection);
        ::shmdt(address);
    }
};

namespace {

// The socket's send buffer: what a put may write without blocking.
std::size_t SendBuffer(xcb_connection_t* c) {
    int bytes = 0;
    socklen_t length = sizeof bytes;
    if (::getsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_SNDBUF, &bytes, &length) != 0 || bytes <= 0)
        return 212992;  // Linux's default
    return static_cast<std::size_t>(bytes);
}

// Whether the connection is a local socket: a server elsewhere could find
// another machine's segment under the same number.
bool Local(xcb_connection_t* c) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return ::getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

}  // namespace

X11WindowImage::X11WindowImage(xcb_connection_t* connection, std::uint32_t window, unsigned attributesAsked,
                               unsigned geometryAsked)
    : connection_(connection),
      window_(window),
      sharedFrom_(SendBuffer(connection)),
      attributesAsked_(attributesAsked),
      geometryAsked_(geometryAsked) {
    gc_ = xcb_generate_id(connection_);
    // Puts onto a window never ask for exposure events.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11WindowImage::~X11WindowImage() {
    if (fit_ == Fit::Asked) {
        xcb_discard_reply(connection_, attributesAsked_);
        xcb_discard_reply(connection_, geometryAsked_);
    }
    if (readPending_) xcb_discard_reply(connection_, readSequence_);
    segment_.reset();
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

bool X11WindowImage::ServerShares() {
    if (sharing_ == Sharing::Unknown) {
        // Asked only when a large image first needs it (the toolkit's own
        // use of the extension has usually answered it already).
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
        sharing_ = shm != nullptr && shm->present && Local(connection_) ? Sharing::Yes : Sharing::No;
    }
    return sharing_ == Sharing::Yes;
}

std::unique_ptr<X11WindowImage::Segment> X11WindowImage::Share(std::size_t bytes) {
    if (bytes < sharedFrom_ || !ServerShares()) return nullptr;
    const int shmid = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmid < 0) return nullptr;
    void* address = ::shmat(shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        ::shmctl(shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t id = xcb_generate_id(connection_);
    xcb_generic_error_t* refused =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, id, static_cast<std::uint32_t>(shmid), 1));
    // Marked for removal as soon as the server has it (or has refused it):
    // nothing is left behind however the program ends.
    ::shmctl(shmid, IPC_RMID, nullptr);
    if (refused != nullptr) {
        std::free(refused);
        ::shmdt(address);
        // A server that refuses one segment refuses the next.
        sharing_ = Sharing::No;
        return nullptr;
    }
    return std::unique_ptr<Segment>(new Segment{connection_, id, address, bytes});
}

QImage X11WindowImage::NewImage(QSize size) {
    segment_.reset();
    if (size.isEmpty()) return QImage(size, QImage::Format_RGB32);
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(size.height());
    // Shared puts name sizes and places in 16 bits.
    if (size.width() <= 0x7FFF && size.height() <= 0x7FFF) segment_ = Share(bytes);
    if (!segment_) return QImage(size, QImage::Format_RGB32);
    return QImage(static_cast<uchar*>(segment_->address), size.width(), size.height(),
                  static_cast<qsizetype>(rowBytes), QImage::Format_RGB32);
}

bool X11WindowImage::Shares(const QImage& image) const {
    return segment_ && image.constBits() == segment_->address &&
           static_cast<std::size_t>(image.sizeInBytes()) <= segment_->bytes;
}

void X11WindowImage::AwaitRead() {
    if (!readPending_) return;
    readPending_ = false;
    xcb_get_input_focus_cookie_t cookie{readSequence_};
    std::free(xcb_get_input_focus_reply(connection_, cookie, nullptr));
}

void X11WindowImage::Put(const QImage& image, const QRect& area) {
    const QRect r = area & image.rect();
    if (r.isEmpty() || image.format() != QImage::Format_RGB32) return;
    if (static_cast<std::size_t>(image.bytesPerLine()) != static_cast<std::size_t>(image.width()) * 4) return;
    if (Shares(image)) {
        PutShared(image, r);
    } else {
        PutInRequests(image, r);
    }
    xcb_flush(connection_);
}

void X11WindowImage::PutShared(const QImage& image, const QRect& r) {
    const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    xcb_shm_put_image(connection_, window_, gc_, u16(image.width()), u16(image.height()), u16(r.x()), u16(r.y()),
                      u16(r.width()), u16(r.height()), static_cast<std::int16_t>(r.x()),
                      static_cast<std::int16_t>(r.y()), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_->id, 0);
    // The round trip behind it: its answer says the pixels were read.  An
    // earlier one still unanswered is left to the newer.
    if (readPending_) xcb_discard_reply(connection_, readSequence_);
    readSequence_ = xcb_get_input_focus(connection_).sequence;
    readPending_ = true;
}

void X11WindowImage::PutInRequests(const QImage& image, const QRect& r) {
    const std::size_t rowBytes = static_cast<std::size_t>(r.width()) * 4;
    // The longest request the server takes (big requests where it has them),
    // less the request's own header.
    const std::size_t most = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4;
    const std::size_t header = sizeof(xcb_put_image_request_t);
    if (most <= header + rowBytes) return;
    // Whole rows lie one after another in the image; part rows one a request.
    const int perRequest = r.width() == image.width()
                               ? static_cast<int>(std::min<std::size_t>((most - header) / rowBytes, 0x7FFF))
                               : 1;
    for (int y = r.top(); y <= r.bottom(); y += perRequest) {
        const int n = std::min(perRequest, r.bottom() + 1 - y);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.width()),
                      static_cast<std::uint16_t>(n), static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(y), 0,
                      24, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(n)),
                      image.constScanLine(y) + static_cast<std::size_t>(r.x()) * 4);
    }
}

}  // namespace sorika::qt
