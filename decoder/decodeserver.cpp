// The decoding helper's side: warms every decoder, locks itself down, then decodes each picture
// it is sent in a forked process of its own, with that picture's own limits of processor time and
// memory, and answers what became of it.
#include "picturechild.h"

#include "decodewire.h"
#include "qtpictures.h"
#include "sandbox.h"

#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace picturechild {
namespace {

constexpr int kSocket = STDIN_FILENO;
constexpr rlim_t kPictureDescriptors = 64;
// The decoding process's exit code for a picture drawn from a placeable metafile (0 for any other).
constexpr int kPictureFromMetafile = 4;

qint64 addressSpaceNow() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const qint64 pages = fields.isEmpty() ? 0 : fields.first().toLongLong(&ok);
    return ok ? pages * ::sysconf(_SC_PAGESIZE) : -1;
}

// The limits of one picture, set in the process that decodes it.
void limitPicture(qint64 addressSpace) {
    // Processor time: SIGXCPU at the soft limit, SIGKILL a second later.
    const rlimit cpu{rlim_t(kCpuSeconds), rlim_t(kCpuSeconds + 1)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    // A decoder that falls over leaves no core file behind, in the current folder or anywhere.
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    // A handful of descriptors: the picture, the pixel file, a font at a time, the threads'
    // wake-up counters; nothing that could hold memory in numbers.
    const rlimit files{kPictureDescriptors, kPictureDescriptors};
    ::setrlimit(RLIMIT_NOFILE, &files);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space up front, so this bound is only
    // set in an ordinary build.
    if (addressSpace > 0) {
        const rlim_t limit = rlim_t(addressSpace + kMemoryBytes);
        const rlimit as{limit, limit};
        ::setrlimit(RLIMIT_AS, &as);
    }
#else
    (void)addressSpace;
#endif
}

// Decodes one picture from input into output; the process's exit code.
[[noreturn]] void decodeOne(DecodeHere decodeHere, const wire::Request& r, int input, int output, qint64 addressSpace) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(kSocket);   // only the pixel file goes back to the program
    limitPicture(addressSpace);
    if (!sandbox::lockDown(sandbox::Role::Picture)) ::_exit(3);
    // The input is the player's file itself, opened read-only by the program (or a memory file
    // of bytes): only a regular file is read, and no more of it than a picture file may hold. A
    // file cut short while it is read is the file's fault, as an unreadable one is.
    struct stat st {};
    if (::fstat(input, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        st.st_size > QtPictureLoader::kMaxFileBytes)
        ::_exit(1);
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    if (st.st_size > 0 && !wire::readAt(input, bytes.data(), std::size_t(st.st_size), 0)) ::_exit(1);
    ::close(input);

    std::optional<Result> d = decodeHere(bytes, QSize(r.boxW, r.boxH), r.keepAspect != 0);
    bytes = QByteArray();
    if (!d || !wire::sensible(d->image.width(), d->image.height()) || !wire::sensible(d->own.width(), d->own.height()))
        ::_exit(1);
    // The pixel file holds no more than the box asked for: a larger picture is the decoder's
    // fault, not the machine's.
    if (r.boxW > 0 && r.boxH > 0 && (d->image.width() > r.boxW || d->image.height() > r.boxH)) ::_exit(1);
    QImage image = std::move(d->image);
    if (!wire::acceptedFormat(image.format())) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) ::_exit(1);
    wire::PixelHeader h;
    h.width = image.width();
    h.height = image.height();
    h.ownWidth = d->own.width();
    h.ownHeight = d->own.height();
    h.format = static_cast<std::int32_t>(image.format());
    if (!wire::writeAll(output, reinterpret_cast<const char*>(&h), sizeof h)) ::_exit(3);
    for (int y = 0; y < image.height(); ++y)
        if (!wire::writeAll(output, reinterpret_cast<const char*>(image.constScanLine(y)), std::size_t(image.width()) * 4))
            ::_exit(3);
    ::_exit(d->metafile ? kPictureFromMetafile : 0);
}

// What the end of the decoding process says of the picture.
wire::Kind judge(int status, const rusage& used) {
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
        case 0:
        case kPictureFromMetafile: return wire::Kind::Picture;
        case 1: return wire::Kind::Content;
        default: return wire::Kind::Machine;
        }
    }
    if (!WIFSIGNALED(status)) return wire::Kind::Machine;
    switch (WTERMSIG(status)) {
    case SIGXCPU:
    case SIGKILL: return wire::Kind::Cost;   // the processor-time limits
    case SIGSYS: return wire::Kind::Content;   // asked the sandbox for a file, a socket or a program
    default:
        // Fallen over: under the memory limit the decoders fail where an allocation did, so a
        // decoder that had taken much of its memory ran out of it; one that had not, choked on
        // the content.
        return qint64(used.ru_maxrss) * 1024 >= kMemoryBytes / 2 ? wire::Kind::Cost : wire::Kind::Content;
    }
}

}  // namespace

int serve(int argc, char** argv, DecodeHere decodeHere, void (*warm)()) {
    (void)argv;
    if (argc != 1) return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Nothing of the program's stays open here but the socket and the standard streams.
    ::close_range(3, ~0U, 0);
    ::signal(SIGPIPE, SIG_IGN);
    if (warm) warm();
    const qint64 addressSpace = addressSpaceNow();
    // The fonts stay readable, so that a picture's text in any face the machine has is drawn; no
    // other file is. A kernel without the confinement leaves the fonts loaded while warming.
    sandbox::confineFilesTo(sandbox::fontFolders());
    // Nothing of the program's or the player's stays open but the socket (the decoders and fonts
    // opened while warming are shut by now; an event counter of Qt's own stays).
    sandbox::closeAllBut({kSocket});
    if (!sandbox::lockDown(sandbox::Role::Server, kSocket)) return 3;

    for (;;) {
        wire::Request r;
        int input = -1, output = -1;
        const wire::Received got = wire::receiveRequest(kSocket, r, input, output);
        if (got == wire::Received::Gone) ::_exit(0);
        if (got != wire::Received::Whole) {
            wire::Answer a;
            a.kind = wire::Kind::Content;
            a.ticket = r.ticket;
            if (!wire::sendAnswer(kSocket, a)) ::_exit(0);
            continue;
        }
        wire::Answer a;
        a.ticket = r.ticket;
        const pid_t pid = ::fork();
        if (pid == 0) decodeOne(decodeHere, r, input, output, addressSpace);
        ::close(input);
        ::close(output);
        if (pid < 0) {
            a.kind = wire::Kind::Machine;
        } else {
            int status = 0;
            rusage used{};
            while (::wait4(pid, &status, 0, &used) < 0 && errno == EINTR) {
            }
            a.kind = judge(status, used);
            a.metafile = a.kind == wire::Kind::Picture && WEXITSTATUS(status) == kPictureFromMetafile ? 1 : 0;
            const long ms = used.ru_utime.tv_sec * 1000L + used.ru_utime.tv_usec / 1000 +
                            used.ru_stime.tv_sec * 1000L + used.ru_stime.tv_usec / 1000;
            a.cpuMillis = std::uint32_t(std::max(0L, ms));
            a.peakKb = std::uint32_t(std::max(0L, used.ru_maxrss));
        }
        // The program has gone: so does the helper, without the clean-up a sandbox would refuse.
        if (!wire::sendAnswer(kSocket, a)) ::_exit(0);
    }
}

}  // namespace picturechild
