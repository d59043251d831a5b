// File attributes, the last-occurrence search, path helpers and the file search.
#include "files.h"

#include "tempprogdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The expected value is the one-based position of the first character of the last match, and 0
// means no match, so a result must be lowered by one before it is used as a QString index.
struct LastPosCase {
    QString text;
    QString find;
    int expected;
};

class LastPosTable : public ::testing::TestWithParam<LastPosCase> {};

TEST_P(LastPosTable, FindsTheLastOccurrence) {
    EXPECT_EQ(LastPos(GetParam().text, GetParam().find), GetParam().expected);
}

// Matches may overlap: "aaa" holds "aa" at 1 and 2, and the answer is 2. An empty search text
// counts as not found rather than matching at the end. The last row counts QString characters, not
// UTF-8 bytes: 音 is 1, the first backslash 2, 効果 3 and 4, the second backslash 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastPosTable,
    ::testing::Values(LastPosCase{QStringLiteral("C:\\WINDOWS\\Media\\a.wav"), QStringLiteral("\\"), 17},
                      LastPosCase{QStringLiteral("a.wav"), QStringLiteral("\\"), 0},
                      LastPosCase{QStringLiteral("aaa"), QStringLiteral("aa"), 2},
                      LastPosCase{QStringLiteral("abcabc"), QStringLiteral("abc"), 4},
                      LastPosCase{QStringLiteral("abc"), QStringLiteral("abc"), 1},
                      LastPosCase{QStringLiteral("ab"), QStringLiteral("abc"), 0},
                      LastPosCase{QStringLiteral("abc"), QString(), 0},
                      LastPosCase{QString(), QStringLiteral("a"), 0},
                      LastPosCase{QString::fromUtf8("音\\効果\\あ.wav"), QStringLiteral("\\"), 5}));

struct DelimCase {
    QString in;
    QString out;
};

class QelDelimTable : public ::testing::TestWithParam<DelimCase> {};

TEST_P(QelDelimTable, EndsInOneSlash) { EXPECT_EQ(QelDelim(GetParam().in), GetParam().out); }

// A slash already at the end is not doubled, so the root stays "/". An empty path also becomes
// "/", which means that a caller passing an unset folder gets the root and not a relative path.
INSTANTIATE_TEST_SUITE_P(Cases, QelDelimTable,
                         ::testing::Values(DelimCase{QStringLiteral("/usr"), QStringLiteral("/usr/")},
                                           DelimCase{QStringLiteral("/"), QStringLiteral("/")},
                                           DelimCase{QStringLiteral("/a/b/"), QStringLiteral("/a/b/")},
                                           DelimCase{QString(), QStringLiteral("/")}));

// The cut is made at whichever separator stands furthest right. In "C:\mixed/dir\b.wav" a search
// for "/" alone would give "dir\b.wav".
TEST(FileNameOf, CutsAfterEitherSeparator) {
    EXPECT_EQ(fileNameOf(QStringLiteral("C:\\WINDOWS\\Media\\chimes.wav")), QStringLiteral("chimes.wav"));
    EXPECT_EQ(fileNameOf(QStringLiteral("/home/u/snd/a.wav")), QStringLiteral("a.wav"));
    EXPECT_EQ(fileNameOf(QStringLiteral("C:\\mixed/dir\\b.wav")), QStringLiteral("b.wav"));
    EXPECT_EQ(fileNameOf(QStringLiteral("plain.wav")), QStringLiteral("plain.wav"));
    // A path that ends in a separator has an empty file name. QString compares null and empty as
    // equal, so this accepts either.
    EXPECT_EQ(fileNameOf(QStringLiteral("/dir/")), QString());
}

class FilesOnDisk : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so this member is constructed afresh
    // every time and a test cannot rely on files written by another.
    TempProgDir dir;
};

