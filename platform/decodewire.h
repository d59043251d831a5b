// What the program and the decoding helper say to each other: a request (the picture's bytes and
// an empty file for the pixels, passed as descriptors over a socket), an answer, and the pixel
// file's header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picturechild::wire {

inline constexpr std::uint32_t kRequestMagic = 0x3151564D;   // "MVQ1"
inline constexpr std::uint32_t kAnswerMagic = 0x3141564D;    // "MVA1"
inline constexpr std::uint32_t kPixelMagic = 0x3150564D;     // "MVP1"

struct Request {
    std::uint32_t magic = kRequestMagic;
    std::uint32_t keepAspect = 0;
    std::uint64_t ticket = 0;
    std::int32_t boxW = 0;   // 0 x 0: the picture's own size
    std::int32_t boxH = 0;
};

// What became of a request.
enum class Kind : std::uint32_t {
    Picture = 0,   // the pixel file holds the picture
    Content = 1,   // the decoder refused it, or it asked for what a picture may not
    Cost = 2,      // it ran out of processor time or memory
    Machine = 3,   // the helper could not serve it (no process to decode in)
};

struct Answer {
    std::uint32_t magic = kAnswerMagic;
    Kind kind = Kind::Machine;
    std::uint64_t ticket = 0;
    std::uint32_t cpuMillis = 0;
    std::uint32_t peakKb = 0;   // the most memory the picture's process held
    std::uint32_t metafile = 0;   // 1: the picture was drawn from a placeable metafile
};

struct PixelHeader {
    std::uint32_t magic = kPixelMagic;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t ownWidth = 0;    // the size the file itself gives
    std::int32_t ownHeight = 0;
    std::int32_t format = 0;      // a QImage format of four bytes a pixel
};

bool sensible(int w, int h);
bool acceptedFormat(int format);

bool writeAll(int fd, const char* data, std::size_t size);
// Reads exactly size bytes at offset; false on an early end or an error.
bool readAt(int fd, char* into, std::size_t size, std::size_t offset);
bool readHeader(int fd, PixelHeader& h);

// A request with its two descriptors (the picture, the pixel file).
bool sendRequest(int socket, const Request& r, int input, int output);
enum class Received { Whole, Nothing, Gone, Malformed };
// Whole with both descriptors set (the caller closes them); anything else closes what came.
Received receiveRequest(int socket, Request& r, int& input, int& output);
bool sendAnswer(int socket, const Answer& a);
// Nothing when no answer is waiting yet; Gone when the helper's end is closed.
Received receiveAnswer(int socket, Answer& a);

}  // namespace picturechild::wire
