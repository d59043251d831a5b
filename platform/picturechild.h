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

// The helper's budget is work, not time on the clock: the processor time it may use for one
// picture, start-up included, and the memory it may take for the decoding beyond what it holds
// once started. A busy machine slows the helper down but never makes a picture too costly.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kCpuSeconds = 10;   // our own code runs several times slower under the sanitizers
#else
inline constexpr int kCpuSeconds = 2;
#endif
inline constexpr qint64 kMemoryBytes = 384LL * 1024 * 1024;
// The clock only ends a helper that has been stopped or starved far beyond its budget.
inline constexpr int kBackstopMillis = 30000 * kCpuSeconds;

struct Result {
    QImage image;
    QSize own;   // the size the file itself gives
};

// Why a picture did not come back: its content (the decoder refused it, or the helper answered
// what was not asked), its cost (the helper ran out of its processor time or memory), or this
// machine (no helper to start, or one that got no time to run): only the first two are the
// file's fault.
enum class Failure { None, Content, Cost, Machine };

struct Outcome {
    std::optional<Result> result;
    Failure failure = Failure::None;
};

// The picture in bytes brought within box (keeping its shape when keepAspect; an empty box
// keeps its own size), decoded by the helper. On any failure the helper is killed and nothing of
// its work stays. The size the helper announces is checked against what was asked before any
// pixel is read.
Outcome decode(const QByteArray& bytes, QSize box, bool keepAspect);

// The helper started, in place of the one beside the program (a test's stand-in); an empty path
// goes back to that one.
void useHelperForTests(const QString& path);

// The helper's side: reads the picture from standard input, writes the result to standard
// output. decodeHere is the decoding itself; the return value is the helper's exit code.
using DecodeHere = std::optional<Result> (*)(const QByteArray& bytes, QSize box, bool keepAspect);
int serve(int argc, char** argv, DecodeHere decodeHere);

}  // namespace picturechild
