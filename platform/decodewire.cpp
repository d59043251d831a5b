// The program's and the decoding helper's messages over their socket, and the pixel file.
#include "decodewire.h"

#include "qtpictures.h"

#include <QImage>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace picturechild::wire {

// Passes fixed-size structs as raw memory between two processes, so both must agree on their
// layout. sendRequest attaches two descriptors, which receiveRequest takes out and checks together
// with the fields; sendAnswer and receiveAnswer carry the reply. Interrupted calls are repeated
// throughout. readHeader checks the magic alone, while sensible and acceptedFormat test the size
// and the format separately.
bool sensible(int w, int h) {
    return w > 0 && h > 0 && w <= QtPictureLoader::kMaxSide && h <= QtPictureLoader::kMaxSide &&
           std::int64_t(w) * h <= QtPictureLoader::kMaxPixels;
}

bool acceptedFormat(int f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// One write may take only part of the data: of 10 bytes, 4 may go first and 6 on the next turn. A
// return of 0 counts as failure, so the loop cannot spin.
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

bool readAt(int fd, char* into, std::size_t size, std::size_t offset) {
    while (size > 0) {
        // pread leaves the descriptor's own file position alone, so reads do not depend on what
        // was read or written through it before.
        const ssize_t n = ::pread(fd, into, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        size -= std::size_t(n);
        offset += std::size_t(n);
    }
    return true;
}

bool readHeader(int fd, PixelHeader& h) {
    return readAt(fd, reinterpret_cast<char*>(&h), sizeof h, 0) && h.magic == kPixelMagic;
}

bool sendRequest(int socket, const Request& r, int input, int output) {
    iovec io{const_cast<Request*>(&r), sizeof r};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    // CMSG_LEN counts the header and the two descriptors without the padding at the end;
    // CMSG_SPACE above includes it, as the buffer size must.
    c->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {input, output};
    std::memcpy(CMSG_DATA(c), fds, sizeof fds);
    for (;;) {
        // With MSG_NOSIGNAL a closed peer makes this call fail instead of ending the process with
        // SIGPIPE.
        const ssize_t n = ::sendmsg(socket, &m, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        return n == ssize_t(sizeof r);
    }
}

Received receiveRequest(int socket, Request& r, int& input, int& output) {
    input = output = -1;
    iovec io{&r, sizeof r};
    // Room for four descriptors although two are right, so that a message with one or two too many
    // still has them all listed and closed below.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    ssize_t n;
    // Close-on-exec is set as the descriptors arrive, leaving no moment in which another thread's
    // exec could inherit them.
    while ((n = ::recvmsg(socket, &m, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (n == 0) return Received::Gone;
    if (n < 0) return errno == EAGAIN ? Received::Nothing : Received::Gone;
    int fds[4] = {-1, -1, -1, -1};
    int count = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // The data length is what remains after the header: two descriptors of 4 bytes give 8 / 4
        // = 2.
        const std::size_t k = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < k && count < 4; ++i) std::memcpy(&fds[count++], CMSG_DATA(c) + i * sizeof(int), sizeof(int));
    }
    const bool whole = n == ssize_t(sizeof r) && !(m.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) && count == 2 &&
                       r.magic == kRequestMagic && r.boxW >= 0 && r.boxH >= 0 && r.boxW <= 65536 && r.boxH <= 65536 &&
                       r.keepAspect <= 1;
    // The received descriptors are already open in this process, so refusing the message without
    // closing them would leak them.
    if (!whole) {
        for (int i = 0; i < count; ++i) ::close(fds[i]);
        return Received::Malformed;
    }
    input = fds[0];
    output = fds[1];
    return Received::Whole;
}

bool sendAnswer(int socket, const Answer& a) {
    for (;;) {
        const ssize_t n = ::send(socket, &a, sizeof a, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        return n == ssize_t(sizeof a);
    }
}

Received receiveAnswer(int socket, Answer& a) {
    ssize_t n;
    // MSG_TRUNC makes a message socket report the full length even beyond the buffer, so an
    // overlong answer fails the size check below instead of passing as a cut one.
    while ((n = ::recv(socket, &a, sizeof a, MSG_DONTWAIT | MSG_TRUNC)) < 0 && errno == EINTR) {
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Received::Nothing;
    if (n <= 0) return Received::Gone;
    // The kind is compared as a plain number because the bytes received may hold a value that is
    // no Kind. On Malformed, a may already be overwritten.
    if (n != ssize_t(sizeof a) || a.magic != kAnswerMagic || std::uint32_t(a.kind) > 3 || a.metafile > 1)
        return Received::Malformed;
    return Received::Whole;
}

}  // namespace picturechild::wire
