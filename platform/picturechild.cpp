// The program's side of the decoding helper: starts it, hands it each picture's bytes in an
// unnamed memory file over a socket, reads the pixels back from another, and tells its failures
// apart; the helper's side (decodeserver.cpp) decodes each picture in a process of its own.
#include "picturechild.h"

#include "decodewire.h"
#include "modules.h"
#include "qtpictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace picturechild {
namespace {

using Clock = std::chrono::steady_clock;

// A request the helper has only just begun is let finish when nobody waits for it any more.
constexpr int kLetFinishMillis = 50;
// How long the program's end waits for the helper to go by itself once its socket is closed.
constexpr int kStopGraceMillis = 250;

QString& helperForTests() {
    static QString path;
    return path;
}

QString helperPath() {
    if (!helperForTests().isEmpty()) return helperForTests();
    for (const QString& folder : modules::searchFolders()) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kProgram);
        if (::access(QFile::encodeName(path).constData(), X_OK) == 0) return path;
    }
    return {};
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : m_fd(o.release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            m_fd = o.release();
        }
        return *this;
    }
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Seals a memory file for good: the helper can neither write into the picture's bytes nor grow
// the pixel file past what was asked for.
bool seal(int fd, int seals) { return ::fcntl(fd, F_ADD_SEALS, seals | F_SEAL_SEAL) == 0; }

