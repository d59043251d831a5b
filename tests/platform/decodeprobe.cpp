// A stand-in decoding helper: the real helper's serving and sandbox, with a "decoder" that does
// what the picture's bytes tell it, so a test can make it fail in each way a decoder can.
#include "picturechild.h"

#include <QImage>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QImage green(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(0, 255, 0));
    return img;
}

std::optional<picturechild::Result> probe(const QByteArray& bytes, QSize box, bool) {
    const QSize own(8, 8);
    const QImage fine = green(box.isEmpty() ? 8 : std::min(8, box.width()), box.isEmpty() ? 8 : std::min(8, box.height()));
    if (bytes == "plain") return picturechild::Result{fine, own};
    if (bytes == "refuse") return std::nullopt;
    if (bytes == "spin") {
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    }
    if (bytes == "crash") std::abort();
    // Out of processor time at once, inside any file that reaches the helper (an SVG, say).
    if (bytes.contains("probe:xcpu")) ::raise(SIGXCPU);
    if (bytes == "huge") return picturechild::Result{green(4096, 4096), QSize(4096, 4096)};
    // What a decoder led astray might try: each answers a picture only if the sandbox let it.
    if (bytes.startsWith("open:")) {
        const int fd = ::open(bytes.mid(5).constData(), O_RDONLY);
        if (fd >= 0) return picturechild::Result{fine, own};
        return std::nullopt;
    }
    if (bytes.startsWith("create:")) {
        const int fd = ::open(bytes.mid(7).constData(), O_WRONLY | O_CREAT, 0600);
        if (fd >= 0) return picturechild::Result{fine, own};
        return std::nullopt;
    }
    if (bytes == "socket") {
        if (::socket(AF_INET, SOCK_STREAM, 0) >= 0) return picturechild::Result{fine, own};
        return std::nullopt;
    }
    if (bytes == "exec") {
        char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
        ::execv("/bin/true", argv);
        return std::nullopt;
    }
    if (bytes == "fork") {
        if (::fork() >= 0) return picturechild::Result{fine, own};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) { return picturechild::serve(argc, argv, probe, nullptr); }
