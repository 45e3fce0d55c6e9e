// The running program, measured from outside on an X server of its own
// (Xvfb): the time from exec to the first painted frame on the screen, the
// resident memory after the start, and how often the idle clock wakes up
// (voluntary context switches of all its threads).  It needs the build's
// sorika and tests/e2e/x11-probe next to this program's folder, and Xvfb.
//
//   bench/clock_process_bench                          everything (10 idle minutes)
//   bench/clock_process_bench --benchmark_filter=Start the quick ones
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string BuildDir() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, static_cast<std::size_t>(n));
    exe = exe.substr(0, exe.rfind('/'));  // <build>/bench
    return exe.substr(0, exe.rfind('/'));
}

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
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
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

struct Started {
    pid_t pid = -1;
    double seconds = 0;
};

// Starts the clock with empty settings in a fresh folder and waits for its
// first frame in the top-right corner.
Started StartClock() {
    // Orphans (the clock, once the probe has gone) come back to us.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    char dir[] = "/tmp/sorika-bench-XXXXXX";
    if (!mkdtemp(dir)) return {};
    setenv("XDG_CONFIG_HOME", dir, 1);
    const std::string runtime = std::string(dir) + "/run";
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string build = BuildDir();
    const std::string command =
        build + "/tests/e2e/x11-probe first-frame 1232 0 48 48 -- " + build + "/sorika";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    Started s;
    long long us = 0;
    int pid = -1;
    if (fscanf(p, "%d %lld", &pid, &us) == 2) {
        s.pid = pid;
        s.seconds = static_cast<double>(us) / 1e6;
    }
    pclose(p);
    return s;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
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

void BM_ExecToFirstFrame(benchmark::State& state) {
    if (!TheDisplay().ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    for (auto _ : state) {
        const Started s = StartClock();
        if (s.pid <= 0) {
            state.SkipWithError("the clock did not paint");
            return;
        }
        state.SetIterationTime(s.seconds);
        Stop(s.pid);
    }
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryAfterStart(benchmark::State& state) {
    if (!TheDisplay().ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    for (auto _ : state) {
        const Started s = StartClock();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::string status = "/proc/" + std::to_string(s.pid) + "/status";
        state.counters["VmRSS_kB"] = static_cast<double>(StatusField(status, "VmRSS"));
        state.counters["RssAnon_kB"] = static_cast<double>(StatusField(status, "RssAnon"));
        state.counters["threads"] = static_cast<double>(StatusField(status, "Threads"));
        Stop(s.pid);
    }
}
BENCHMARK(BM_ResidentMemoryAfterStart)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arg: the idle time in seconds.
void BM_IdleWakeUps(benchmark::State& state) {
    if (!TheDisplay().ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    for (auto _ : state) {
        const Started s = StartClock();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        long main0 = 0, main1 = 0;
        const long all0 = WakeUps(s.pid, &main0);
        std::this_thread::sleep_for(std::chrono::seconds(state.range(0)));
        const long all1 = WakeUps(s.pid, &main1);
        const double minutes = static_cast<double>(state.range(0)) / 60.0;
        state.counters["wakeups_all_threads"] = static_cast<double>(all1 - all0);
        state.counters["wakeups_main_thread"] = static_cast<double>(main1 - main0);
        state.counters["all_per_minute"] = static_cast<double>(all1 - all0) / minutes;
        state.counters["main_per_minute"] = static_cast<double>(main1 - main0) / minutes;
        Stop(s.pid);
    }
}
BENCHMARK(BM_IdleWakeUps)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
