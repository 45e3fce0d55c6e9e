// Speed of the software canvas: every operation at the client sizes 48 x 48,
// 1024 x 1024 and 3840 x 2160 covering the whole client (plain and through
// an elliptic clip), beside a plain fill and a memcpy of the same image as
// the memory-bandwidth floor of the machine; and the small shapes a face is
// made of, per call.
//
// The same operations under GDI are timed with the oracle's bench blocks
// (see the report of the canvas work for the commands and figures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "page_pixels.h"
#include "render/software_canvas.h"

namespace sorika {
namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{48, 48}, {1024, 1024}, {3840, 2160}};

Size SizeOf(const benchmark::State& state) { return kSizes[state.range(0)]; }

void SetBytes(benchmark::State& state, Size s) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * s.w * s.h * 4);
    state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

// The floor: filling and copying the whole image with the C library's
// memset and memcpy (the copy between page-aligned buffers, page_pixels.h).
void BM_FloorFill(benchmark::State& state) {
    const Size s = SizeOf(state);
    Image image(s.w, s.h);
    int v = 0;
    for (auto _ : state) {
        std::memset(image.pixels.data(), ++v & 0xFF, image.pixels.size() * sizeof(Pixel));
        benchmark::ClobberMemory();
    }
    SetBytes(state, s);
}

void BM_FloorCopy(benchmark::State& state) {
    const Size s = SizeOf(state);
    const std::size_t n = static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h);
    PagePixels image(n, 0), source(n, 0x123456);
    for (auto _ : state) {
        std::memcpy(image.pixels, source.pixels, n * sizeof(Pixel));
        benchmark::ClobberMemory();
    }
    SetBytes(state, s);
}

// One full-client operation; clipped (state.range(1)) through the ellipse of
// the client box, as the face is.
template <class Draw>
void RunFull(benchmark::State& state, Draw draw) {
    const Size s = SizeOf(state);
    Image image(s.w, s.h);
    SoftwareCanvas canvas(image);
    if (state.range(1)) canvas.SetClipEllipse(0, 0, s.w, s.h);
    COLORREF c = 0;
    for (auto _ : state) {
        draw(canvas, s, ++c & 0xFFFFFF);
        benchmark::ClobberMemory();
    }
    SetBytes(state, s);
}

void BM_FillRectangle(benchmark::State& state) {
    RunFull(state, [](Canvas& c, Size s, COLORREF k) { c.FillRectangle(0, 0, s.w, s.h, k); });
}
void BM_FillCircle(benchmark::State& state) {
    RunFull(state, [](Canvas& c, Size s, COLORREF k) {
        const int r = (std::min(s.w, s.h) - 1) / 2;
        c.FillCircle(s.w / 2, s.h / 2, r, k);
    });
}
void BM_FillEllipse(benchmark::State& state) {
    RunFull(state, [](Canvas& c, Size s, COLORREF k) { c.FillEllipse(0, 0, s.w, s.h, k); });
}
void BM_FillChord(benchmark::State& state) {
    // The lower half of the yin-yang disc.
    RunFull(state, [](Canvas& c, Size s, COLORREF k) {
        const int r = std::min(s.w, s.h) / 2;
        c.FillChord(s.w / 2, s.h / 2, r, s.w / 2 - r, s.h / 2, s.w / 2 + r, s.h / 2, k);
    });
}
void BM_FillPolygon(benchmark::State& state) {
    // A five-pointed star over the whole client (the Pentagon pattern).
    RunFull(state, [](Canvas& c, Size s, COLORREF k) {
        const Point star[] = {{s.w / 2, 0},
                              {s.w * 81 / 100, s.h - 1},
                              {0, s.h * 38 / 100},
                              {s.w - 1, s.h * 38 / 100},
                              {s.w * 19 / 100, s.h - 1}};
        c.FillPolygon(star, 5, k);
    });
}
void BM_FillPolygonQuad(benchmark::State& state) {
    // A rectangle as a polygon: the polygon path at full coverage.
    RunFull(state, [](Canvas& c, Size s, COLORREF k) {
        const Point quad[] = {{0, 0}, {s.w, 0}, {s.w, s.h}, {0, s.h}};
        c.FillPolygon(quad, 4, k);
    });
}
void BM_DrawLine(benchmark::State& state) {
    RunFull(state, [](Canvas& c, Size s, COLORREF k) { c.DrawLine(0, 0, s.w, s.h, k); });
}

