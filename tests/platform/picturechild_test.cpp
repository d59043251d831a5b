// The decoding helper: its failures are told apart (the file's content, its cost, or a machine
// that could not run the helper; only the first two are remembered against the file), a helper
// asked to reach a file, a socket or a program is killed, and an answer beyond what was asked is
// refused before its pixels are taken in.
#include "decodewire.h"
#include "picturechild.h"
#include "qtpictures.h"
#include "tempprogdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                        "<rect width=\"8\" height=\"8\" fill=\"#00ff00\"/></svg>";

QString probePath() { return QStringLiteral(MAVRIN_DECODE_PROBE); }

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override { picturechild::useHelperForTests(probePath()); }
    void TearDown() override { picturechild::useHelperForTests({}); }
    TempProgDir dir;
};

struct FailureCase {
    const char* what;
    QByteArray bytes;   // what the stand-in decoder is told to do
    picturechild::Failure failure;
    bool shown;
};

class HelperOutcome : public HelperTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HelperOutcome, IsToldApart) {
    const FailureCase& c = GetParam();
    const picturechild::Outcome out = picturechild::decode(c.bytes, QSize(8, 8), true);
    EXPECT_EQ(out.result.has_value(), c.shown) << c.what;
    EXPECT_EQ(out.failure, c.failure) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelperOutcome,
    ::testing::Values(FailureCase{"a picture", "plain", picturechild::Failure::None, true},
                      FailureCase{"the decoder refused the picture", "refuse", picturechild::Failure::Content, false},
                      FailureCase{"out of processor time", "spin", picturechild::Failure::Cost, false},
                      FailureCase{"fallen over with little memory taken", "crash", picturechild::Failure::Content, false},
                      FailureCase{"an answer larger than asked", "huge", picturechild::Failure::Content, false},
                      // The sandbox: each of these would answer a picture had the call gone through.
                      FailureCase{"opening a file", "open:/etc/passwd", picturechild::Failure::Content, false},
                      FailureCase{"making a socket", "socket", picturechild::Failure::Content, false},
                      FailureCase{"starting a program", "exec", picturechild::Failure::Content, false},
                      FailureCase{"starting a process", "fork", picturechild::Failure::Content, false}));

// The helper is killed at the call, so nothing it asked for happens.
TEST_F(HelperTest, AFileTheHelperWouldMakeIsNeverMade) {
    const QString target = dir.file(QStringLiteral("made-by-the-helper"));
    const picturechild::Outcome out = picturechild::decode("create:" + QFile::encodeName(target), QSize(8, 8), true);
    EXPECT_FALSE(out.result.has_value());
    EXPECT_FALSE(QFile::exists(target));
    // The helper serves the next picture as before.
    EXPECT_TRUE(picturechild::decode("plain", QSize(8, 8), true).result.has_value());
}

TEST_F(HelperTest, NoHelperIsTheMachinesFault) {
    picturechild::useHelperForTests(dir.file(QStringLiteral("no-such-helper")));
    const picturechild::Outcome out = picturechild::decode(kSvg, QSize(8, 8), true);
    EXPECT_FALSE(out.result.has_value());
    EXPECT_EQ(out.failure, picturechild::Failure::Machine);
}

// Without a helper the answer still comes through the loop, as the machine's fault.
TEST_F(HelperTest, NoHelperIsAnsweredThroughTheLoopToo) {
    picturechild::useHelperForTests(dir.file(QStringLiteral("no-such-helper")));
    std::optional<picturechild::Failure> heard;
    picturechild::submit("plain", QSize(8, 8), true, [&heard](picturechild::Outcome o) { heard = o.failure; });
    EXPECT_FALSE(heard.has_value());
    QTRY_VERIFY_WITH_TIMEOUT(heard.has_value(), 5000);
    EXPECT_EQ(*heard, picturechild::Failure::Machine);
}

