// Start-up against the floor of our stack: starts Mavrin and a bare Qt main window with a menu
// bar alternately on one private X server (kept up between runs, as on a desktop) and prints,
// for each, the time from launch to its first top-level window being mapped and its resident
// memory a while after that, as medians, with the ratios.
//
//   mavrin_startup_bench [--runs N] [--settle-ms MS] [--program PATH] [--bare PATH]
//
// The program runs from a throw-away copy of its folder (the executable and the files the build
// lays out beside it), with HOME and the XDG folders in a throw-away place too, so nothing of the
// player's is read or written. Each program is killed after its memory is read.
#include "childprocess.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifndef MAVRIN_PROGRAM
#define MAVRIN_PROGRAM ""
#endif
#ifndef MAVRIN_BARE_WINDOW
#define MAVRIN_BARE_WINDOW ""
#endif

namespace {

struct Options {
    int runs = 5;
    int settleMs = 2000;
    std::string program = MAVRIN_PROGRAM;
    std::string bare = MAVRIN_BARE_WINDOW;
};

struct Sample {
    double ms = 0;
    double rssMb = 0;
    int threads = 0;
    std::vector<std::string> libraries;  // the heavy libraries mapped at the memory reading
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "mavrin_startup_bench: %s\n", what.c_str());
    std::exit(1);
}

void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Starts Xvfb on a free display; returns its pid and the display name.
std::pair<pid_t, std::string> startX() {
    int fds[2];
    if (pipe(fds) != 0) fail("pipe failed");
    const pid_t pid = spawnChild({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                  "-nolisten", "tcp"},
                                 {}, "", -1, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) fail("Xvfb did not start (is it installed?)");
    return {pid, ":" + number};
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long statusField(pid_t pid, const std::string& field) {
    std::istringstream in(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

std::vector<std::string> heavyLibraries(pid_t pid) {
    static const char* const watched[] = {"libQt6Multimedia", "libpulse.so", "libsndfile", "libQt6Network",
                                          "libQt6Svg",        "libqsvg",     "libwmf",     "libicudata",
                                          "libgst"};
    const std::string maps = readFile("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    for (const char* w : watched)
        if (maps.find(w) != std::string::npos) found.emplace_back(w);
    return found;
}

class XWatch {
public:
    explicit XWatch(const std::string& display) {
        m_conn = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_conn)) fail("cannot connect to " + display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }
    ~XWatch() { xcb_disconnect(m_conn); }

    void drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) free(e);
    }

    // Waits for the first top-level window to be mapped; false after the time-out.
    bool waitMapped(Clock::time_point deadline) {
        const int fd = xcb_get_file_descriptor(m_conn);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                free(e);
                if (mapped) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
            if (xcb_connection_has_error(m_conn)) fail("the X connection broke");
        }
    }

private:
    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
};

Sample measure(XWatch& x, const std::string& display, const std::string& exe, const fs::path& home,
               const fs::path& dir, int settleMs) {
    x.drain();
    const std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", display},
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / ".config").string()},
        {"XDG_DATA_HOME", (home / ".local/share").string()},
        {"XDG_CACHE_HOME", (home / ".cache").string()},
        {"QT_QPA_PLATFORM", "xcb"},
    };
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawnChild({exe}, env, dir.string());
    if (!x.waitMapped(t0 + std::chrono::seconds(30))) {
        killAndReap(pid);
        fail(exe + " showed no window within 30 s");
    }
    Sample s;
    s.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long rssKb = statusField(pid, "VmRSS");
    if (rssKb < 0) fail(exe + " ended before its memory was read");
    s.rssMb = rssKb / 1024.0;
    s.threads = static_cast<int>(statusField(pid, "Threads"));
    s.libraries = heavyLibraries(pid);
    killAndReap(pid);
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A copy of the program's folder: the executable and what the build laid out beside it.
fs::path copyProgramFolder(const fs::path& exe, const fs::path& into) {
    fs::create_directories(into);
    const fs::path from = exe.parent_path();
    fs::copy_file(exe, into / exe.filename());
    for (const char* name : {"Mavrin.ini", "QelWin32.ini", "theme", "libmavrin_sound.so", "libmavrin_wmf.so",
                             "libmavrin_chart.so"}) {
        if (fs::exists(from / name)) fs::copy(from / name, into / name, fs::copy_options::recursive);
    }
    return into / exe.filename();
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--runs") o.runs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--settle-ms") o.settleMs = std::max(0, std::atoi(value().c_str()));
        else if (a == "--program") o.program = value();
        else if (a == "--bare") o.bare = value();
        else fail("unknown argument " + a);
    }
    if (o.program.empty() || o.bare.empty()) fail("--program and --bare are needed");
    return o;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s.empty() ? "-" : s;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    char tmpl[] = "/tmp/mavrin-startup-XXXXXX";
    if (!mkdtemp(tmpl)) fail("mkdtemp failed");
    const fs::path tmp = tmpl;
    const fs::path program = copyProgramFolder(fs::absolute(o.program), tmp / "prog");
    const fs::path bare = fs::absolute(o.bare);
    fs::create_directories(tmp / "home");

    const auto [xPid, display] = startX();
    int status = 0;
    {
        XWatch x(display);
        struct Run {
            const char* name;
            fs::path exe;
            std::vector<Sample> samples;
        };
        Run runs[] = {{"bare Qt window", bare, {}}, {"Mavrin", program, {}}};
        // One unmeasured start of each first, so both meet warm file caches.
        for (Run& r : runs) measure(x, display, r.exe.string(), tmp / "home", r.exe.parent_path(), 200);
        for (int i = 0; i < o.runs; ++i)
            for (Run& r : runs) {
                r.samples.push_back(measure(x, display, r.exe.string(), tmp / "home", r.exe.parent_path(), o.settleMs));
                std::printf("  run %d  %-15s %7.1f ms  %6.1f MB  %2d threads  %s\n", i + 1, r.name,
                            r.samples.back().ms, r.samples.back().rssMb, r.samples.back().threads,
                            joined(r.samples.back().libraries).c_str());
                std::fflush(stdout);
            }
        double med[2][2];
        for (int k = 0; k < 2; ++k) {
            std::vector<double> ms, mb;
            for (const Sample& s : runs[k].samples) {
                ms.push_back(s.ms);
                mb.push_back(s.rssMb);
            }
            med[k][0] = median(ms);
            med[k][1] = median(mb);
        }
        std::printf("\nmedians of %d alternating runs, Xvfb 1280x1024, memory %.1f s after the window:\n", o.runs,
                    o.settleMs / 1000.0);
        std::printf("  %-15s %8s %10s\n", "program", "window", "memory");
        for (int k = 0; k < 2; ++k)
            std::printf("  %-15s %6.1f ms %7.1f MB\n", runs[k].name, med[k][0], med[k][1]);
        std::printf("  Mavrin / bare   %7.2f x %8.2f x\n", med[1][0] / med[0][0], med[1][1] / med[0][1]);
    }
    kill(xPid, SIGTERM);
    waitpid(xPid, &status, 0);
    fs::remove_all(tmp);
    return 0;
}
