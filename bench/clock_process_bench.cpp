// The running program, measured from outside on an X server of its own
// (Xvfb): the time from exec to the first painted frame on the screen
// against a bare Qt widget's, the resident memory after the start at three
// sizes, and how often the idle clock wakes up (voluntary context switches
// of all its threads).  It needs the build's sorika, bench/bare_widget and
// tests/e2e/x11-probe, and Xvfb.  SORIKA_BENCH_CLOCKS names other clock
// programs to measure side by side (an older build's, say).
//
//   bench/clock_process_bench                                  everything (16 idle minutes and more)
//   bench/clock_process_bench --benchmark_filter='First|Memory'  the quick ones
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string BuildDir() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, static_cast<std::size_t>(n));
    exe = exe.substr(0, exe.rfind('/'));  // <build>/bench
    return exe.substr(0, exe.rfind('/'));
}

// The screen: large enough for a 4K client and its frame.
constexpr int kScreenWidth = 3900;
constexpr int kScreenHeight = 2200;

// One Xvfb for the whole run, on a display number it picks itself.
class Display {
public:
    Display() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::string screen = std::to_string(kScreenWidth);
            screen += 'x';
            screen += std::to_string(kScreenHeight);
            screen += "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", "-br", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n > 0) name_ = std::string(":").append(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
        setenv("DISPLAY", name_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("SESSION_MANAGER");
    }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ok() const { return !name_.empty(); }

private:
    pid_t pid_ = -1;
    std::string name_;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

// a + b (GCC 12 warns wrongly about operator+ on these).
std::string Key(const std::string& a, const char* b) {
    std::string key = a;
    key += b;
    return key;
}

struct Started {
    pid_t pid = -1;
    double seconds = 0;
    double cpuSeconds = 0;  // processor time of all its threads by then
    std::string folder;     // its settings and runtime folder, removed by Stop
};

// The programs compared: this build's clock, any others named in
// SORIKA_BENCH_CLOCKS (colon-separated paths, e.g. an older build's), and
// a bare Qt widget of the clock's first size started the same way.
struct Program {
    std::string name;
    std::string path;
    bool bare = false;
};

std::vector<Program> Clocks() {
    std::vector<Program> clocks{{"clock", BuildDir() + "/sorika"}};
    if (const char* more = std::getenv("SORIKA_BENCH_CLOCKS")) {
        std::stringstream list(more);
        std::string path;
        while (std::getline(list, path, ':')) {
            if (!path.empty())
                clocks.push_back({Key("clock_", std::to_string(clocks.size() + 1).c_str()), path});
        }
    }
    return clocks;
}

Program BareWidget() { return {"bare_widget", BuildDir() + "/bench/bare_widget", true}; }

// Starts a program with settings of this outer size (0: none stored, the
// first start's 48 x 48) in a fresh folder, at the screen's right edge
// (top: its y, stored only with a size), and waits for its first frame in a 48 x 48 box at the window's
// centre.
Started Start(const Program& program, int width = 0, int height = 0, int top = 0) {
    // Orphans (the clock, once the probe has gone) come back to us.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    char dir[] = "/tmp/sorika-bench-XXXXXX";
    if (!mkdtemp(dir)) return {};
    setenv("XDG_CONFIG_HOME", dir, 1);
    const std::string runtime = std::string(dir) + "/run";
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const int w = width > 0 ? width : 48;
    const int h = height > 0 ? height : 48;
    const int x = kScreenWidth - w;
    if (width > 0) {
        mkdir((std::string(dir) + "/VORANTIK").c_str(), 0700);
        std::ofstream settings(std::string(dir) + "/VORANTIK/SORIKA.reg", std::ios::binary);
        char text[512];
        std::snprintf(text, sizeof text,
                      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VORANTIK\\SORIKA]\r\n"
                      "\"NowX\"=dword:%08x\r\n\"NowY\"=dword:%08x\r\n\"width\"=dword:%08x\r\n"
                      "\"height\"=dword:%08x\r\n",
                      static_cast<unsigned>(x), static_cast<unsigned>(top), static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
        settings << text;
    }
    const std::string build = BuildDir();
    std::string command = build + "/tests/e2e/x11-probe first-frame " + std::to_string(x + w / 2 - 24) + " " +
                          std::to_string(top + h / 2 - 24) + " 48 48 -- " + program.path;
    if (program.bare) {
        command += ' ';
        command += std::to_string(x);
        command += ' ';
        command += std::to_string(top);
    }
    Started s;
    s.folder = dir;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return s;
    long long us = 0;
    long long cpuNs = 0;
    int pid = -1;
    if (fscanf(p, "%d %lld %lld", &pid, &us, &cpuNs) == 3) {
        s.pid = pid;
        s.seconds = static_cast<double>(us) / 1e6;
        // Read by the probe as it saw the frame: nothing the program does
        // after it (while the probe ends) is counted.
        s.cpuSeconds = static_cast<double>(cpuNs) / 1e9;
    }
    pclose(p);
    return s;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Stop(const Started& s) {
    if (s.pid > 0) {
        kill(s.pid, SIGTERM);
        waitpid(s.pid, nullptr, 0);
    }
    if (!s.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s.folder, ignored);
    }
}

long StatusField(const std::string& file, const char* field) {
    std::ifstream in(file);
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    }
    return -1;
}

