#include "platform/qt/qt_x11_image.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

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
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) return nullptr;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Both questions in one round trip.
    const auto attributesAsked = xcb_get_window_attributes(c, id);
    const auto geometryAsked = xcb_get_geometry(c, id);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, attributesAsked, nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
    const bool fits = attributes != nullptr && geometry != nullptr && TakesRgb32(c, attributes->visual, geometry->depth);
    std::free(attributes);
    std::free(geometry);
    if (!fits) return nullptr;
    return std::unique_ptr<X11WindowImage>(new X11WindowImage(c, id));
}

X11WindowImage::X11WindowImage(xcb_connection_t* connection, std::uint32_t window)
    : connection_(connection), window_(window) {
    gc_ = xcb_generate_id(connection_);
    // Puts onto a window never ask for exposure events.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

X11WindowImage::~X11WindowImage() {
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

void X11WindowImage::PutRows(const QImage& image, int top, int rows) {
    const int width = image.width();
    top = std::max(top, 0);
    rows = std::min(rows, image.height() - top);
    if (width <= 0 || rows <= 0 || image.format() != QImage::Format_RGB32) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (static_cast<std::size_t>(image.bytesPerLine()) != rowBytes) return;
    // The longest request the server takes (big requests where it has them),
    // less the request's own header.
    const std::size_t most = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4;
    const std::size_t header = sizeof(xcb_put_image_request_t);
    if (most <= header + rowBytes) return;
    const int perRequest = static_cast<int>(std::min<std::size_t>((most - header) / rowBytes, 0x7FFF));
    for (int y = top; y < top + rows; y += perRequest) {
        const int n = std::min(perRequest, top + rows - y);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(n), 0, static_cast<std::int16_t>(y), 0, 24,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(n)), image.constScanLine(y));
    }
    xcb_flush(connection_);
}

}  // namespace sorika::qt
