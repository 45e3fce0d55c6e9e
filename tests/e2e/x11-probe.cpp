// x11-probe: what the end-to-end tests and the benchmarks ask of a real X
// server, answered with Xlib and the Shape extension.
//
//   x11-probe window NAME [TIMEOUT_MS]
//       waits for a viewable top-level window named NAME; prints
//       "ID X Y WIDTH HEIGHT" (position of its top-left corner on the root)
//   x11-probe geometry ID           prints "X Y WIDTH HEIGHT" of the window now
//   x11-probe shape ID              the window's bounding shape as spans, one
//                                   "y left right" line per row (window
//                                   coordinates, right exclusive); "none"
//                                   when the window has no shape
//   x11-probe state ID              the atoms of _NET_WM_STATE, one a line
//   x11-probe facediff SHOT.ppm ID FX FY EXPECTED.ppm
//       compares the client area (inside a frame of FX x FY pixels) of the
//       window ID as SHOT (a screenshot of the root) shows it with EXPECTED,
//       only where the window's shape shows the window; prints the number
//       of differing pixels and the first few, exit code 0 when none differ
//   x11-probe first-frame X Y W H -- PROGRAM ARGS...
//       starts PROGRAM and waits until the root's pixels in the box change;
//       prints "PID MICROSECONDS CPU_NANOSECONDS" (the processor time of all
//       the program's threads when the change was seen; the program keeps
//       running, its output goes to stderr); with no change in 20 s it stops
//       the program and prints nothing
//
// Exit code 0 on success, 1 on a failure or a timeout, 2 on bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Ppm {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return (std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
    }
};

bool ReadPpm(const char* path, Ppm& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic;
    auto skip = [&] {
        while (true) {
            in >> std::ws;
            if (in.peek() != '#') return;
            std::string line;
            std::getline(in, line);
        }
    };
    skip();
    in >> out.width;
    skip();
    in >> out.height;
    skip();
    in >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || out.width <= 0 || out.height <= 0) return false;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
    return static_cast<std::size_t>(in.gcount()) == out.rgb.size();
}

struct Span {
    int y, left, right;
};

// The shape as one or more spans per row, rows in order.
bool ShapeSpans(Display* d, Window w, std::vector<Span>& spans) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, w, ShapeBounding, &count, &ordering);
    int bShaped = 0, xbs, ybs, cShaped = 0, xcs, ycs;
    unsigned wbs, hbs, wcs, hcs;
    XShapeQueryExtents(d, w, &bShaped, &xbs, &ybs, &wbs, &hbs, &cShaped, &xcs, &ycs, &wcs, &hcs);
    if (!bShaped) {
        if (rects) XFree(rects);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        for (int y = rects[i].y; y < rects[i].y + rects[i].height; ++y)
            spans.push_back({y, rects[i].x, rects[i].x + rects[i].width});
    }
    if (rects) XFree(rects);
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });
    return true;
}

bool RootPosition(Display* d, Window w, int& x, int& y, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return false;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
    return a.map_state == IsViewable;
}

Window FindNamed(Display* d, Window root, const char* name) {
    Window r, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, root, &r, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        char* wmName = nullptr;
        if (XFetchName(d, children[i], &wmName) && wmName) {
            if (std::strcmp(wmName, name) == 0) found = children[i];
            XFree(wmName);
        }
        if (!found) found = FindNamed(d, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// Windows come and go while the probe walks the tree (a box closing, a
// menu leaving): a request on one that has gone fails and is skipped,
// instead of Xlib's default handler ending the probe.
int IgnoreVanishedWindows(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
        return 0;
    std::fprintf(stderr, "x11-probe: X error %d (request %d)\n", error->error_code, error->request_code);
    std::exit(1);
}

// Processor time of every thread of a process so far (schedstat: ns).
long long CpuNanoseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
            long long ns = 0;
            if (in >> ns) total += ns;
        }
        closedir(dir);
    }
    return total;
}

int Usage() {
    std::fprintf(stderr, "usage: x11-probe window|geometry|shape|state|facediff|first-frame ...\n");
    return 2;
}

