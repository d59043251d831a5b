// The decoding helper's failures are told apart: the file's content, its cost, or a machine that
// could not run the helper; only the first two are remembered against the file. A helper that
// announces more than was asked is refused before its pixels are taken in.
#include "picturechild.h"
#include "qtpictures.h"
#include "tempprogdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                        "<rect width=\"8\" height=\"8\" fill=\"#00ff00\"/></svg>";

class HelperFailures : public ::testing::Test {
protected:
    void TearDown() override { picturechild::useHelperForTests({}); }

    // A stand-in helper: a shell script run as the real one is, arguments and all.
    void useScript(const QByteArray& body) {
        const QString path = dir.write(QStringLiteral("helper.sh"), "#!/bin/sh\nulimit -c 0\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        picturechild::useHelperForTests(path);
    }

    TempProgDir dir;
};

struct FailureCase {
    const char* what;
    QByteArray script;   // empty: no helper at all
    picturechild::Failure failure;
};

class HelperFailure : public HelperFailures, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HelperFailure, IsToldApart) {
    if (GetParam().script.isEmpty())
        picturechild::useHelperForTests(dir.file(QStringLiteral("no-such-helper")));
    else
        useScript(GetParam().script);
    const picturechild::Outcome out = picturechild::decode(kSvg, QSize(8, 8), true);
    EXPECT_FALSE(out.result.has_value());
    EXPECT_EQ(out.failure, GetParam().failure) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelperFailure,
    ::testing::Values(FailureCase{"no helper to start", {}, picturechild::Failure::Machine},
                      FailureCase{"the decoder refused the picture", "exit 1\n", picturechild::Failure::Content},
                      FailureCase{"out of processor time", "kill -XCPU $$\n", picturechild::Failure::Cost},
                      FailureCase{"fallen over", "kill -SEGV $$\n", picturechild::Failure::Cost},
                      FailureCase{"a helper that cannot run", "exit 126\n", picturechild::Failure::Machine},
                      FailureCase{"an answer that is no picture", "printf 'XXXXYYYYZZZZ'\nexit 0\n",
                                  picturechild::Failure::Content}));

// A helper that says 8192 x 8192 when 32 x 32 was asked: refused on its header, not after 256 MB.
// It writes its pixels in blocks of 64 KB and counts them; a pipe holds a block or so unread.
TEST_F(HelperFailures, AnAnnouncedSizeBeyondTheRequestIsRefusedBeforeThePixels) {
    const QString count = dir.file(QStringLiteral("blocks"));
    useScript("printf 'MVP1'\n"
              // width, height, own width, own height: 8192 each; format 5 (ARGB32), little-endian
              "printf '\\000\\040\\000\\000\\000\\040\\000\\000\\000\\040\\000\\000\\000\\040\\000\\000\\005\\000\\000\\000'\n"
              "n=0\n"
              "while head -c 65536 /dev/zero; do n=$((n+1)); echo $n > '" + QFile::encodeName(count) + "'; done\n");
    const picturechild::Outcome out = picturechild::decode(kSvg, QSize(32, 32), true);
    EXPECT_FALSE(out.result.has_value());
    EXPECT_EQ(out.failure, picturechild::Failure::Content);
    EXPECT_LE(dir.read(QStringLiteral("blocks")).trimmed().toInt(), 4);
}

// A picture the helper could not be run for is not remembered as a bad file: it loads as soon as
// the helper can run. One the decoder refused stays refused until the file changes.
TEST_F(HelperFailures, OnlyTheFilesOwnFailuresAreRemembered) {
    const QString picture = dir.write(QStringLiteral("green.svg"), kSvg);
    QtPictureLoader loader;
    picturechild::useHelperForTests(dir.file(QStringLiteral("no-such-helper")));
    EXPECT_FALSE(loader.loadFitted(picture, QSize(8, 8)).has_value());
    picturechild::useHelperForTests({});
    const auto loaded = loader.loadFitted(picture, QSize(8, 8));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->image.pixel(4, 4), qRgb(0, 255, 0));
    EXPECT_EQ(loader.counters().decodes, 2);

    const QString refused = dir.write(QStringLiteral("refused.svg"), kSvg + " ");
    useScript("exit 1\n");
    EXPECT_FALSE(loader.loadFitted(refused, QSize(8, 8)).has_value());
    picturechild::useHelperForTests({});
    EXPECT_FALSE(loader.loadFitted(refused, QSize(8, 8)).has_value());
    EXPECT_EQ(loader.counters().cacheHits, 1);
}

}  // namespace
