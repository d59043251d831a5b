// SIGTERM, SIGHUP and SIGINT through a pipe into the event loop.
#include "sessionend.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

int g_pipe[2] = {-1, -1};
std::atomic<int> g_taken{0};
std::atomic<bool> g_installed{false};

// Runs on whatever thread the kernel picked: only async-signal-safe calls here.
extern "C" void onEndSignal(int sig) {
    if (g_taken.fetch_add(1) == 0) {
        const char c = static_cast<char>(sig);
        [[maybe_unused]] const ssize_t n = write(g_pipe[1], &c, 1);
        return;
    }
    // Asked again while the first request is being answered: end now, as the signal would.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    bool expected = false;
    if (!g_installed.compare_exchange_strong(expected, true)) return;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_installed = false;
        return;
    }
    struct sigaction sa = {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    // The other two are held off while one is handled, so two at once still count as two.
    for (int s : kSignals) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) {
        // A signal the program was started with ignored stays ignored: nohup's SIGHUP, and the
        // SIGINT of a program a shell put in the background.
        struct sigaction old = {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(s, &sa, nullptr);
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readPipe);
}

SessionEnd::~SessionEnd() {
    if (!m_notifier) return;
    // From here on the signals act as they would on any program: the event loop that answered
    // them is gone.
    for (int s : kSignals) {
        struct sigaction now = {};
        if (sigaction(s, nullptr, &now) == 0 && now.sa_handler == onEndSignal) std::signal(s, SIG_DFL);
    }
    delete m_notifier;
    m_notifier = nullptr;
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_taken = 0;
    g_installed = false;
}

int SessionEnd::signalsTaken() { return g_taken.load(); }

void SessionEnd::readPipe() {
    char c = 0;
    bool any = false;
    int sig = 0;
    while (read(g_pipe[0], &c, 1) == 1) {
        any = true;
        sig = static_cast<unsigned char>(c);
    }
    if (!any) return;
    // Only the first signal reaches the pipe: the request is made once.
    m_notifier->setEnabled(false);
    emit requested(sig);
}
