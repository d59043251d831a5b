// Any bytes as the decoding helper's reply (the pixel file) and as a request on its socket: the
// program takes a reply only when it is whole and what was asked, the helper a request only when
// it is whole with its two descriptors; neither ever crashes or reads past what it was given.
#include "decodewire.h"
#include "picturechild.h"

#include <QSize>

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes choose the box asked for.
    const QSize box(size > 0 ? data[0] : 0, size > 1 ? data[1] : 0);
    const int fd = ::memfd_create("reply", 0);
    if (fd < 0) return 0;
    if (size > 2 && ::write(fd, data + 2, size - 2) != ssize_t(size - 2)) std::abort();
    std::optional<picturechild::Result> out;
    if (picturechild::readReply(fd, box, out) == picturechild::Read::Done) {
        if (!out || out->image.isNull()) std::abort();
        if (!box.isEmpty() && (out->image.width() > box.width() || out->image.height() > box.height())) std::abort();
        if (out->image.width() > out->own.width() || out->image.height() > out->own.height()) std::abort();
    }
    ::close(fd);

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) return 0;
    if (size > 0) (void)::send(pair[0], data, std::min<size_t>(size, 4096), 0);
    ::close(pair[0]);
    picturechild::wire::Request r;
    int in = -1, outFd = -1;
    const auto got = picturechild::wire::receiveRequest(pair[1], r, in, outFd);
    // Bytes alone never carry descriptors: no request is whole.
    if (got == picturechild::wire::Received::Whole || in != -1 || outFd != -1) std::abort();
    ::close(pair[1]);
    return 0;
}
