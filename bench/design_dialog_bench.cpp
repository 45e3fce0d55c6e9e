// One step of the design dialog's thickness slider, as the user drags it:
// the scroll message through the dialog procedure, the rebuild of the face
// and the window's surface shown, and one paint of the clock alone, on the Qt backend's real clock window on
// an X server of its own (Xvfb, with a screen large enough for a 4K client),
// at the client sizes of the first-start clock, full HD and 4K.  Beside it, in the same run, the floor at
// each size: one fill and one copy of a whole client-sized image.
//
//   bench/design_dialog_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/clock.h"
#include "app/clock_settings_io.h"
#include "dialogs/design_dialog.h"
#include "fake_dialogs.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"

namespace {

using namespace sorika;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{48, 48}, {1920, 1080}, {3840, 2160}};

void SetLabel(benchmark::State& state, const Size& s) {
    std::string label = std::to_string(s.w);
    label.append(1, 'x').append(std::to_string(s.h));
    state.SetLabel(label);
}

// A clock whose window has the client size s, showing a busy design:
// Target #1 with the frame colour on and twelve dots, and the design
// dialog open over it (on a fake host: the slider's message is what the
// backend would deliver).
struct ClockWithDialog {
    qt::QtBackend backend;
    std::unique_ptr<Clock> clock;
    testing::FakeDialogHost host;
    DesignDialogState state;

    explicit ClockWithDialog(const Size& s) {
        // Settings at their defaults: the user's own file is not read.
        Platform platform = backend.MakePlatform();
        platform.settings = &NullService<NoSettingsHive>();
        clock = std::make_unique<Clock>(platform);
        LoadClockSettings(*clock);
        DesignRecord& d = clock->settings.Design;
        d.colour[0] = 0x2040C0;
        d.colour[1] = 0xE0E0E0;
        d.colour[2] = 0x30A030;
        d.colour[3] = 0x101010;
        d.tickColour = 0x0000FF;
        d.frameColour = 0x808080;
        d.handThickness = 20;
        d.tickStyle = TickStyle::Type1;
        d.pattern = Pattern::Target1;
        d.frameColourOn = 1;
        const int fx = backend.metrics.FrameWidth(), fy = backend.metrics.FrameHeight();
        WindowCreation creation;
        creation.outer = {0, 0, s.w + 2 * fx, s.h + 2 * fy};
        backend.windows.CreateClockWindow(creation, clock->handler);
        clock->window->Show();
        QApplication::processEvents();
        DesignDialog(*clock, state, host, dlg::Init{0});
    }
};

void BM_SliderStep(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    ClockWithDialog c(s);
    const Rect client = c.clock->window->GetClientRect();
    if (client.Width() != s.w || client.Height() != s.h) {
        state.SkipWithError("the window did not get the client size");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        DesignDialog(*c.clock, c.state, c.host,
                     dlg::Scroll{false, kThicknessSlider, kScrollThumbTrack, 1 + step++ % 40});
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_SliderStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One paint of the clock as the minute timer paints it (the face copied,
// the hands drawn, the window's pixels put on the screen), with the dialog
// closed.
void BM_Paint(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    ClockWithDialog c(s);
    for (auto _ : state) {
        PaintClockNow(*c.clock, *c.clock->window);
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_Paint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The floor: the whole image filled (memset, the fastest write of those
// bytes) and copied (memcpy) once.
void BM_FillAndCopyFloor(benchmark::State& state) {
    const Size s = kSizes[state.range(0)];
    Image from(s.w, s.h, 0);
    Image to(s.w, s.h, 0);
    int byte = 0x12;
    for (auto _ : state) {
        std::memset(from.pixels.data(), byte++ & 0xFF, from.pixels.size() * sizeof(Pixel));
        std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(Pixel));
        benchmark::DoNotOptimize(to.pixels.data());
        benchmark::ClobberMemory();
    }
    SetLabel(state, s);
}
BENCHMARK(BM_FillAndCopyFloor)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

// Starts Xvfb on a display number it picks itself; its pid, or -1.
pid_t StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "3900x2200x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) return -1;
    std::string name(1, ':');  // appended: g++ 12 warns falsely (-Wrestrict) on ":" + string
    name.append(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
    setenv("DISPLAY", name.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_XCB_NO_MITSHM", "1", 1);  // as the program runs
    unsetenv("WAYLAND_DISPLAY");
    return pid;
}

int main(int argc, char** argv) {
    const pid_t xvfb = StartXvfb();
    if (xvfb < 0) {
        std::fprintf(stderr, "design_dialog_bench: cannot start Xvfb\n");
        return 1;
    }
    int status = 1;
    {
        QApplication application(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (!benchmark::ReportUnrecognizedArguments(argc, argv)) {
            benchmark::RunSpecifiedBenchmarks();
            status = 0;
        }
        benchmark::Shutdown();
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return status;
}
