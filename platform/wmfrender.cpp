// Metafile rendering in a child process (libwmf's gd device, in the metafile module), composed onto white.
#include "wmfrender.h"

#include "modules.h"

#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>


namespace wmfrender {
namespace {

constexpr double kDpi = 96.0;
constexpr int kPlaceableBytes = 22;
constexpr int kHeaderBytes = 18;
// A picture that takes longer than this to draw is given up (libwmf can loop on bad files).
constexpr unsigned kChildSeconds = 5;
// The most the child is ever asked to draw: 256 MB of pixels through the pipe.
constexpr qint64 kMaxRenderPixels = 64LL * 1024 * 1024;

unsigned readU16(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

quint32 readU32(const QByteArray& b, qsizetype at) { return readU16(b, at) | (quint32(readU16(b, at + 2)) << 16); }

int readS16(const QByteArray& b, qsizetype at) { return static_cast<int16_t>(readU16(b, at)); }

struct Records {
    bool wellFormed = false;
    // The first SetWindowExt, width and height in logical units; 0 when there is none.
    int windowW = 0;
    int windowH = 0;
};

// The record chain must lie inside the file; a cheap check before libwmf sees the bytes.
Records walkRecords(const QByteArray& b) {
    Records r;
    const qsizetype header = kPlaceableBytes;
    const unsigned type = readU16(b, header);
    const unsigned headerWords = readU16(b, header + 2);
    if ((type != 1 && type != 2) || headerWords != 9) return r;
    qsizetype at = header + kHeaderBytes;
    while (at + 6 <= b.size()) {
        const quint32 words = readU32(b, at);
        const unsigned function = readU16(b, at + 4);
        if (words < 3 || words > quint32(b.size() - at) / 2) return r;
        if (function == 0) {
            r.wellFormed = true;
            return r;
        }
        if (function == 0x020C && words >= 5 && r.windowW == 0) {
            r.windowH = std::abs(readS16(b, at + 6));
            r.windowW = std::abs(readS16(b, at + 8));
        }
        at += qsizetype(words) * 2;
    }
    // No end record: libwmf plays up to the end of the file, as Windows does.
    r.wellFormed = at == b.size();
    return r;
}

// The drawing itself, in the metafile module (libwmf is loaded only for a metafile).
using DrawTo = int (*)(int fd, const char* data, long size, unsigned w, unsigned h, float frameW, float frameH);

bool& drawingHere() {
    static bool here = false;
    return here;
}

DrawTo drawFunction() {
    static const auto drawTo =
        reinterpret_cast<DrawTo>(modules::resolve(QStringLiteral("mavrin_wmf"), "mavrin_wmf_draw"));
    return drawTo;
}

// In a process that is itself the decoding of one picture: drawn straight into memory, no file
// of any kind made for it.
using DrawInto = int (*)(int* pixels, const char* data, long size, unsigned w, unsigned h, float frameW, float frameH);

DrawInto drawIntoFunction() {
    static const auto drawInto =
        reinterpret_cast<DrawInto>(modules::resolve(QStringLiteral("mavrin_wmf"), "mavrin_wmf_draw_into"));
    return drawInto;
}

std::optional<std::vector<int>> drawHere(const QByteArray& bytes, unsigned w, unsigned h, float frameW, float frameH) {
    const DrawInto drawInto = drawIntoFunction();
    if (!drawInto) return std::nullopt;
    std::vector<int> pixels(std::size_t(w) * h);
    if (drawInto(pixels.data(), bytes.constData(), static_cast<long>(bytes.size()), w, h, frameW, frameH) != 0)
        return std::nullopt;
    return pixels;
}

// libwmf crashes on some damaged files; drawing in a forked child keeps such a file from taking
// the program down with it. The child touches no Qt object and leaves with _exit.
std::optional<std::vector<int>> drawIsolated(const QByteArray& bytes, unsigned w, unsigned h, float frameW,
                                             float frameH) {
    if (drawingHere()) return drawHere(bytes, w, h, frameW, frameH);
    // Loaded here, before the fork: the child only runs code that is already mapped.
    const DrawTo drawTo = drawFunction();
    if (!drawTo) return std::nullopt;
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(kChildSeconds);
        ::_exit(drawTo(fds[1], bytes.constData(), static_cast<long>(bytes.size()), w, h, frameW, frameH));
    }
    ::close(fds[1]);

    std::vector<int> pixels(std::size_t(w) * h);
    char* dst = reinterpret_cast<char*>(pixels.data());
    const std::size_t want = pixels.size() * sizeof(int);
    std::size_t got = 0;
    bool overflow = false;
    for (;;) {
        char spill[256];
        char* into = got < want ? dst + got : spill;
        const std::size_t room = got < want ? want - got : sizeof spill;
        const ssize_t n = ::read(fds[0], into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (got >= want) overflow = true;
        got += std::size_t(n);
    }
    ::close(fds[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != want || overflow) return std::nullopt;
    return pixels;
}

}  // namespace

void drawInThisProcess() {
    drawingHere() = true;
    // Resolved now, while the module can still be found.
    (void)drawIntoFunction();
}

bool prepareDrawing() {
    using Prepare = int (*)();
    const auto prepare = reinterpret_cast<Prepare>(modules::resolve(QStringLiteral("mavrin_wmf"), "mavrin_wmf_prepare"));
    return prepare && prepare() == 0;
}

bool isPlaceable(const QByteArray& bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xD7 &&
           static_cast<unsigned char>(bytes[1]) == 0xCD && static_cast<unsigned char>(bytes[2]) == 0xC6 &&
           static_cast<unsigned char>(bytes[3]) == 0x9A;
}

namespace {

struct Header {
    double wIn = 0;   // the picture in inches
    double hIn = 0;
    unsigned inch = 0;   // logical units per inch
};

// Our own reading of the placeable header: libwmf never sees a file whose header is unusable.
std::optional<Header> readHeader(const QByteArray& bytes) {
    if (!isPlaceable(bytes) || bytes.size() < kPlaceableBytes + kHeaderBytes) return std::nullopt;
    const int left = readS16(bytes, 6);
    const int top = readS16(bytes, 8);
    const int right = readS16(bytes, 10);
    const int bottom = readS16(bytes, 12);
    Header h;
    h.inch = readU16(bytes, 14);
    if (h.inch == 0) return std::nullopt;
    h.wIn = std::abs(right - left) / static_cast<double>(h.inch);
    h.hIn = std::abs(bottom - top) / static_cast<double>(h.inch);
    return h;
}

}  // namespace

std::optional<QSize> naturalSize(const QByteArray& bytes) {
    const auto header = readHeader(bytes);
    if (!header) return std::nullopt;
    // At most 65535 units at 1 unit per inch: well within an int.
    const long w = std::lround(header->wIn * kDpi);
    const long h = std::lround(header->hIn * kDpi);
    if (w <= 0 || h <= 0) return std::nullopt;
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

std::optional<QImage> render(const QByteArray& bytes, QSize size) {
    const auto header = readHeader(bytes);
    if (!header || size.isEmpty()) return std::nullopt;
    // The caller keeps the size within its own limits; this one only guards the child's buffer.
    const long w = size.width();
    const long h = size.height();
    if (static_cast<qint64>(w) * h > kMaxRenderPixels) return std::nullopt;
    const double wIn = header->wIn;
    const double hIn = header->hIn;
    const unsigned inch = header->inch;
    const Records records = walkRecords(bytes);
    if (!records.wellFormed) return std::nullopt;

    // libwmf lays the drawing out at 72 units per inch of the header, from the window origin.
    // Windows stretches the window the metafile sets over the whole picture, so that window
    // is the frame; without one, the header's rectangle is.
    const double unit = 72.0 / inch;
    const float frameW = static_cast<float>(records.windowW > 0 ? records.windowW * unit : wIn * 72.0);
    const float frameH = static_cast<float>(records.windowH > 0 ? records.windowH * unit : hIn * 72.0);

    const auto pixels = drawIsolated(bytes, unsigned(w), unsigned(h), frameW, frameH);
    if (!pixels) return std::nullopt;

    // gd keeps 7-bit alpha, 0 opaque, 127 clear; whatever is clear shows the white fill.
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (img.isNull()) return std::nullopt;
    for (long y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
        for (long x = 0; x < w; ++x) {
            const unsigned p = static_cast<unsigned>((*pixels)[std::size_t(y * w + x)]);
            const int a = 127 - static_cast<int>((p >> 24) & 0x7F);
            auto mix = [a](int c) { return (c * a + 255 * (127 - a) + 63) / 127; };
            line[x] = qRgb(mix((p >> 16) & 0xFF), mix((p >> 8) & 0xFF), mix(p & 0xFF));
        }
    }
    return img;
}

}  // namespace wmfrender
