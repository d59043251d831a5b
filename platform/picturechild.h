// The decoding helper: a small program that decodes one picture under limits of time and
// memory of its own, so that no picture file can stall the program or swell its memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace picturechild {

// The helper's file name; it is looked for where the program's modules are.
inline constexpr const char* kProgram = "mavrin-decode";

// Wall-clock time the helper is given for one picture, start-up included, and the memory it
// may take for the decoding beyond what it holds once started.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kMillis = 10000;   // our own code runs several times slower under the sanitizers
#else
inline constexpr int kMillis = 1000;
#endif
inline constexpr qint64 kMemoryBytes = 384LL * 1024 * 1024;

struct Result {
    QImage image;
    QSize own;   // the size the file itself gives
};

// The picture in bytes brought within box (keeping its shape when keepAspect; an empty box
// keeps its own size), decoded by the helper. Nothing when the helper is missing, fails, or
// runs out of its time or memory: the helper is killed and nothing of its work stays.
std::optional<Result> decode(const QByteArray& bytes, QSize box, bool keepAspect);

// The helper's side: reads the picture from standard input, writes the result to standard
// output. decodeHere is the decoding itself; the return value is the helper's exit code.
using DecodeHere = std::optional<Result> (*)(const QByteArray& bytes, QSize box, bool keepAspect);
int serve(int argc, char** argv, DecodeHere decodeHere);

}  // namespace picturechild