// One helper serves picture after picture; one killed from outside is started again.
TEST_F(HelperTest, OneHelperServesInTurnAndIsStartedAgainWhenGone) {
    ASSERT_TRUE(picturechild::decode("plain", QSize(8, 8), true).result.has_value());
    const qint64 first = picturechild::helperPid();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(picturechild::decode("refuse", QSize(8, 8), true).failure == picturechild::Failure::Content);
    EXPECT_EQ(picturechild::helperPid(), first);
    ::kill(pid_t(first), SIGKILL);
    // The helper's end closes as it dies: the next request finds it gone and starts another.
    QElapsedTimer t;
    t.start();
    while (::waitpid(pid_t(first), nullptr, WNOHANG) == 0 && t.elapsed() < 5000) ::usleep(1000);
    const picturechild::Outcome out = picturechild::decode("plain", QSize(8, 8), true);
    EXPECT_TRUE(out.result.has_value()) << int(out.failure);
    EXPECT_NE(picturechild::helperPid(), first);
}

// While the event loop runs: answers come in the order asked, and a cancelled one never comes.
TEST_F(HelperTest, AnswersComeThroughTheLoopAndACancelledOneNever) {
    QList<QByteArray> heard;
    auto ask = [&heard](const QByteArray& bytes) {
        return picturechild::submit(bytes, QSize(8, 8), true, [&heard, bytes](picturechild::Outcome o) {
            heard << bytes + (o.result ? "+" : "-");
        });
    };
    ask("plain");
    const quint64 dropped = ask("refuse");
    ask("open:/etc/passwd");
    ask("plain");
    EXPECT_TRUE(heard.isEmpty());   // never from within submit
    picturechild::cancel(dropped);
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 3, 30000);
    EXPECT_EQ(heard, (QList<QByteArray>{"plain+", "open:/etc/passwd-", "plain+"}));
    EXPECT_FALSE(picturechild::busy());
}

// A costly picture nobody waits for any more does not hold up the next one.
TEST_F(HelperTest, ACancelledCostlyPictureIsEndedAtOnce) {
    bool spun = false;
    const quint64 spin = picturechild::submit("spin", QSize(8, 8), true, [&spun](picturechild::Outcome) { spun = true; });
    QTest::qWait(200);
    picturechild::cancel(spin);
    bool plain = false;
    QElapsedTimer t;
    t.start();
    picturechild::submit("plain", QSize(8, 8), true, [&plain](picturechild::Outcome o) { plain = o.result.has_value(); });
    QTRY_VERIFY_WITH_TIMEOUT(plain, 30000);
    EXPECT_FALSE(spun);
    // Well within the processor time the spinning picture was given.
    EXPECT_LT(t.elapsed(), picturechild::kCpuSeconds * 1000);
}

// The pixel file is read only when its header is what was asked and its pixels lie within it.
struct ReplyCase {
    const char* what;
    picturechild::wire::PixelHeader header;
    qint64 pixelBytes;   // written after the header
    QSize box;
    bool taken;
};

class PixelReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PixelReply, IsCheckedBeforeItsPixels) {
    const ReplyCase& c = GetParam();
    const int fd = ::memfd_create("reply", 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, &c.header, sizeof c.header), ssize_t(sizeof c.header));
    ASSERT_EQ(::ftruncate(fd, off_t(sizeof c.header + c.pixelBytes)), 0);
    std::optional<picturechild::Result> out;
    const picturechild::Read r = picturechild::readReply(fd, c.box, out);
    ::close(fd);
    EXPECT_EQ(r == picturechild::Read::Done, c.taken) << c.what;
    EXPECT_EQ(out.has_value(), c.taken) << c.what;
}

picturechild::wire::PixelHeader header(int w, int h, int ownW, int ownH, int format = QImage::Format_RGB32) {
    picturechild::wire::PixelHeader p;
    p.width = w;
    p.height = h;
    p.ownWidth = ownW;
    p.ownHeight = ownH;
    p.format = format;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelReply,
    ::testing::Values(ReplyCase{"what was asked", header(4, 2, 40, 20), 4 * 2 * 4, QSize(4, 4), true},
                      ReplyCase{"larger than the box", header(8192, 8192, 8192, 8192), 0, QSize(32, 32), false},
                      ReplyCase{"larger than the picture", header(8, 8, 4, 4), 8 * 8 * 4, QSize(), false},
                      ReplyCase{"fewer pixels than announced", header(4, 4, 4, 4), 4 * 4 * 4 - 1, QSize(), false},
                      // The program makes the pixel file at the most the box can take, so room
                      // is left after a smaller picture.
                      ReplyCase{"room after the pixels", header(4, 4, 4, 4), 4 * 4 * 4 + 4, QSize(), true},
                      ReplyCase{"a format of another size", header(4, 4, 4, 4, QImage::Format_RGB16), 4 * 4 * 4,
                                QSize(), false},
                      ReplyCase{"no size", header(0, 4, 4, 4), 0, QSize(), false},
                      ReplyCase{"a negative size", header(-4, -4, 4, 4), 64, QSize(), false}));

