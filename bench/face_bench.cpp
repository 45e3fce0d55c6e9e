// The face's costs on the software canvas: building each pattern's face, a
// paint (the face copied out plus the two hands), the picture stretched up
// and shrunk, and the design dialog's slider step (a rebuild plus a paint),
// each at the client sizes of a small clock, 256 x 256, a large one, full HD
// and 4K, beside this machine's memory-bandwidth floor at the same size (one
// fill and one copy of the whole image, and one read of a stretch's source).
// bench/report.py sets these beside GDI's times for the same operations.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/clock.h"
#include "instruments/pictures.h"
#include "page_pixels.h"
#include "render/canvas_detail.h"
#include "render/cpu_tier.h"
#include "render/dial.h"
#include "render/face.h"
#include "render/software_canvas.h"

namespace {

using namespace sorika;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{48, 48}, {256, 256}, {1024, 1024}, {1920, 1080}, {3840, 2160}};
constexpr int kSizeCount = 5;

DesignRecord BenchDesign(Pattern pattern, bool frame) {
    DesignRecord d{};
    d.colour[0] = 0x2040C0;
    d.colour[1] = 0xE0E0E0;
    d.colour[2] = 0x30A030;
    d.colour[3] = 0x101010;
    d.handColour = 0x000000;
    d.tickColour = 0x0000FF;
    d.frameColour = 0x808080;
    d.handThickness = 20;
    d.handShape = HandShape::Square;
    d.tickStyle = TickStyle::Type1;
    d.pattern = pattern;
    d.frameColourOn = frame ? 1 : 0;
    return d;
}

const Image& Picture() {
    static const Image picture = MakeTestImage(640, 480);
    return picture;
}