// Voluntary context switches of every thread of the process.
long WakeUps(pid_t pid, long* mainThread) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long total = 0;
    if (DIR* d = opendir(tasks.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const long n = StatusField(tasks + "/" + e->d_name + "/status", "voluntary_ctxt_switches");
            if (n > 0) total += n;
            if (std::to_string(pid) == e->d_name && mainThread) *mainThread = n;
        }
        closedir(d);
    }
    return total;
}

// Each clock's time over the bare widget's (the last program) in the same
// round, the median over the rounds: a load that comes and goes on the
// machine falls on both starts of a round alike.
double MedianOfRatios(const std::vector<double>& clock, const std::vector<double>& bare) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < clock.size() && r < bare.size(); ++r)
        if (bare[r] > 0) ratios.push_back(clock[r] / bare[r]);
    return Median(ratios);
}

// The clocks and the bare widget started in turn, the order turned round
// each round; medians of the rounds, and each clock's median over the
// widget's (and the median of its ratios round by round); beside the wall
// time, the processor time each had used when its frame was seen (less
// disturbed by other load on the machine).  Args: the rounds (or
// SORIKA_BENCH_ROUNDS), and whether settings are stored (1: a later start
// at the first start's size and place; 0: the first start, which creates
// them).
void BM_ExecToFirstFrame(benchmark::State& state) {
    if (!TheDisplay().ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    std::vector<Program> programs = Clocks();
    programs.push_back(BareWidget());
    std::vector<std::vector<double>> ms(programs.size()), cpu(programs.size());
    const char* roundsAsked = std::getenv("SORIKA_BENCH_ROUNDS");
    const int rounds = roundsAsked != nullptr && std::atoi(roundsAsked) > 0
                           ? std::atoi(roundsAsked)
                           : static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t i = round % 2 == 0 ? k : programs.size() - 1 - k;
                const Started s = state.range(1) != 0 ? Start(programs[i], 48, 48) : Start(programs[i]);
                if (s.pid <= 0) {
                    Stop(s);
                    state.SkipWithError((Key(programs[i].name, " did not paint")).c_str());
                    return;
                }
                ms[i].push_back(s.seconds * 1e3);
                cpu[i].push_back(s.cpuSeconds * 1e3);
                Stop(s);
            }
        }
    }
    const double bare = Median(ms.back());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        state.counters[Key(programs[i].name, "_median_ms")] = Median(ms[i]);
        state.counters[Key(programs[i].name, "_min_ms")] = *std::min_element(ms[i].begin(), ms[i].end());
        state.counters[Key(programs[i].name, "_max_ms")] = *std::max_element(ms[i].begin(), ms[i].end());
        state.counters[Key(programs[i].name, "_cpu_median_ms")] = Median(cpu[i]);
        if (!programs[i].bare) {
            state.counters[Key(programs[i].name, "_x_bare")] = Median(ms[i]) / bare;
            state.counters[Key(programs[i].name, "_cpu_x_bare")] = Median(cpu[i]) / Median(cpu.back());
            state.counters[Key(programs[i].name, "_x_bare_paired")] = MedianOfRatios(ms[i], ms.back());
            state.counters[Key(programs[i].name, "_cpu_x_bare_paired")] = MedianOfRatios(cpu[i], cpu.back());
        }
    }
}
BENCHMARK(BM_ExecToFirstFrame)->Args({41, 0})->Args({41, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

// Memory 2 s after the start at an outer size, the clocks started in turn
// (three rounds, medians), beside the two images a paint needs: the face
// (the client) and the window's image (the whole window).  Args: the outer
// width and height (0: the first start's 48 x 48).
void BM_ResidentMemory(benchmark::State& state) {
    if (!TheDisplay().ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const std::vector<Program> programs = Clocks();
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::vector<double>> rss(programs.size()), anon(programs.size()), shared(programs.size());
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t i = round % 2 == 0 ? k : programs.size() - 1 - k;
                const Started s = Start(programs[i], w, h);
                if (s.pid <= 0) {
                    Stop(s);
                    state.SkipWithError((Key(programs[i].name, " did not paint")).c_str());
                    return;
                }
                std::this_thread::sleep_for(std::chrono::seconds(2));
                const std::string status = "/proc/" + std::to_string(s.pid) + "/status";
                rss[i].push_back(static_cast<double>(StatusField(status, "VmRSS")));
                anon[i].push_back(static_cast<double>(StatusField(status, "RssAnon")));
                shared[i].push_back(static_cast<double>(StatusField(status, "RssShmem")));
                Stop(s);
            }
        }
    }
    const double ow = w > 0 ? w : 48, oh = h > 0 ? h : 48;
    const double images_kB = ((ow - 8) * (oh - 8) + ow * oh) * 4 / 1024;
    state.counters["face_and_store_kB"] = images_kB;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        state.counters[Key(programs[i].name, "_VmRSS_kB")] = Median(rss[i]);
        state.counters[Key(programs[i].name, "_RssAnon_kB")] = Median(anon[i]);
        // Memory shared with the X server (the window's image, when large).
        state.counters[Key(programs[i].name, "_RssShmem_kB")] = Median(shared[i]);
        state.counters[Key(programs[i].name, "_RSS_over_images_kB")] = Median(rss[i]) - images_kB;
    }
}
BENCHMARK(BM_ResidentMemory)
    ->Args({0, 48})
    ->Args({1928, 1088})
    ->Args({3848, 2168})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The clocks left idle side by side, started at once, each its wake-ups
