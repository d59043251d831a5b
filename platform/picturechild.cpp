// The decoding helper: started for one picture, fed the file's bytes on standard input through an
// unnamed memory file, its result read back through a pipe; its budget is processor time and
// memory, the clock only a backstop.
#include "picturechild.h"

#include "modules.h"
#include "qtpictures.h"

#include <QFile>
#include <QtGlobal>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace picturechild {
namespace {

constexpr std::array<char, 4> kMagic{'M', 'V', 'P', '1'};
// After the magic: width, height, own width, own height, the image's format.
constexpr int kHeaderInts = 5;

bool acceptedFormat(int f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

bool sensible(int w, int h) {
    return w > 0 && h > 0 && w <= QtPictureLoader::kMaxSide && h <= QtPictureLoader::kMaxSide &&
           qint64(w) * h <= QtPictureLoader::kMaxPixels;
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// Fills size bytes at into from fd before the deadline; false on an early end, an error or time out.
bool readBefore(int fd, char* into, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, into, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        into += n;
        size -= std::size_t(n);
    }
    return true;
}

// True when fd ends before the deadline with nothing more on it.
bool endsBefore(int fd, Clock::time_point deadline) {
    char extra = 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<qint64>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, &extra, 1);
        if (n < 0 && errno == EINTR) continue;
        return n == 0;
    }
}

// What came of reading the answer: all of it; an answer that was not asked for; the helper's end
// of the pipe closed early; the clock run out.
enum class Read { Done, Refused, Ended, Late };

// The helper's answer: a header, checked against what was asked before any pixel is taken in,
// then exactly the pixels it announced.
Read readResult(int fd, Clock::time_point deadline, QSize box, std::optional<Result>& out) {
    std::array<char, kMagic.size() + kHeaderInts * sizeof(qint32)> header{};
    const auto late = [&] { return Clock::now() >= deadline ? Read::Late : Read::Ended; };
    if (!readBefore(fd, header.data(), header.size(), deadline)) return late();
    if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) return Read::Refused;
    std::array<qint32, kHeaderInts> v{};
    std::memcpy(v.data(), header.data() + kMagic.size(), sizeof v);
    const auto [w, h, ownW, ownH, format] = v;
    if (!sensible(w, h) || !sensible(ownW, ownH) || !acceptedFormat(format)) return Read::Refused;
    // Within the box asked for, and never larger than the picture itself.
    if (w > ownW || h > ownH || (!box.isEmpty() && (w > box.width() || h > box.height()))) return Read::Refused;
    QImage image(w, h, static_cast<QImage::Format>(format));
    if (image.isNull() || image.bytesPerLine() != qsizetype(w) * 4) return Read::Refused;
    if (!readBefore(fd, reinterpret_cast<char*>(image.bits()), std::size_t(image.sizeInBytes()), deadline))
        return late();
    if (!endsBefore(fd, deadline)) return late();
    out = Result{std::move(image), QSize(ownW, ownH)};
    return Read::Done;
}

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

}  // namespace

void useHelperForTests(const QString& path) { helperForTests() = path; }

