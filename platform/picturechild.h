// The decoding helper: one process, started on first need and kept while the program runs, that
// decodes the pictures the player's files name, each under limits of work and memory of its own
// and in a sandbox; no picture file can stall the program, swell its memory or reach outside.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace picturechild {

// The helper's file name; it is looked for where the program's modules are.
inline constexpr const char* kProgram = "mavrin-decode";

// The budget of one picture is work, not time on the clock: the processor time it may use and
// the memory it may take beyond what the helper holds once started. A busy machine slows the
// helper down but never makes a picture too costly.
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
    // The picture was a placeable metafile, drawn straight at the size asked for (a reader of
    // any other format walks every pixel of the file, whatever the size asked for).
    bool metafile = false;
};

// Why a picture did not come back: its content (the decoder refused it, it asked for what a
// picture may not, or the helper answered what was not asked), its cost (the helper ran out of
// processor time or memory for it), or this machine (no helper to start, or one that got no time
// to run): only the first two are the file's fault.
enum class Failure { None, Content, Cost, Machine };

struct Outcome {
    std::optional<Result> result;
    Failure failure = Failure::None;
    int cpuMillis = 0;   // the processor time the picture took in the helper
    int peakKb = 0;      // the most memory the helper held for it
    bool metafile = false;   // what came back was drawn from a placeable metafile
};

// The picture in bytes brought within box (keeping its shape when keepAspect; an empty box keeps
// its own size), decoded by the helper while the caller waits. The size the helper announces is
// checked against what was asked before any pixel is read.
Outcome decode(const QByteArray& bytes, QSize box, bool keepAspect);

// The same while the event loop runs: done is called from the loop with the outcome, never from
// within submit. Requests are served one at a time, in order. Returns a ticket for cancel.
using Done = std::function<void(Outcome)>;
quint64 submit(const QByteArray& bytes, QSize box, bool keepAspect, Done done);
// The same for a picture file the caller has opened read-only: the helper is handed the
// descriptor itself (it is closed here once sent), so the program never reads the file; the
// helper reads it, filters it and decodes it under the picture's limits.
quint64 submitFile(int fd, QSize box, bool keepAspect, Done done);
Outcome decodeFile(int fd, QSize box, bool keepAspect);
// Forgets a request: its done is never called. One the helper is working on is let finish when it
// has only just begun, and ended with the helper otherwise, so a costly picture nobody waits for
// does not hold up the next.
void cancel(quint64 ticket);
// Whether requests are waiting or being served.
bool busy();

// Starts the helper now, so that the first picture does not wait for it (once the first window
// is up).
void warmUp();

// The helper started, in place of the one beside the program (a test's stand-in); an empty path
// goes back to that one. The running helper is ended.
void useHelperForTests(const QString& path);
// The helper's process id, or 0 when none runs (a test's look).
qint64 helperPid();

// The helper's side: loads what decoding needs (warm is run once on sample pictures of every
// format), locks itself down and serves requests from the program until it goes. decodeHere is
// the decoding itself; the return value is the helper's exit code.
using DecodeHere = std::optional<Result> (*)(const QByteArray& bytes, QSize box, bool keepAspect);
int serve(int argc, char** argv, DecodeHere decodeHere, void (*warm)());

// The reply's header as the program reads it from the helper's output: exposed so that it can be
// fuzzed. Fills out when the reply is whole and what was asked (within box, and never larger
// than the picture itself).
enum class Read { Done, Refused };
Read readReply(int fd, QSize box, std::optional<Result>& out);

}  // namespace picturechild