// The file the helper writes the pixels into: made here at the most a picture within box can
// take (the header and four bytes a pixel), and sealed at that size, so the helper holds no more
// than that in it whatever it writes. The pages are only taken as they are written.
Fd pixelFile(QSize box) {
    Fd fd(::memfd_create("mavrin-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    const qint64 pixels = box.isEmpty() ? QtPictureLoader::kMaxPixels : qint64(box.width()) * box.height();
    const qint64 bytes = qint64(sizeof(wire::PixelHeader)) + std::min(pixels, QtPictureLoader::kMaxPixels) * 4;
    if (fd.get() < 0 || ::ftruncate(fd.get(), off_t(bytes)) != 0 || !seal(fd.get(), F_SEAL_GROW | F_SEAL_SHRINK))
        return Fd();
    return fd;
}

struct Request {
    quint64 ticket = 0;
    QByteArray bytes;
    Fd file;   // the picture file opened read-only, handed on in place of bytes
    QSize box;
    bool keepAspect = false;
    Done done;
};

// The helper process, its socket, and the requests waiting for it; one is served at a time.
class Service {
public:
    ~Service() { stop(false); }

    quint64 submit(QByteArray bytes, QSize box, bool keepAspect, Done done) {
        return submit(Request{0, std::move(bytes), Fd(), box, keepAspect, std::move(done)});
    }

    quint64 submitFile(int fd, QSize box, bool keepAspect, Done done) {
        return submit(Request{0, QByteArray(), Fd(fd), box, keepAspect, std::move(done)});
    }

    quint64 submit(Request r) {
        const quint64 ticket = ++m_lastTicket;
        r.ticket = ticket;
        m_queue.push_back(std::move(r));
        pump();
        return ticket;
    }

    void cancel(quint64 ticket) {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (it->ticket == ticket) {
                m_queue.erase(it);
                return;
            }
        if (!m_current || m_current->ticket != ticket) return;
        m_current->done = nullptr;
        if (Clock::now() - m_sentAt > std::chrono::milliseconds(kLetFinishMillis)) {
            // The picture is costing its time: end it with the helper, which is started again.
            m_current.reset();
            stop(true);
            deferPump();
        }
    }

    bool busy() const { return m_current.has_value() || !m_queue.empty(); }

    // Serves requests until ticket is answered, the caller waiting.
    void waitFor(quint64 ticket) {
        while (isPending(ticket)) {
            if (!m_current) {
                pump();
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(m_sentAt + backstop() - Clock::now()).count();
            pollfd p{m_socket.get(), POLLIN, 0};
            const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                giveUp(Failure::Machine);
                continue;
            }
            readAnswer();
        }
    }

    void warmUp() {
        if (!running()) start();
    }

    void useHelper(const QString& path) {
        stop(true);
        helperForTests() = path;
    }

    qint64 pid() const { return m_pid; }

private:
    static std::chrono::milliseconds backstop() { return std::chrono::milliseconds(kBackstopMillis); }

    bool running() const { return m_pid > 0; }

    bool isPending(quint64 ticket) const {
        if (m_current && m_current->ticket == ticket) return true;
        for (const Request& r : m_queue)
            if (r.ticket == ticket) return true;
        return false;
    }

    bool start() {
        const QString program = helperPath();
        if (program.isEmpty()) {
            if (!m_warnedMissing)
                qWarning("mavrin: the picture decoder %s is missing; pictures from files are not shown", kProgram);
            m_warnedMissing = true;
            return false;
        }
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
        Fd ours(pair[0]);
        Fd theirs(pair[1]);
        // The socket is its standard input; its output and errors go nowhere, never to the
        // terminal the program was started from, and in a session of its own it has no
        // terminal to type into either.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const QByteArray path = QFile::encodeName(program);
        char* argv[] = {const_cast<char*>(path.constData()), nullptr};
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return false;
        m_pid = pid;
        m_socket = std::move(ours);
        if (QCoreApplication::instance()) {
            m_notifier = std::make_unique<QSocketNotifier>(m_socket.get(), QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readAnswer(); });
            m_backstop = std::make_unique<QTimer>();
            m_backstop->setSingleShot(true);
            QObject::connect(m_backstop.get(), &QTimer::timeout, [this] { giveUp(Failure::Machine); });
        }
        return true;
    }

    // Ends the helper (at once when kill, else by closing its socket) and waits for it. A helper
    // that does not go within a moment of its socket closing (stopped, or starved) is ended, so
    // the program's own end never waits on it.
    void stop(bool kill) {
        m_notifier.reset();
        m_backstop.reset();
        m_socket.reset();
        if (m_pid > 0) {
            if (kill) ::kill(m_pid, SIGKILL);
            const auto deadline = Clock::now() + std::chrono::milliseconds(kStopGraceMillis);
            int status = 0;
            for (;;) {
                const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
                if (got == m_pid || (got < 0 && errno != EINTR)) break;
                if (got == 0 && Clock::now() >= deadline) {
                    ::kill(m_pid, SIGKILL);
                    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
                    }
                    break;
                }
                if (got == 0) ::usleep(2000);
            }
        }
        m_pid = 0;
    }

    // Sends the next request when none is being served.
    void pump() {
        while (!m_current && !m_queue.empty()) {
            Request r = std::move(m_queue.front());
            m_queue.pop_front();
            if (!running() && !start()) {
                finish(std::move(r), Outcome{std::nullopt, Failure::Machine, 0});
                continue;
            }
            // A file goes as the descriptor it was opened with; bytes in a memory file of their own.
            Fd copied(r.file.get() < 0 ? ::memfd_create("mavrin-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING) : -1);
            const Fd& input = r.file.get() >= 0 ? r.file : copied;
            Fd output = pixelFile(r.box);
            if (input.get() < 0 || output.get() < 0 ||
                (copied.get() >= 0 && (!wire::writeAll(copied.get(), r.bytes.constData(), std::size_t(r.bytes.size())) ||
                                       !seal(copied.get(), F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK)))) {
                finish(std::move(r), Outcome{std::nullopt, Failure::Machine, 0});
                continue;
            }
            wire::Request q;
            q.ticket = r.ticket;
            q.boxW = r.box.isEmpty() ? 0 : r.box.width();
            q.boxH = r.box.isEmpty() ? 0 : r.box.height();
            q.keepAspect = r.keepAspect ? 1 : 0;
            if (!wire::sendRequest(m_socket.get(), q, input.get(), output.get())) {
                // The helper has gone: started again for this request.
                stop(true);
                m_queue.push_front(std::move(r));
                if (++m_restartsInARow > 2) {
                    m_restartsInARow = 0;
                    Request lost = std::move(m_queue.front());
                    m_queue.pop_front();
                    finish(std::move(lost), Outcome{std::nullopt, Failure::Machine, 0});
                }
                continue;
            }
            m_restartsInARow = 0;
            r.bytes = QByteArray();   // the helper has its own copy now
            r.file.reset();           // and its own descriptor of the file
            m_output = std::move(output);
            m_current = std::move(r);
            m_sentAt = Clock::now();
            if (m_backstop) m_backstop->start(backstop());
        }
    }

    void deferPump() {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [this] { pump(); }, Qt::QueuedConnection);
    }

    void readAnswer() {
        if (!m_current) {
            // Nothing asked: an answer to a cancelled request is read and dropped.
            wire::Answer a;
            if (wire::receiveAnswer(m_socket.get(), a) == wire::Received::Gone) stop(true);
            return;
        }
        wire::Answer a;
        const wire::Received got = wire::receiveAnswer(m_socket.get(), a);
        if (got == wire::Received::Nothing) return;
        if (got != wire::Received::Whole || a.ticket != m_current->ticket) {
            // The helper went (killed from outside, or out of memory itself) or spoke out of turn.
            giveUp(Failure::Machine);
            return;
        }
        Outcome out;
        out.cpuMillis = int(a.cpuMillis);
        out.peakKb = int(std::min<std::uint32_t>(a.peakKb, INT32_MAX));
        out.metafile = a.kind == wire::Kind::Picture && a.metafile != 0;
        switch (a.kind) {
        case wire::Kind::Picture: {
            std::optional<Result> result;
            if (readReply(m_output.get(), m_current->box, result) == Read::Done) {
                out.result = std::move(result);
            } else {
                out.failure = Failure::Content;
            }
            break;
        }
        case wire::Kind::Content: out.failure = Failure::Content; break;
        case wire::Kind::Cost: out.failure = Failure::Cost; break;
        default: out.failure = Failure::Machine; break;
        }
        m_output.reset();
        if (m_backstop) m_backstop->stop();
        Request r = std::move(*m_current);
        m_current.reset();
        finish(std::move(r), std::move(out));
        deferPump();
        if (!QCoreApplication::instance()) pump();
    }

    // The request being served gets nothing back; the helper is ended and started again.
    void giveUp(Failure why) {
        stop(true);
        m_output.reset();
        if (!m_current) return;
        Request r = std::move(*m_current);
        m_current.reset();
        finish(std::move(r), Outcome{std::nullopt, why, 0});
        deferPump();
    }

    void finish(Request r, Outcome out) {
        if (r.done) r.done(std::move(out));
    }

    pid_t m_pid = 0;
    Fd m_socket;
    Fd m_output;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_backstop;
    std::deque<Request> m_queue;
    std::optional<Request> m_current;
    Clock::time_point m_sentAt;
    quint64 m_lastTicket = 0;
    int m_restartsInARow = 0;
    bool m_warnedMissing = false;
};

Service& service() {
    static Service s;
    return s;
}

}  // namespace

