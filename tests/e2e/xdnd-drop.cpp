// xdnd-drop: drops files onto a window the way a file manager does, by the
// XDND protocol (version 5), for the end-to-end tests.
//
//   xdnd-drop WINDOW X Y FILE...
//       offers the files as text/uri-list from a window of its own, moves
//       the drag to (X, Y) on the root, drops when WINDOW accepts, serves
//       the selection and waits for the finish.  Exit code 0 when WINDOW
//       accepted and finished the drop, 1 when it refused or timed out, 2
//       on bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Shared by all the helpers: main sets dpy before calling any of them, and target and source
// before the first Send, which reads all three.
Display* dpy = nullptr;
Window source = 0;
Window target = 0;

Atom A(const char* name) { return XInternAtom(dpy, name, False); }

// The source window goes in the first slot of each message, which leaves four for the caller; the
// target sends its answers to that window. The flush matters most for XdndLeave, after which main
// returns without closing the display, so a buffered message would be lost.
void Send(const char* type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = dpy;
    e.xclient.window = target;
    e.xclient.message_type = A(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy, target, False, NoEventMask, &e);
    XFlush(dpy);
}

std::string FileUri(const char* path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Unsigned bytes keep isalnum defined above 127 and keep c >> 4 within the 16 digits.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        const unsigned char c = *p;
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// The XDND version the window speaks, 0 when it takes no drops.
long AwareVersion(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = 0;
    // A missing property also returns Success, with a count of 0, so the count and format are
    // tested too. Xlib hands back format 32 items as longs, whatever the size of long.
    if (XGetWindowProperty(dpy, w, A("XdndAware"), 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32) {
        version = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return version;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: xdnd-drop WINDOW X Y FILE...\n");
        return 2;
    }
    dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "xdnd-drop: no display\n");
        return 1;
    }
    target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const long x = std::atol(argv[2]), y = std::atol(argv[3]);
    // Every URI ends in CRLF, the last one included, as text/uri-list wants.
    std::string list;
    for (int i = 4; i < argc; ++i)
        list += FileUri(argv[i]) + "\r\n";

    // Both sides use the lower version: a window announcing 4 gets 4, one announcing 6 gets 5. The
    // 0 of a window without the property fails the test below.
    const long version = std::min(AwareVersion(target), 5L);
    if (version < 3) {
        std::fprintf(stderr, "xdnd-drop: the window takes no drops\n");
        return 1;
    }
    // Never mapped: it only owns the selection and receives the answers. Events sent with an empty
    // mask go to the window's creator, so no XSelectInput is needed.
    source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = A("XdndSelection"), uriList = A("text/uri-list");
    // Owned before XdndEnter, since the target may ask for the data as soon as it hears of the
    // drag.
    XSetSelectionOwner(dpy, selection, source, CurrentTime);

    // The version sits in the top byte, 5 giving 0x05000000. The low bit stays clear because the
    // single type fits in the message itself.
    Send("XdndEnter", version << 24, static_cast<long>(uriList), 0, 0);
    // Root x in the high 16 bits, y in the low: (300, 40) gives 0x012C0028. The mask stops a
    // negative y from overwriting x.
    Send("XdndPosition", 0, (x << 16) | (y & 0xFFFF), CurrentTime, static_cast<long>(A("XdndActionCopy")));

    bool dropped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // XNextEvent would block past the deadline, so it is called only when an event is waiting.
        if (!XPending(dpy)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            // None tells the requestor that the conversion was refused; it stands for every target
            // but text/uri-list.
            reply.xselection.property = None;
            if (r.target == uriList) {
                // Old clients may leave the property out; by convention the target atom then names
                // it. The data must be stored before the notify goes out, because the requestor
                // reads it on that event.
                const Atom property = r.property ? r.property : r.target;
                XChangeProperty(dpy, r.requestor, property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()),
                                static_cast<int>(list.size()));
                reply.xselection.property = property;
            }
            XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
            XFlush(dpy);
        } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndStatus")) {
            // A later status must not cause a second drop.
            if (dropped) continue;
            if (!(e.xclient.data.l[1] & 1)) {
                Send("XdndLeave", 0, 0, 0, 0);
                std::fprintf(stderr, "xdnd-drop: the window refused the drop\n");
                return 1;
            }
            // The loop goes on after the drop, as the target may fetch the selection only now.
            Send("XdndDrop", 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndFinished")) {
            XCloseDisplay(dpy);
            return 0;
        }
    }
    std::fprintf(stderr, "xdnd-drop: timed out\n");
    return 1;
}