// The expected bits add up: 0x20 for a regular file, 0x10 for a folder, and 0x01 on top when the
// owner has no write permission. A read-only file is thus 0x20 + 0x01 = 0x21 and a read-only
// folder 0x11. Since 0 stands for "nothing there", a writable file still needs a bit of its own.
TEST_F(FilesOnDisk, ExistsGivesAttributeBits) {
    const QString file = dir.write(QStringLiteral("a.wav"), "RIFF");
    const QString ro = dir.write(QStringLiteral("ro.wav"), "RIFF");
    ASSERT_TRUE(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString roDir = dir.file(QStringLiteral("rodir"));
    ASSERT_TRUE(QDir().mkpath(roDir));
    ASSERT_TRUE(QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    EXPECT_EQ(F_Exists(file), 0x20);
    EXPECT_EQ(F_Exists(ro), 0x21);
    EXPECT_EQ(F_Exists(dir.path()), 0x10);
    // cleanPath drops a trailing slash, so a folder must be recognised by a path without one.
    EXPECT_EQ(F_Exists(QDir::cleanPath(dir.path())), 0x10);
    EXPECT_EQ(F_Exists(roDir), 0x11);
    EXPECT_EQ(F_Exists(QString()), 0);
    EXPECT_EQ(F_Exists(dir.file(QStringLiteral("missing.wav"))), 0);
    // Here a regular file stands where a folder should be. The system reports this with a
    // different error from a missing name, but the answer is 0 as well.
    EXPECT_EQ(F_Exists(dir.file(QStringLiteral("a.wav/x"))), 0);
    // Gives the owner write access back before the fixture is torn down. The checks above are
    // EXPECTs, which carry on after a failure, so this line is still reached when one of them
    // fails.
    QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FilesOnDisk, SearchLooksInProgramFolderThenCurrentFolderThenPath) {
    TempProgDir cwd;
    TempProgDir onPath;
    dir.write(QStringLiteral("both.wav"), "1");
    cwd.write(QStringLiteral("both.wav"), "2");
    cwd.write(QStringLiteral("cwd.wav"), "2");
    onPath.write(QStringLiteral("path.wav"), "3");
    // A folder whose name looks like a sound file, in the first place searched: the search must
    // not return it.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("folder.wav"))));

    // The current folder and PATH belong to the whole process, so both are saved here and put back
    // at the end; otherwise later tests in the same run would inherit them.
    const QString oldCwd = QDir::currentPath();
    const QByteArray oldPath = qgetenv("PATH");
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // This makes three PATH entries: a folder that does not exist, an empty entry and the real
    // one. The search has to get past the first two to find path.wav.
    qputenv("PATH", "/nonexistent::" + QFile::encodeName(onPath.path()));

    // The file exists in both the program folder and the current folder, so only the order of the
    // search decides which path comes back.
    EXPECT_EQ(searchFile(QStringLiteral("both.wav"), dir.path()), dir.file(QStringLiteral("both.wav")));
    EXPECT_EQ(searchFile(QStringLiteral("cwd.wav"), dir.path()), cwd.file(QStringLiteral("cwd.wav")));
    EXPECT_EQ(searchFile(QStringLiteral("path.wav"), dir.path()), onPath.file(QStringLiteral("path.wav")));
    EXPECT_EQ(searchFile(QStringLiteral("none.wav"), dir.path()), QString());
    EXPECT_EQ(searchFile(QStringLiteral("folder.wav"), dir.path()), QString());
    EXPECT_EQ(searchFile(QString(), dir.path()), QString());
    // An absolute name is found as it stands, even with an empty program folder.
    EXPECT_EQ(searchFile(dir.file(QStringLiteral("both.wav")), QString()), dir.file(QStringLiteral("both.wav")));

    QDir::setCurrent(oldCwd);
    qputenv("PATH", oldPath);
}

TEST_F(FilesOnDisk, RelativeNameWithAFolderIsSearchedToo) {
    dir.write(QStringLiteral("pic/back.bmp"), "BM");
    // The whole relative path is joined to the program folder. Cutting it to "back.bmp" first
    // would find nothing, as the file lies only in pic.
    EXPECT_EQ(searchFile(QStringLiteral("pic/back.bmp"), dir.path()), dir.file(QStringLiteral("pic/back.bmp")));
}

TEST_F(FilesOnDisk, ReadRegularFileReadsFilesOnlyAndNeverWaits) {
    const QString file = dir.write(QStringLiteral("p.bmp"), "0123456789");
    qint64 size = 0;
    EXPECT_EQ(readRegularFile(file, 100, &size), QByteArray("0123456789"));
    EXPECT_EQ(size, 10);
    // Up to one byte past the limit, so a caller can tell a file that is too long.
    EXPECT_EQ(readRegularFile(file, 3), QByteArray("0123"));
    // With a limit of 0 there is still one byte, by the same rule that gives four for a limit of
    // 3. A result longer than the limit means the file was cut.
    EXPECT_EQ(readRegularFile(file, 0), QByteArray("0"));
    // A FIFO with no writer would block an ordinary open for ever; devices never end.
    const QString fifo = dir.file(QStringLiteral("fifo.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(dir.file(QStringLiteral("folder.bmp")));
    // Each of these must give no value at all. /dev/zero shows that the kind of file matters and
    // not just the amount read, because it would readily deliver the bytes asked for.
    for (const QString& notAFile : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/tty"),
                                    dir.file(QStringLiteral("folder.bmp")), dir.file(QStringLiteral("missing.bmp")),
                                    QString()}) {
        EXPECT_FALSE(readRegularFile(notAFile, 100).has_value()) << notAFile.toStdString();
    }
}

TEST_F(FilesOnDisk, OpenRegularFileOpensFilesOnlyWithinTheLimitAndNeverWaits) {
    const QString file = dir.write(QStringLiteral("p.bmp"), "0123456789");
    // The limit is inclusive: the file has 10 bytes and opens with 10. On success the caller owns
    // the descriptor and has to close it.
    const int fd = openRegularFile(file, 10);
    ASSERT_GE(fd, 0);
    char head[4] = {};
    // Reading starts at the first byte, so whatever openRegularFile checks must leave the file
    // offset at 0.
    EXPECT_EQ(::read(fd, head, 4), 4);
    EXPECT_EQ(QByteArray(head, 4), QByteArray("0123"));
    // Read-only: nothing can be written through it.
    EXPECT_LT(::write(fd, "x", 1), 0);
    ::close(fd);
    // One byte too many refuses the file outright, unlike readRegularFile, which returns the
    // beginning of a file that is too long.
    EXPECT_EQ(openRegularFile(file, 9), -1);
    const QString fifo = dir.file(QStringLiteral("fifo.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(dir.file(QStringLiteral("folder.bmp")));
    for (const QString& notAFile : {fifo, QStringLiteral("/dev/zero"), dir.file(QStringLiteral("folder.bmp")),
                                    dir.file(QStringLiteral("missing.bmp")), QString()})
        EXPECT_EQ(openRegularFile(notAFile, 100), -1) << notAFile.toStdString();
}

// The hash kept games compare: BLAKE2b-256 of the whole content, read a piece at a time.
TEST_F(FilesOnDisk, ContentHashIsTheWholeFilesHashReadInPieces) {
    // A fixed digest pins the algorithm and the lower-case hex form without relying on Qt's own
    // hash, which the larger case below is compared with.
    EXPECT_EQ(fileContentHash(dir.write(QStringLiteral("abc.bmp"), "abc"), 100),
              "bddd813c634239723171ef3fee98579b94964e3bb1cb3e427262c8c068d52319");
    // The size is 3145745, an odd number, so with any even piece size the last piece is a short
    // one. The array starts uninitialized, so the loop below must set every byte before the
    // content is used.
    QByteArray large(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i) large[i] = char((i * 131) >> 3);
    const QString file = dir.write(QStringLiteral("large.bmp"), large);
    EXPECT_EQ(fileContentHash(file, large.size()),
              QCryptographicHash::hash(large, QCryptographicHash::Blake2b_256).toHex().toStdString());
    // A file over the limit gives an empty string, never the hash of the part that would fit.
    EXPECT_EQ(fileContentHash(file, large.size() - 1), "");
    // The flag is already set when the call starts, so the hash is given up although the file is
    // within the limit.
    const std::atomic<bool> stop{true};
    EXPECT_EQ(fileContentHash(file, large.size(), &stop), "");
    const QString fifo = dir.file(QStringLiteral("fifo.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(fileContentHash(fifo, 100), "");
}

// Only regular files count. The folder sub.bmp is refused both by its exact name and through the
// pattern "s*.bmp", which matches nothing else here.
TEST_F(FilesOnDisk, AnyFileMatchesTakesFilesAndWildcards) {
    dir.write(QStringLiteral("p1.bmp"), "BM");
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("sub.bmp"))));
    EXPECT_TRUE(anyFileMatches(dir.file(QStringLiteral("p1.bmp"))));
    EXPECT_TRUE(anyFileMatches(dir.file(QStringLiteral("p*.bmp"))));
    EXPECT_TRUE(anyFileMatches(dir.file(QStringLiteral("p?.bmp"))));
    EXPECT_FALSE(anyFileMatches(dir.file(QStringLiteral("q*.bmp"))));
    EXPECT_FALSE(anyFileMatches(dir.file(QStringLiteral("sub.bmp"))));
    EXPECT_FALSE(anyFileMatches(dir.file(QStringLiteral("s*.bmp"))));
    EXPECT_FALSE(anyFileMatches(dir.file(QStringLiteral("missing.bmp"))));
    EXPECT_FALSE(anyFileMatches(QString()));
}

}  // namespace
