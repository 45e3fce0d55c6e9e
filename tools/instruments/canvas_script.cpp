#include "instruments/canvas_script.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "instruments/pictures.h"
#include "render/image.h"
#include "render/software_canvas.h"

namespace sorika {

namespace {

// Points a polygon may have; further points are ignored.
constexpr long kMaxPolygonPoints = 1 << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The oracle's number reader: strtol with base 0 on a 32-bit long, which
// saturates; no digits read gives 0 and leaves the cursor where it was.
long Number(const char*& s) {
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 0);
    s = end;
    return static_cast<long>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Reads the text the way C's fgets reads the oracle's standard input: at
// most size - 1 bytes, up to and including a newline.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool Next(std::string& line, std::size_t size) {
        if (pos_ >= text_.size()) return false;
        const std::size_t limit = std::min(text_.size() - pos_, size - 1);
        std::size_t n = 0;
        while (n < limit) {
            if (text_[pos_ + n++] == '\n') break;
        }
        line.assign(text_.substr(pos_, n));
        pos_ += n;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

constexpr std::size_t kLineSize = 1 << 16;
constexpr std::size_t kImageRowSize = 1 << 20;

class Script {
public:
    Script(LineReader& reader, const CanvasScriptLimits& limits)
        : reader_(reader), limits_(limits), canvas_(image_) {
        if (limits_.gatherRows) canvas_.BeginRows();
    }

    int RunLine(std::string line);
    int RunBench(const std::vector<std::string>& lines, int passes);
    std::string output;
    std::string error;

private:
    void NewCanvas(long w, long h, COLORREF bg);
    void ReadImage(long w, long h);
    void TestImage(long w, long h);
    long Rows() const;
    void Mask();
    void Hex();
    void Dump();
    // Paints what the canvas has gathered, when it gathers.
    void Settle();

    bool Fits(long w, long h) const { return w > 0 && h > 0 && std::int64_t{w} * h <= limits_.maxPixels; }