void SetLabel(benchmark::State& state, const Size& s) {
    state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

// The face a benchmark builds, from its first args: pattern, size index,
// frame colour on.
struct BenchFace {
    explicit BenchFace(const benchmark::State& state)
        : pattern(static_cast<Pattern>(state.range(0))),
          size(kSizes[state.range(1)]),
          design(BenchDesign(pattern, state.range(2) != 0)),
          g(ComputeDialGeometry({0, 0, size.w, size.h})),
          image(size.w, size.h, 0),
          canvas(image) {}
    const Image* picture() const { return pattern == Pattern::Bitmap ? &Picture() : nullptr; }

    Pattern pattern;
    Size size;
    DesignRecord design;
    DialGeometry g;
    Image image;
    SoftwareCanvas canvas;
};

// Build is BuildFaceImage (the program's way) or BuildFace (every span
// painted as it comes, overdraw and all, for comparison).
template <auto Build>
void BuildFaceWith(benchmark::State& state) {
    BenchFace f(state);
    for (auto _ : state) {
        Build(f.canvas, f.design, f.g, f.picture());
        benchmark::DoNotOptimize(f.image.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, f.size);
}

void BM_BuildFace(benchmark::State& state) {
    BuildFaceWith<[](SoftwareCanvas& c, const DesignRecord& d, const DialGeometry& g, const Image* p) {
        BuildFaceImage(c, d, g, p);
    }>(state);
}

void BM_BuildFaceInOrder(benchmark::State& state) {
    BuildFaceWith<[](SoftwareCanvas& c, const DesignRecord& d, const DialGeometry& g, const Image* p) {
        BuildFace(c, d, g, p);
    }>(state);
}

void BuildFaceArgs(benchmark::internal::Benchmark* b) {
    for (int size = 0; size < kSizeCount; ++size) {
        for (int frame = 0; frame < 2; ++frame) {  // frame: the frame colour and the round clip
            for (int p = 0; p <= 12; ++p)
                b->Args({p, size, frame});
        }
    }
}
BENCHMARK(BM_BuildFace)->Apply(BuildFaceArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFaceInOrder)->Apply(BuildFaceArgs)->Unit(benchmark::kMicrosecond);

// The floor of any painter that writes each pixel of a face once: the
// finished face's rows split into runs of one colour, and only those runs
// written, row by row from left to right.  args as BM_BuildFace, then how
// the runs are written: 0 by the canvas's own row fill (FillPixels), 1 by
// the fastest way found here (RunOnFill; the string store, rep stosl, was
// measured too and was slower than either at every size).
struct FaceRun {
    std::int32_t left, right;
    Pixel pixel;
};

std::vector<FaceRun> RunsOf(const Image& face) {
    std::vector<FaceRun> runs;
    for (int y = 0; y < face.height; ++y) {
        const Pixel* row = face.row(y);
        for (int x = 0; x < face.width;) {
            int end = x + 1;
            while (end < face.width && row[end] == row[x])
                ++end;
            runs.push_back({x, end, row[x]});
            x = end;
        }
    }
    return runs;
}

// The floors are built twice on x86, for the baseline and for AVX2, each in
// vectors of its registers' width (16 and 32 bytes), and run in the variant
// of the tier the canvas uses (ActiveCpuTier), so each ratio compares code
// of one instruction set.
template <std::size_t kBytes>
struct FloorVector {
    typedef Pixel Lanes __attribute__((vector_size(kBytes)));
};
#if defined(__x86_64__) || defined(__i386__)
#define FLOOR_VARIANTS(Name, Params, Args)                                                 \
    __attribute__((target("avx2"))) auto Name##Avx2 Params { return Name##Body<32> Args; } \
    auto Name Params { return ActiveCpuTier() >= CpuTier::Avx2 ? Name##Avx2 Args : Name##Body<16> Args; }
#else
#define FLOOR_VARIANTS(Name, Params, Args) \
    auto Name Params { return Name##Body<16> Args; }
#endif

// Every run in whole vector stores that may run on past its end: the runs after
// it (on its row, or on the next row) write over what it left there.  No
// tail to work out, no alignment: the fewest instructions a run.  The last
// row is written exactly, so nothing lands past the image.
void CanvasFill(Pixel* row, std::size_t width, const FaceRun* runs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const FaceRun& r = runs[i];
        canvas_detail::FillPixels(row + r.left, static_cast<std::size_t>(r.right - r.left), r.pixel);
        if (r.right == static_cast<std::int32_t>(width)) row += width;
    }
}

template <std::size_t kBytes>
[[gnu::always_inline]] inline void RunOnFillBody(Pixel* row, std::size_t width,
                                                 const std::vector<FaceRun>& runs) {
    using Lanes = typename FloorVector<kBytes>::Lanes;
    constexpr std::int32_t k = sizeof(Lanes) / sizeof(Pixel);
    std::size_t lastRow = runs.size() - 1;
    while (lastRow > 0 && runs[lastRow - 1].right != static_cast<std::int32_t>(width))
        --lastRow;
    for (std::size_t i = 0; i < lastRow; ++i) {
        const FaceRun& r = runs[i];
        const Lanes v = r.pixel - Lanes{};
        for (std::int32_t x = r.left; x < r.right; x += k)
            std::memcpy(row + x, &v, sizeof v);
        if (r.right == static_cast<std::int32_t>(width)) row += width;
    }
    CanvasFill(row, width, runs.data() + lastRow, runs.size() - lastRow);
}

FLOOR_VARIANTS(RunOnFill, (Pixel * row, std::size_t width, const std::vector<FaceRun>& runs),
               (row, width, runs))

void CanvasFills(Pixel* image, std::size_t width, const std::vector<FaceRun>& runs) {
    CanvasFill(image, width, runs.data(), runs.size());
}

void BM_FaceRunsFloor(benchmark::State& state) {
    BenchFace f(state);
    const Size s = f.size;
    BuildFaceImage(f.canvas, f.design, f.g, f.picture());
    const std::vector<FaceRun> runs = RunsOf(f.image);
    const auto write = state.range(3) == 0 ? CanvasFills : RunOnFill;
    Image out(s.w, s.h, 0);
    write(out.pixels.data(), static_cast<std::size_t>(s.w), runs);
    if (out.pixels != f.image.pixels) state.SkipWithError("the runs do not make the face");
    for (auto _ : state) {
        write(out.pixels.data(), static_cast<std::size_t>(s.w), runs);
        benchmark::DoNotOptimize(out.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["runs"] = static_cast<double>(runs.size());
    SetLabel(state, s);
}

void FaceRunsFloorArgs(benchmark::internal::Benchmark* b) {
    for (int size = 1; size < kSizeCount; ++size) {
        for (int frame = 0; frame < 2; ++frame) {
            for (int p = 1; p <= 12; ++p) {
                for (int how = 0; how < 2; ++how)
                    b->Args({p, size, frame, how});
            }
        }
    }
}
BENCHMARK(BM_FaceRunsFloor)->Apply(FaceRunsFloorArgs)->Unit(benchmark::kMicrosecond);

// What a paint costs: the face image copied to the window, then the hands,
// at every minute in turn; without the copy, the two hands alone (what a
// paint adds to it).
void RunPaint(benchmark::State& state, bool copyFace) {
    const Size s = kSizes[state.range(0)];
    const DesignRecord d = BenchDesign(Pattern::Target1, true);
    const DialGeometry g = ComputeDialGeometry({0, 0, s.w, s.h});
    Image face(s.w, s.h, 0);
    SoftwareCanvas faceCanvas(face);
    BuildFace(faceCanvas, d, g, nullptr);
    Image window(s.w, s.h, 0);
    SoftwareCanvas canvas(window);
    int minute = 0;
    for (auto _ : state) {
        if (copyFace) canvas.CopyImage(s.w, s.h, face);
        DrawHands(canvas, g, d, 10, minute);
        minute = (minute + 1) % 60;
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
void BM_Paint(benchmark::State& state) { RunPaint(state, true); }
void BM_Hands(benchmark::State& state) { RunPaint(state, false); }
BENCHMARK(BM_Paint)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hands)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMicrosecond);

// The 640 x 480 picture onto the whole client.
void BM_Stretch(benchmark::State& state) {
    const Size s{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    Image window(s.w, s.h, 0);
    SoftwareCanvas canvas(window);
    const Image& picture = Picture();
    for (auto _ : state) {
        canvas.StretchImage(s.w, s.h, picture, picture.width, picture.height);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_Stretch)
    ->Args({48, 48})
    ->Args({256, 256})
    ->Args({1024, 1024})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

// A source of the given size with no structure onto the given destination:
// the canvas benchmark's 2 x shrink and 3 x stretch up at 1024 x 1024, odd
// factors either way, full HD from larger sources, and a different factor
// along each axis.  args: destination width, height, source width, height
void BM_StretchSource(benchmark::State& state) {
    const Size s{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    Image source(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    for (std::size_t i = 0; i < source.pixels.size(); ++i) {
        source.pixels[i] = static_cast<Pixel>(i * 2654435761u) & 0xFFFFFFu;
    }
    Image window(s.w, s.h, 0);
    SoftwareCanvas canvas(window);
    for (auto _ : state) {
        canvas.StretchImage(s.w, s.h, source, source.width, source.height);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_StretchSource)
    ->Args({1024, 1024, 2048, 2048})
    ->Args({1024, 1024, 3072, 3072})
    ->Args({1024, 1024, 1536, 1536})
    ->Args({1920, 1080, 2880, 1620})
    ->Args({1920, 1080, 3840, 2160})
    ->Args({1024, 1024, 2048, 512})
    ->Args({1024, 1024, 512, 2048})
    ->Args({1024, 1024, 341, 341})
    ->Args({1024, 1024, 683, 683})
    ->Args({1024, 1024, 100, 100})
    ->Unit(benchmark::kMicrosecond);

// The design dialog's slider: every step rebuilds the face image as the
// clock does (not at all when the face's inputs are unchanged) and paints.
// args: size index, pattern, what the step changes (0 the hand thickness,
// 1 a colour the face shows: the first pattern colour, or the tick colour on
// the picture, which draws with no pattern colour)
void BM_SliderStep(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    const bool faceColour = state.range(2) != 0;
    DesignRecord d = BenchDesign(static_cast<Pattern>(state.range(1)), true);
    const DialGeometry g = ComputeDialGeometry({0, 0, s.w, s.h});
    FaceImage face;
    face.Reset(s.w, s.h);
    PictureStore pictures;
    pictures.Replace(MakeTestImage(640, 480));
    Image window(s.w, s.h, 0);
    SoftwareCanvas canvas(window);
    int step = 0;
    for (auto _ : state) {
        if (faceColour) {
            COLORREF& shown = d.pattern == Pattern::Bitmap ? d.tickColour : d.colour[0];
            shown = static_cast<COLORREF>(0x2040C0 + step++ % 40);
        } else {
            d.handThickness = static_cast<std::uint8_t>(1 + step++ % 40);
        }
        face.Build(d, g, pictures);
        canvas.CopyImage(s.w, s.h, face.image);
        DrawHands(canvas, g, d, 10, 10);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_SliderStep)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The floor: one fill and one copy of the whole image, no canvas.  The fill
// is a memset, the fastest write of those bytes on this machine (a plain
// 32-bit fill loop is not vectorised at -O2 and would flatter the canvas).
void BM_FloorFill(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    Image image(s.w, s.h, 0);
    int byte = 0x12;
    for (auto _ : state) {
        std::memset(image.pixels.data(), byte++ & 0xFF, image.pixels.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_FloorFill)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMicrosecond);

// The copy between two buffers that start pages: two images of one size
// from the allocator often start 16 bytes apart modulo 4096, where the C
// library's memcpy crawls (about 15 times slower at 256 x 256), which would
// flatter every ratio to this floor.
void BM_FloorCopy(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    const std::size_t n = static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h);
    PagePixels from(n, 0x123456), to(n, 0);
    for (auto _ : state) {
        std::memcpy(to.pixels, from.pixels, n * sizeof(Pixel));
        benchmark::DoNotOptimize(to.pixels);
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_FloorCopy)->DenseRange(0, kSizeCount - 1)->Unit(benchmark::kMicrosecond);

// Reading a w x h image once (an AND over its pixels, as a shrink combines
// them): the floor of any stretch from it.  The fastest read of those bytes
// found here: vectors as wide as the canvas's tier allows, and the two halves of
// the image read side by side, so that two streams of loads are in flight.
template <std::size_t kBytes>
[[gnu::always_inline]] inline Pixel AndOfPixelsBody(const Pixel* p, std::size_t n) {
    using Lanes = typename FloorVector<kBytes>::Lanes;
    constexpr std::size_t k = sizeof(Lanes) / sizeof(Pixel);
    const std::size_t half = n / (2 * 2 * k) * (2 * k);
    // Four accumulators by name, in registers.
    Lanes a0 = ~Lanes{}, a1 = ~Lanes{}, b0 = ~Lanes{}, b1 = ~Lanes{};
    for (std::size_t i = 0; i < half; i += 2 * k) {
        Lanes u0, u1, v0, v1;
        std::memcpy(&u0, p + i, sizeof u0);
        std::memcpy(&u1, p + i + k, sizeof u1);
        std::memcpy(&v0, p + half + i, sizeof v0);
        std::memcpy(&v1, p + half + i + k, sizeof v1);
        a0 &= u0;
        a1 &= u1;
        b0 &= v0;
        b1 &= v1;
    }
    const Lanes all = a0 & a1 & b0 & b1;
    Pixel r = ~Pixel{0};
    for (std::size_t j = 0; j < k; ++j)
        r &= all[j];
    for (std::size_t i = 2 * half; i < n; ++i)
        r &= p[i];
    return r;
}
FLOOR_VARIANTS(AndOfPixels, (const Pixel* p, std::size_t n), (p, n))

void BM_FloorRead(benchmark::State& state) {
    Image image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0x123456);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AndOfPixels(image.pixels.data(), image.pixels.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorRead)
    ->Args({640, 480})
    ->Args({2048, 2048})
    ->Args({3072, 3072})
    ->Args({1536, 1536})
    ->Args({2880, 1620})
    ->Args({3840, 2160})
    ->Args({2048, 512})
    ->Args({512, 2048})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