Read readReply(int fd, QSize box, std::optional<Result>& out) {
    wire::PixelHeader h;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !wire::readHeader(fd, h)) return Read::Refused;
    if (!wire::sensible(h.width, h.height) || !wire::sensible(h.ownWidth, h.ownHeight) ||
        !wire::acceptedFormat(h.format))
        return Read::Refused;
    // Within the box asked for, and never larger than the picture itself.
    if (h.width > h.ownWidth || h.height > h.ownHeight ||
        (!box.isEmpty() && (h.width > box.width() || h.height > box.height())))
        return Read::Refused;
    // The pixels announced must lie within the file.
    const qint64 pixels = qint64(h.width) * h.height * 4;
    if (qint64(st.st_size) < qint64(sizeof(wire::PixelHeader)) + pixels) return Read::Refused;
    QImage image(h.width, h.height, static_cast<QImage::Format>(h.format));
    if (image.isNull() || image.bytesPerLine() != qsizetype(h.width) * 4) return Read::Refused;
    if (!wire::readAt(fd, reinterpret_cast<char*>(image.bits()), std::size_t(pixels), sizeof(wire::PixelHeader)))
        return Read::Refused;
    out = Result{std::move(image), QSize(h.ownWidth, h.ownHeight)};
    return Read::Done;
}

Outcome decode(const QByteArray& bytes, QSize box, bool keepAspect) {
    Outcome result{std::nullopt, Failure::Machine, 0};
    const quint64 ticket = service().submit(bytes, box, keepAspect, [&result](Outcome o) { result = std::move(o); });
    service().waitFor(ticket);
    return result;
}

Outcome decodeFile(int fd, QSize box, bool keepAspect) {
    Outcome result{std::nullopt, Failure::Machine, 0};
    const quint64 ticket = service().submitFile(fd, box, keepAspect, [&result](Outcome o) { result = std::move(o); });
    service().waitFor(ticket);
    return result;
}

namespace {

// The asynchronous requests whose answer is still wanted: a cancel after the answer was posted
// to the loop, but before the loop delivered it, still keeps it from its caller.
std::set<quint64>& wanted() {
    static std::set<quint64> tickets;
    return tickets;
}

// done is never called from within submit: an answer ready at once waits for the loop.
quint64 submitQueued(Request r, Done done) {
    auto shared = std::make_shared<Done>(std::move(done));
    auto ticket = std::make_shared<quint64>(0);
    r.done = [shared, ticket](Outcome o) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            // The ticket is read as the answer is delivered: one the helper could not even be
            // started for is answered before submit has handed its ticket out.
            [shared, ticket, o = std::move(o)]() mutable {
                if (wanted().erase(*ticket) == 0) return;
                (*shared)(std::move(o));
            },
            Qt::QueuedConnection);
    };
    *ticket = service().submit(std::move(r));
    wanted().insert(*ticket);
    return *ticket;
}

}  // namespace

quint64 submit(const QByteArray& bytes, QSize box, bool keepAspect, Done done) {
    return submitQueued(Request{0, bytes, Fd(), box, keepAspect, nullptr}, std::move(done));
}

quint64 submitFile(int fd, QSize box, bool keepAspect, Done done) {
    return submitQueued(Request{0, QByteArray(), Fd(fd), box, keepAspect, nullptr}, std::move(done));
}

void cancel(quint64 ticket) {
    wanted().erase(ticket);
    service().cancel(ticket);
}

bool busy() { return service().busy(); }

void warmUp() { service().warmUp(); }

void useHelperForTests(const QString& path) { service().useHelper(path); }

qint64 helperPid() { return service().pid(); }

}  // namespace picturechild