    LineReader& reader_;
    CanvasScriptLimits limits_;
    Image image_;
    SoftwareCanvas canvas_;
    // Until an image is loaded (or when one could not be made) the source is
    // what a fresh memory DC holds: one black pixel, which 'copy' copies and
    // 'stretch' ignores.
    Image source_{1, 1, 0};
    bool sourceLoaded_ = false;
    long width_ = 0;  // as given to 'size', even when no canvas could be made
    long height_ = 0;
    Pixel background_ = 0;
};

void Script::Settle() {
    if (!limits_.gatherRows) return;
    canvas_.EndRows();
    canvas_.BeginRows();
}

void Script::NewCanvas(long w, long h, COLORREF bg) {
    width_ = w;
    height_ = h;
    background_ = ToPixel(bg);
    if (Fits(w, h)) {
        image_ = Image(static_cast<int>(w), static_cast<int>(h), background_);
    } else {
        image_ = Image();
    }
    canvas_.ClearClip();
}

void Script::ReadImage(long w, long h) {
    sourceLoaded_ = Fits(w, h);
    source_ = sourceLoaded_ ? Image(static_cast<int>(w), static_cast<int>(h)) : Image(1, 1, 0);
    std::string row;
    for (long y = 0; y < h; ++y) {
        if (!reader_.Next(row, kImageRowSize)) break;
        if (!sourceLoaded_) continue;
        const char* p = row.c_str();
        Pixel* out = source_.row(static_cast<int>(y));
        for (long x = 0; x < w; ++x)
            out[x] = ToPixel(static_cast<COLORREF>(Number(p)));
    }
}

void Script::TestImage(long w, long h) {
    sourceLoaded_ = Fits(w, h);
    if (!sourceLoaded_) {
        source_ = Image(1, 1, 0);
        return;
    }
    source_ = Image(static_cast<int>(w), static_cast<int>(h));
    for (int y = 0; y < source_.height; ++y) {
        Pixel* out = source_.row(y);
        for (int x = 0; x < source_.width; ++x) {
            out[x] = TestImagePixel(x, y, w, h);
        }
    }
}

// The rows 'mask' and 'hex' write.  A canvas of no width still has its rows
// (empty lines, as the oracle writes them), up to a bound so that bad input
// cannot make gigabytes of them; one too large to make has none.
long Script::Rows() const {
    if (!image_.empty()) return height_;
    if (width_ <= 0) return std::min<long>(height_, 1 << 16);
    return 0;
}

// One character a pixel: '.' for the canvas's background, '0'-'9' 'a'-'z'
// for the colours 0..35, '#' for any other; rows are cut at 65535 pixels.
void Script::Mask() {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (long y = 0; y < Rows(); ++y) {
        const long n = std::min<long>(width_, kLineSize - 1);
        for (long x = 0; x < n && !image_.empty(); ++x) {
            const Pixel p = image_.row(static_cast<int>(y))[x] & 0xFFFFFFu;
            const COLORREF c = ToColorRef(p);
            output += p == background_ ? '.' : c < 36 ? digits[c] : '#';
        }
        output += '\n';
    }
    output += "-\n";
}

void Script::Hex() {
    char buf[8];
    for (long y = 0; y < Rows(); ++y) {
        for (long x = 0; x < width_ && !image_.empty(); ++x) {
            if (x) output += ' ';
            std::snprintf(buf, sizeof buf, "%06X", image_.row(static_cast<int>(y))[x] & 0xFFFFFFu);
            output += buf;
        }
        output += '\n';
    }
}

void Script::Dump() { AppendPpm(output, width_, height_, image_); }

int Script::RunLine(std::string line) {
    line.resize(std::strlen(line.c_str()));  // a C string ends at its first NUL
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    const char* s = line.c_str();
    while (IsSpace(*s))
        ++s;
    std::string op;
    while (*s && !IsSpace(*s) && op.size() < 31)
        op += *s++;
    if (op.empty()) return 0;
    auto n = [&s] { return static_cast<int>(Number(s)); };
    auto colour = [&s] { return static_cast<COLORREF>(Number(s)); };
    if (op == "size") {
        const long w = Number(s);
        const long h = Number(s);
        NewCanvas(w, h, colour());
    } else if (op == "rect") {
        const int l = n(), t = n(), r = n(), b = n();
        canvas_.FillRectangle(l, t, r, b, colour());
    } else if (op == "circle") {
        const int x = n(), y = n(), r = n();
        canvas_.FillCircle(x, y, r, colour());
    } else if (op == "ellipse") {
        const int l = n(), t = n(), r = n(), b = n();
        canvas_.FillEllipse(l, t, r, b, colour());
    } else if (op == "chord") {
        const int x = n(), y = n(), r = n(), x1 = n(), y1 = n(), x2 = n(), y2 = n();
        canvas_.FillChord(x, y, r, x1, y1, x2, y2, colour());
    } else if (op == "poly") {
        const COLORREF c = colour();
        const long count = std::clamp<long>(Number(s), 0, kMaxPolygonPoints);
        std::vector<Point> points(static_cast<std::size_t>(count));
        for (Point& p : points) {
            p.x = n();
            p.y = n();
        }
        canvas_.FillPolygon(points.data(), static_cast<int>(count), c);
    } else if (op == "line") {
        const int x1 = n(), y1 = n(), x2 = n(), y2 = n();
        canvas_.DrawLine(x1, y1, x2, y2, colour());
    } else if (op == "cliprect") {
        const int l = n(), t = n(), r = n(), b = n();
        canvas_.SetClipRectangle(l, t, r, b);
    } else if (op == "clipellipse") {
        const int l = n(), t = n(), r = n(), b = n();
        canvas_.SetClipEllipse(l, t, r, b);
    } else if (op == "region") {
        const int l = n(), t = n(), r = n(), b = n();
        canvas_.FillEllipticRegion(l, t, r, b, colour());
    } else if (op == "noclip") {
        canvas_.ClearClip();
    } else if (op == "image") {
        const long w = Number(s);
        ReadImage(w, Number(s));
    } else if (op == "testimage") {
        const long w = Number(s);
        TestImage(w, Number(s));
    } else if (op == "stretch") {
        const int w = n(), h = n();
        if (sourceLoaded_) canvas_.StretchImage(w, h, source_, source_.width, source_.height);
    } else if (op == "copy") {
        const int w = n(), h = n();
        canvas_.CopyImage(w, h, source_);
    } else if (op == "mask") {
        Settle();
        Mask();
    } else if (op == "hex") {
        Settle();
        Hex();
    } else if (op == "dump") {
        Settle();
        Dump();
    } else {
        error = "unknown operation '" + op + "'";
        return 2;
    }
    return 0;
}

// One warm-up pass, then passes timed; prints the median and the minimum
// time of one pass in microseconds.
int Script::RunBench(const std::vector<std::string>& lines, int passes) {
    if (passes > limits_.maxBenchPasses) {
        error = "bench: more passes than allowed";
        return 2;
    }
    std::vector<double> times;
    for (int pass = -1; pass < passes; ++pass) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const std::string& line : lines) {
            if (RunLine(line) != 0) return 2;
        }
        Settle();
        const auto t1 = std::chrono::steady_clock::now();
        if (pass >= 0) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    char buf[96];
    const bool any = passes > 0;
    std::snprintf(buf, sizeof buf, "bench %d %.3f %.3f\n", passes,
                  any ? times[static_cast<std::size_t>(passes / 2)] : 0.0, any ? times[0] : 0.0);
    output += buf;
    return 0;
}

// "bench N" as the oracle's sscanf(line, " bench %d") sees it.
bool BenchLine(const std::string& line, int& passes) {
    const char* s = line.c_str();
    while (IsSpace(*s))
        ++s;
    if (std::strncmp(s, "bench", 5) != 0) return false;
    s += 5;
    while (IsSpace(*s))
        ++s;
    const char* digits = s;
    if (*digits == '+' || *digits == '-') ++digits;
    if (*digits < '0' || *digits > '9') return false;
    passes = static_cast<int>(std::clamp<long long>(
        std::strtoll(s, nullptr, 10), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}

// The block's end: a line whose first word (up to 7 characters) is "end".
bool EndLine(const std::string& line) {
    const char* s = line.c_str();
    while (IsSpace(*s))
        ++s;
    std::size_t n = 0;
    while (s[n] && !IsSpace(s[n]) && n < 7)
        ++n;
    return n == 3 && std::strncmp(s, "end", 3) == 0;
}

}  // namespace

CanvasScriptResult RunCanvasScript(std::string_view raw, const CanvasScriptLimits& limits) {
    // Text-mode standard input: Ctrl-Z ends it and CR LF reads as LF.
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\x1a') break;
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += c;
    }
    LineReader reader(text);
    Script script(reader, limits);
    CanvasScriptResult result;
    std::string line;
    while (reader.Next(line, kLineSize)) {
        int passes = 0;
        if (BenchLine(line, passes)) {
            std::vector<std::string> block;
            while (reader.Next(line, kLineSize)) {
                if (EndLine(line)) break;
                block.push_back(line);
            }
            if (script.RunBench(block, passes) != 0) {
                result.status = 2;
                break;
            }
            continue;
        }
        if (script.RunLine(line) != 0) {
            result.status = 2;
            break;
        }
    }
    result.output = std::move(script.output);
    result.error = std::move(script.error);
    return result;
}

}  // namespace sorika