Outcome decode(const QByteArray& bytes, QSize box, bool keepAspect) {
    const QString program = helperPath();
    if (program.isEmpty()) {
        qWarning("mavrin: the picture decoder %s is missing; large pictures are not shown", kProgram);
        return {std::nullopt, Failure::Machine};
    }
    Fd input(::memfd_create("mavrin-picture", MFD_CLOEXEC));
    if (input.get() < 0 || !writeAll(input.get(), bytes.constData(), std::size_t(bytes.size())) ||
        ::lseek(input.get(), 0, SEEK_SET) != 0)
        return {std::nullopt, Failure::Machine};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {std::nullopt, Failure::Machine};
    Fd output(pipeFds[0]);
    Fd childEnd(pipeFds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, childEnd.get(), STDOUT_FILENO);
    const QByteArray path = QFile::encodeName(program);
    const std::string w = std::to_string(box.isEmpty() ? 0 : box.width());
    const std::string h = std::to_string(box.isEmpty() ? 0 : box.height());
    const char* keep = keepAspect ? "1" : "0";
    char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(w.c_str()), const_cast<char*>(h.c_str()),
                    const_cast<char*>(keep), nullptr};
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kBackstopMillis);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    input.reset();
    childEnd.reset();
    if (spawned != 0) return {std::nullopt, Failure::Machine};

    std::optional<Result> result;
    const Read read = readResult(output.get(), deadline, box, result);
    output.reset();
    int status = 0;
    const auto reap = [&](int flags) {
        pid_t r;
        while ((r = ::waitpid(pid, &status, flags)) < 0 && errno == EINTR) {
        }
        return r == pid;
    };
    // Whether the helper ended by itself: one that closed the pipe is on its way out, and is
    // given until the backstop to finish going.
    bool endedAlone = read != Read::Done && reap(WNOHANG);
    while (!endedAlone && read == Read::Ended && Clock::now() < deadline) {
        ::usleep(1000);
        endedAlone = reap(WNOHANG);
    }
    if (!endedAlone) {
        if (read != Read::Done) ::kill(pid, SIGKILL);
        reap(0);
    }
    if (read == Read::Done) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {std::move(result), Failure::None};
        return {std::nullopt, Failure::Content};
    }
    // Stopped by the clock: the helper got no time to work, whatever the picture.
    if (read == Read::Late || (read == Read::Ended && !endedAlone)) return {std::nullopt, Failure::Machine};
    // Still running, but answered what was not asked.
    if (!endedAlone) return {std::nullopt, Failure::Content};
    // Ended by its own limits (SIGXCPU at the soft one, SIGKILL at the hard one) or fallen over
    // under its memory limit: the picture costs more than the helper is given.
    if (WIFSIGNALED(status)) return {std::nullopt, Failure::Cost};
    // Refused by the decoder (1), or an answer cut short by a helper that then ended well (0);
    // any other status is a helper that could not run (126, 127) or was used wrongly (2).
    const bool decoderSaidNo = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
    return {std::nullopt, decoderSaidNo ? Failure::Content : Failure::Machine};
}

namespace {

#if !defined(__SANITIZE_ADDRESS__)
qint64 addressSpaceNow() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const qint64 pages = fields.isEmpty() ? 0 : fields.first().toLongLong(&ok);
    return ok ? pages * ::sysconf(_SC_PAGESIZE) : -1;
}
#endif

void limitSelf() {
    // The budget: processor time (SIGXCPU at the soft limit, SIGKILL a second later).
    const rlimit cpu{rlim_t(kCpuSeconds), rlim_t(kCpuSeconds + 1)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    // A helper that falls over leaves no core file behind, in the current folder or anywhere.
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space up front, so this bound is only
    // set in an ordinary build.
    const qint64 now = addressSpaceNow();
    if (now > 0) {
        const rlim_t limit = rlim_t(now + kMemoryBytes);
        const rlimit as{limit, limit};
        ::setrlimit(RLIMIT_AS, &as);
    }
#endif
}

}  // namespace

int serve(int argc, char** argv, DecodeHere decodeHere) {
    if (argc != 4) return 2;
    const int boxW = std::atoi(argv[1]);
    const int boxH = std::atoi(argv[2]);
    const bool keepAspect = std::strcmp(argv[3], "1") == 0;
    if (boxW < 0 || boxH < 0) return 2;
    ::signal(SIGPIPE, SIG_DFL);
    limitSelf();

    QFile in;
    if (!in.open(STDIN_FILENO, QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = in.read(QtPictureLoader::kMaxFileBytes + 1);
    if (bytes.size() > QtPictureLoader::kMaxFileBytes) return 1;

    std::optional<Result> r = decodeHere(bytes, QSize(boxW, boxH), keepAspect);
    if (!r || !sensible(r->image.width(), r->image.height()) || !sensible(r->own.width(), r->own.height()))
        return 1;
    QImage image = std::move(r->image);
    if (!acceptedFormat(image.format())) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return 1;

    std::array<char, kMagic.size() + kHeaderInts * sizeof(qint32)> header{};
    std::memcpy(header.data(), kMagic.data(), kMagic.size());
    const std::array<qint32, kHeaderInts> v{image.width(), image.height(), r->own.width(), r->own.height(),
                                            static_cast<qint32>(image.format())};
    std::memcpy(header.data() + kMagic.size(), v.data(), sizeof v);
    if (!writeAll(STDOUT_FILENO, header.data(), header.size())) return 1;
    for (int y = 0; y < image.height(); ++y)
        if (!writeAll(STDOUT_FILENO, reinterpret_cast<const char*>(image.constScanLine(y)), std::size_t(image.width()) * 4))
            return 1;
    return 0;
}

}  // namespace picturechild
