// How soon the first sound after start comes out, on a private PulseAudio server with a null sink:
//   linked    the audio libraries loaded and the player made at start-up (the way it was);
//   prepared  the sound module loaded at the player's first input, 300 ms before the first sound;
//   cold      no input before the first sound: the module is loaded by the sound itself.
// Each case runs in a fresh process (a first sound happens once per process); alternating runs,
// medians printed. The sound is the start chime; "out" is when the output reports it playing.
//
//   mavrin_first_sound_bench [--runs N]
#include "childprocess.h"
#include "lazysound.h"
#include "modules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Create = SoundPlayer* (*)();

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Plays the chime and returns the milliseconds until it is heard, or -1 after 10 s.
double firstSound(SoundPlayer& player) {
    QElapsedTimer t;
    t.start();
    player.play(QStringLiteral("SystemStart"), snd::ALIAS | snd::ASYNC);
    while (!player.audible()) {
        if (t.elapsed() > 10000) return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return t.nsecsElapsed() / 1e6;
}

int child(const std::string& mode, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    double ms = -1;
    if (mode == "linked") {
        const auto create = reinterpret_cast<Create>(modules::resolve(QStringLiteral("mavrin_sound"), "mavrin_sound_create"));
        if (!create) return 3;
        std::unique_ptr<SoundPlayer> player(create());
        settle(300);
        ms = firstSound(*player);
    } else {
        LazySoundPlayer player;
        if (mode == "prepared") player.prepare();
        settle(300);
        ms = firstSound(player);
    }
    std::printf("%.2f\n", ms);
    return ms < 0 ? 4 : 0;
}

int runQuiet(const std::vector<std::string>& argv) {
    int status = 0;
    waitpid(spawnChild(argv), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double runChild(const std::string& self, const std::string& mode) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = spawnChild({self, "--child", mode}, {}, {}, fds[1]);
    close(fds[1]);
    std::string out;
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? std::atof(out.c_str()) : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return child(argv[2], argc, argv);
    int runs = 7;
    if (argc >= 3 && std::string(argv[1]) == "--runs") runs = std::max(1, std::atoi(argv[2]));

    char tmpl[] = "/tmp/mavrin-sound-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string tmp = tmpl, socket = tmp + "/pulse/native";
    std::filesystem::create_directories(tmp + "/pulse");
    setenv("PULSE_RUNTIME_PATH", (tmp + "/pulse").c_str(), 1);
    setenv("PULSE_STATE_PATH", (tmp + "/pulse-state").c_str(), 1);
    unsetenv("PULSE_SERVER");
    const pid_t pulse = spawnChild({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                               "--use-pid-file=no", "--disable-shm=yes", "-n",
                               "--load=module-null-sink sink_name=bench_null",
                               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        up = runQuiet({"pactl", "info"}) == 0;
        if (!up) usleep(100000);
    }
    if (!up) {
        std::fprintf(stderr, "mavrin_first_sound_bench: PulseAudio did not start (is it installed?)\n");
        kill(pulse, SIGKILL);
        return 1;
    }
    runQuiet({"pactl", "set-default-sink", "bench_null"});

    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const char* modes[] = {"linked", "prepared", "cold"};
    std::vector<double> times[3];
    for (const char* m : modes) runChild(self, m);  // warm file caches
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 3; ++k) {
            const double ms = runChild(self, modes[k]);
            if (ms < 0) {
                std::fprintf(stderr, "mavrin_first_sound_bench: the %s run heard nothing\n", modes[k]);
                kill(pulse, SIGKILL);
                return 1;
            }
            times[k].push_back(ms);
        }
    std::printf("first sound after start, medians of %d runs (play request to playing):\n", runs);
    for (int k = 0; k < 3; ++k) std::printf("  %-9s %7.2f ms\n", modes[k], median(times[k]));
    kill(pulse, SIGTERM);
    int status = 0;
    waitpid(pulse, &status, 0);
    std::filesystem::remove_all(tmp);
    return 0;
}