std::uint32_t RootPixel(XImage* image, int x, int y) {
    return static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11-probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreVanishedWindows);
    const Window root = DefaultRootWindow(d);

    if (command == "window" && argc >= 3) {
        const int timeout = argc >= 4 ? std::atoi(argv[3]) : 10000;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        while (std::chrono::steady_clock::now() < end) {
            if (Window w = FindNamed(d, root, argv[2])) {
                int x, y, width, height;
                if (RootPosition(d, w, x, y, width, height)) {
                    std::printf("%lu %d %d %d %d\n", w, x, y, width, height);
                    return 0;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::fprintf(stderr, "x11-probe: no window \"%s\"\n", argv[2]);
        return 1;
    }
    if (command == "geometry" && argc >= 3) {
        int x, y, width, height;
        if (!RootPosition(d, std::strtoul(argv[2], nullptr, 0), x, y, width, height)) return 1;
        std::printf("%d %d %d %d\n", x, y, width, height);
        return 0;
    }
    if (command == "shape" && argc >= 3) {
        std::vector<Span> spans;
        if (!ShapeSpans(d, std::strtoul(argv[2], nullptr, 0), spans)) {
            std::printf("none\n");
            return 0;
        }
        for (const Span& s : spans)
            std::printf("%d %d %d\n", s.y, s.left, s.right);
        return 0;
    }
    if (command == "state" && argc >= 3) {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
        if (XGetWindowProperty(d, std::strtoul(argv[2], nullptr, 0), state, 0, 64, False, XA_ATOM, &type,
                               &format, &n, &after, &data) == Success &&
            data) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < n; ++i) {
                char* name = XGetAtomName(d, atoms[i]);
                std::printf("%s\n", name);
                XFree(name);
            }
            XFree(data);
        }
        return 0;
    }
    if (command == "facediff" && argc >= 7) {
        Ppm shot, expected;
        if (!ReadPpm(argv[2], shot) || !ReadPpm(argv[6], expected)) {
            std::fprintf(stderr, "x11-probe: cannot read the images\n");
            return 1;
        }
        const Window w = std::strtoul(argv[3], nullptr, 0);
        const int fx = std::atoi(argv[4]), fy = std::atoi(argv[5]);
        int x, y, width, height;
        if (!RootPosition(d, w, x, y, width, height)) return 1;
        std::vector<Span> spans;
        if (!ShapeSpans(d, w, spans)) spans.clear();
        const bool shaped = !spans.empty();
        auto shown = [&](int wx, int wy) {
            if (!shaped) return true;
            for (const Span& s : spans)
                if (s.y == wy && wx >= s.left && wx < s.right) return true;
            return false;
        };
        long compared = 0, differing = 0;
        for (int cy = 0; cy < expected.height; ++cy) {
            for (int cx = 0; cx < expected.width; ++cx) {
                const int wx = cx + fx, wy = cy + fy;
                const int sx = x + wx, sy = y + wy;
                if (!shown(wx, wy) || sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
                ++compared;
                if (shot.at(sx, sy) != expected.at(cx, cy)) {
                    if (differing < 5)
                        std::printf("client (%d, %d): screen %06x, expected %06x\n", cx, cy, shot.at(sx, sy),
                                    expected.at(cx, cy));
                    ++differing;
                }
            }
        }
        std::printf("%ld of %ld pixels differ\n", differing, compared);
        return differing == 0 && compared > 0 ? 0 : 1;
    }
    if (command == "first-frame" && argc >= 8 && std::strcmp(argv[6], "--") == 0) {
        const int bx = std::atoi(argv[2]), by = std::atoi(argv[3]);
        const int bw = std::atoi(argv[4]), bh = std::atoi(argv[5]);
        XImage* before = XGetImage(d, root, bx, by, bw, bh, AllPlanes, ZPixmap);
        if (!before) return 1;
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            // The program writes to our stderr: our stdout is the caller's
            // answer, and it must close when we end, not when the program does.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            execv(argv[7], argv + 7);
            _exit(127);
        }
        const auto end = start + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            XImage* now = XGetImage(d, root, bx, by, bw, bh, AllPlanes, ZPixmap);
            bool changed = false;
            for (int yy = 0; now && yy < bh && !changed; ++yy)
                for (int xx = 0; xx < bw && !changed; ++xx)
                    changed = RootPixel(now, xx, yy) != RootPixel(before, xx, yy);
            if (now) XDestroyImage(now);
            if (changed) {
                const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
                std::printf("%d %lld %lld\n", static_cast<int>(pid), static_cast<long long>(us), CpuNanoseconds(pid));
                return 0;
            }
            int status;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "x11-probe: the program ended before painting\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Nothing painted in time: a program left running would outlive the
        // caller's wait for an answer.
        std::fprintf(stderr, "x11-probe: no frame in 20 s\n");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    return Usage();
}