// Random replies and random requests: never taken unless whole, never a crash.
TEST(DecodeWire, RandomBytesAreRefused) {
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 2000; ++round) {
        QByteArray junk(int(rng.bounded(64)), Qt::Uninitialized);
        for (char& b : junk) b = char(rng.bounded(256));
        if (round % 2 == 0 && junk.size() >= 4) std::memcpy(junk.data(), &picturechild::wire::kPixelMagic, 4);
        const int fd = ::memfd_create("junk", 0);
        ASSERT_EQ(::write(fd, junk.constData(), std::size_t(junk.size())), ssize_t(junk.size()));
        std::optional<picturechild::Result> out;
        EXPECT_EQ(picturechild::readReply(fd, QSize(16, 16), out), picturechild::Read::Refused);
        ::close(fd);

        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
        ASSERT_GE(::send(pair[0], junk.constData(), std::size_t(junk.size()), 0), 0);
        picturechild::wire::Request r;
        int in = -1, outFd = -1;
        EXPECT_NE(picturechild::wire::receiveRequest(pair[1], r, in, outFd), picturechild::wire::Received::Whole);
        EXPECT_EQ(in, -1);
        ::close(pair[0]);
        ::close(pair[1]);
    }
}

// A picture the helper could not be run for is not remembered as a bad file: it loads as soon as
// the helper can run. One the decoder refused stays refused until the file changes.
TEST(HelperFailures, OnlyTheFilesOwnFailuresAreRemembered) {
    TempProgDir dir;
    const QString picture = dir.write(QStringLiteral("green.svg"), kSvg);
    QtPictureLoader loader;
    picturechild::useHelperForTests(dir.file(QStringLiteral("no-such-helper")));
    EXPECT_FALSE(loader.loadFitted(picture, QSize(8, 8)).has_value());
    picturechild::useHelperForTests({});
    const auto loaded = loader.loadFitted(picture, QSize(8, 8));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->image.pixel(4, 4), qRgb(0, 255, 0));
    EXPECT_EQ(loader.counters().decodes, 2);

    const QString refused = dir.write(QStringLiteral("refused.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\"");
    EXPECT_FALSE(loader.loadFitted(refused, QSize(8, 8)).has_value());
    EXPECT_FALSE(loader.loadFitted(refused, QSize(8, 8)).has_value());
    EXPECT_EQ(loader.counters().cacheHits, 1);
}

}  // namespace

namespace {

// The real helper, warmed and locked down, holds nothing of the program's: its socket as its
// input, nowhere as its output and errors, and no other descriptor but the anonymous ones of its
// own runtime (its threads' wake-up counters).
TEST(RealHelper, HoldsOnlyItsSocketAndNothingOfTheProgram) {
    picturechild::useHelperForTests({});
    // A picture decoded first: the helper is past its warming and locked down by then.
    ASSERT_TRUE(QtPictureLoader::loadBytes(kSvg).has_value());
    const qint64 pid = picturechild::helperPid();
    ASSERT_GT(pid, 0);
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList entries = QDir(fds).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    ASSERT_FALSE(entries.isEmpty());
    for (const QString& fd : entries) {
        char raw[256] = {};
        const ssize_t n = ::readlink(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), raw, sizeof raw - 1);
        const QString what = n > 0 ? QString::fromLocal8Bit(raw, int(n)) : QString();
        if (fd == QLatin1String("0")) {
            EXPECT_TRUE(what.startsWith(QLatin1String("socket:"))) << what.toStdString();
        } else if (fd == QLatin1String("1") || fd == QLatin1String("2")) {
            EXPECT_EQ(what, QStringLiteral("/dev/null"));
        } else {
            EXPECT_TRUE(what.startsWith(QLatin1String("anon_inode:"))) << fd.toStdString() << ": " << what.toStdString();
        }
    }
}

}  // namespace