// (voluntary context switches of all its threads and of its main thread)
// over the time.  Clocks too tall to lie one below the other are measured
// one after another instead (a clock started over another might never be
// seen to paint).  Args: the idle time in seconds, the outer width and
// height.
void BM_IdleWakeUps(benchmark::State& state) {
    if (!TheDisplay().ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const std::vector<Program> programs = Clocks();
    const int w = static_cast<int>(state.range(1));
    const int h = static_cast<int>(state.range(2));
    const bool together = static_cast<int>(programs.size()) * 60 + h <= kScreenHeight;
    const auto idle = [&](std::size_t first, std::size_t last) {
        std::vector<Started> started;
        for (std::size_t i = first; i < last; ++i)
            started.push_back(Start(programs[i], w, h, static_cast<int>(i - first) * 60));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        std::vector<long> all0(started.size()), main0(started.size());
        for (std::size_t k = 0; k < started.size(); ++k)
            all0[k] = WakeUps(started[k].pid, &main0[k]);
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        const double minutes = static_cast<double>(state.range(0)) / 60.0;
        for (std::size_t k = 0; k < started.size(); ++k) {
            long main1 = 0;
            const long all1 = WakeUps(started[k].pid, &main1);
            const std::string& name = programs[first + k].name;
            state.counters[Key(name, "_all_per_minute")] = static_cast<double>(all1 - all0[k]) / minutes;
            state.counters[Key(name, "_main_per_minute")] = static_cast<double>(main1 - main0[k]) / minutes;
            Stop(started[k]);
        }
    };
    for (auto _ : state) {
        if (together) {
            idle(0, programs.size());
        } else {
            for (std::size_t i = 0; i < programs.size(); ++i)
                idle(i, i + 1);
        }
    }
}
BENCHMARK(BM_IdleWakeUps)
    ->Args({180, 48, 48})
    ->Args({600, 48, 48})
    ->Args({180, 3848, 2168})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