void BM_StretchUp(benchmark::State& state) {
    const Size s = SizeOf(state);
    Image source(std::max(1, s.w / 3), std::max(1, s.h / 3));
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = Pixel(i * 2654435761u) & 0xFFFFFF;
    RunFull(state, [&](Canvas& c, Size d, COLORREF) {
        c.StretchImage(d.w, d.h, source, source.width, source.height);
    });
}
void BM_StretchDown(benchmark::State& state) {
    const Size s = SizeOf(state);
    Image source(s.w * 2, s.h * 2);
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = Pixel(i * 2654435761u) & 0xFFFFFF;
    RunFull(state, [&](Canvas& c, Size d, COLORREF) {
        c.StretchImage(d.w, d.h, source, source.width, source.height);
    });
}
void BM_CopyImage(benchmark::State& state) {
    const Size s = SizeOf(state);
    Image source(s.w, s.h, 0x123456);
    RunFull(state, [&](Canvas& c, Size d, COLORREF) { c.CopyImage(d.w, d.h, source); });
}
void BM_SetClipEllipse(benchmark::State& state) {
    RunFull(state, [](SoftwareCanvas& c, Size s, COLORREF) { c.SetClipEllipse(0, 0, s.w, s.h); });
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < 3; ++i)
        b->Args({i, 0});
}
void SizesClipped(benchmark::internal::Benchmark* b) {
    for (int clip = 0; clip < 2; ++clip) {
        for (int i = 0; i < 3; ++i)
            b->Args({i, clip});
    }
}

BENCHMARK(BM_FloorFill)->Apply(Sizes);
BENCHMARK(BM_FloorCopy)->Apply(Sizes);
BENCHMARK(BM_FillRectangle)->Apply(SizesClipped);
BENCHMARK(BM_FillCircle)->Apply(SizesClipped);
BENCHMARK(BM_FillEllipse)->Apply(SizesClipped);
BENCHMARK(BM_FillChord)->Apply(SizesClipped);
BENCHMARK(BM_FillPolygon)->Apply(SizesClipped);
BENCHMARK(BM_FillPolygonQuad)->Apply(SizesClipped);
BENCHMARK(BM_DrawLine)->Apply(SizesClipped);
BENCHMARK(BM_StretchUp)->Apply(SizesClipped);
BENCHMARK(BM_StretchDown)->Apply(SizesClipped);
BENCHMARK(BM_CopyImage)->Apply(SizesClipped);
BENCHMARK(BM_SetClipEllipse)->Apply(Sizes);

// Small shapes, per call, on a 1024 x 1024 face: a 5 x 5 tick dot, hand
// polygons of a 100-pixel and of a 48-pixel clock, a thin-line hand, a tick
// rectangle, a small chord.
template <class Draw>
void RunSmall(benchmark::State& state, Draw draw) {
    Image image(1024, 1024);
    SoftwareCanvas canvas(image);
    if (state.range(0)) canvas.SetClipEllipse(0, 0, 1024, 1024);
    int i = 0;
    for (auto _ : state) {
        draw(canvas, (i++ & 255) + 300);
        benchmark::ClobberMemory();
    }
}

void BM_SmallTickDot(benchmark::State& state) {
    RunSmall(state, [](Canvas& c, int p) { c.FillCircle(p, 400, 2, 0x0000FF); });
}
void BM_SmallHandPolygon(benchmark::State& state) {
    RunSmall(state, [](Canvas& c, int p) {
        const Point hand[] = {{p, 500}, {p + 3, 497}, {p + 20, 470}, {p - 3, 503}};
        c.FillPolygon(hand, 4, 0x00FF00);
    });
}
void BM_SmallHandPolygon48(benchmark::State& state) {
    // The minute hand of a 48 x 48 clock: 11 x 14 pixels.
    RunSmall(state, [](Canvas& c, int p) {
        const Point hand[] = {{p, 500}, {p + 2, 499}, {p + 9, 487}, {p - 2, 501}};
        c.FillPolygon(hand, 4, 0x00FF00);
    });
}
void BM_SmallHandLine(benchmark::State& state) {
    RunSmall(state, [](Canvas& c, int p) { c.DrawLine(p, 500, p + 17, 471, 0x000000); });
}
void BM_SmallTickRect(benchmark::State& state) {
    RunSmall(state, [](Canvas& c, int p) { c.FillRectangle(p, 300, p + 3, 306, 0xFF0000); });
}
void BM_SmallChord(benchmark::State& state) {
    RunSmall(state, [](Canvas& c, int p) { c.FillChord(p, 600, 4, p - 4, 600, p + 4, 600, 0xFF00FF); });
}

BENCHMARK(BM_SmallTickDot)->Arg(0)->Arg(1);
BENCHMARK(BM_SmallHandPolygon)->Arg(0)->Arg(1);
BENCHMARK(BM_SmallHandPolygon48)->Arg(0)->Arg(1);
BENCHMARK(BM_SmallHandLine)->Arg(0)->Arg(1);
BENCHMARK(BM_SmallTickRect)->Arg(0)->Arg(1);
BENCHMARK(BM_SmallChord)->Arg(0)->Arg(1);

}  // namespace
}  // namespace sorika
