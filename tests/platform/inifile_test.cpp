// INI files on disk: defaults, capacities in CP932 bytes, CutNul, integers and atomic writes.
#include "inifile.h"

#include "tempprogdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Takes the literal as an array, so N counts the closing NUL and N - 1 drops it. NULs inside the
// text are kept: raw("True\0\0\0\0\0") is 9 bytes, where a QByteArray made from the bare pointer
// would stop after 4.
template <std::size_t N>
QByteArray raw(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

class IniFileTest : public ::testing::Test {
protected:
    TempProgDir dir;
    // One reader serves the whole test, so a second read through it can meet the parsed copy left
    // by the first. GoogleTest builds a new fixture for each test, so no copy passes from one test
    // to the next.
    DiskIniFile ini;
    QString path() const { return dir.file(QStringLiteral("QelWin32.ini")); }
    // Must name the same file as path() and fileBytes(), or a test would prepare one file and
    // check another.
    void writeFile(const QByteArray& bytes) { dir.write(QStringLiteral("QelWin32.ini"), bytes); }
    QByteArray fileBytes() const { return dir.read(QStringLiteral("QelWin32.ini")); }
};

struct ReadCase {
    const char* what;
    QByteArray file;     // empty: no file at all
    QString def;
    int capacity;
    QByteArray value;    // the bytes before the NUL padding
};

// GoogleTest finds this through the argument's namespace and prints the case's description instead
// of the struct's raw bytes when a case fails.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class IniReadText : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

// Checks the whole buffer and not just the text: the length counts the bytes before the padding,
// and the buffer has exactly the capacity asked for. With capacity 9, TrueFalseTrue gives 8 bytes,
// TrueFals, and one NUL.
TEST_P(IniReadText, CutsAndPadsTheValue) {
    const auto& c = GetParam();
    // A null array means that no file is written. The "empty file" case passes "", which is empty
    // but not null, so there a file of zero bytes is created.
    if (!c.file.isNull()) writeFile(c.file);
    const IniRead r = ini.readText(QStringLiteral("Mavrin"), QStringLiteral("Config"), c.def, c.capacity, path());
    EXPECT_EQ(r.length, c.value.size());
    // Fatal on a wrong size, because the two slices below are measured against the capacity.
    ASSERT_EQ(r.buffer.size(), c.capacity);
    EXPECT_EQ(r.buffer.left(r.length), c.value);
    EXPECT_EQ(r.buffer.mid(r.length), QByteArray(c.capacity - r.length, '\0'));
}

// One byte of the capacity is kept for the NUL, and a two-byte character that would not fit whole
// is dropped. With capacity 4 there is room for 3 bytes, so of two such characters the first stays
// (2 bytes) and two NULs follow. A default is encoded to CP932 first and then cut by the same
// rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadText,
    ::testing::Values(
        ReadCase{"missing file gives the default", QByteArray(), QStringLiteral("dflt"), 16, "dflt"},
        ReadCase{"missing key gives the default", "[Mavrin]\r\nOther=1\r\n", QStringLiteral("d"), 8, "d"},
        ReadCase{"missing section gives the default", "[Other]\r\nConfig=1\r\n", QString(), 8, ""},
        ReadCase{"value read", "[mavrin]\r\nconfig = Mavrin.ini\r\n", QStringLiteral("d"), 512, "Mavrin.ini"},
        ReadCase{"empty value is not the default", "[Mavrin]\r\nConfig=\r\n", QStringLiteral("d"), 8, ""},
        ReadCase{"cut to capacity - 1", "[Mavrin]\r\nConfig=TrueFalseTrue\r\n", QString(), 9, "TrueFals"},
        ReadCase{"default cut too", QByteArray(), QStringLiteral("0123456789"), 4, "012"},
        ReadCase{"double-byte character not split", "[Mavrin]\r\nConfig=\x82\xA0\x82\xA2\r\n", QString(), 4,
                 "\x82\xA0"},
        ReadCase{"default in CP932 not split", QByteArray(), u("あい"), 4, "\x82\xA0"},
        ReadCase{"capacity 1 holds only the NUL", "[Mavrin]\r\nConfig=x\r\n", QString(), 1, ""},
        ReadCase{"capacity 0 gives nothing", "[Mavrin]\r\nConfig=x\r\n", QString(), 0, ""},
        ReadCase{"empty file", "", QStringLiteral("d"), 8, "d"}));

TEST_F(IniFileTest, HugeFileReadsAsMissingAndIsNeverRewritten) {
    {
        // The inner block ends the QFile's life, so its buffered bytes are on disk before the
        // reader opens the file.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Mavrin]\r\nConfig=x\r\n");
        // Growing the file leaves the valid section and key at its start. A reader that looked at
        // just the beginning would find x, so getting the default shows that the size was what
        // decided.
        ASSERT_TRUE(f.resize(17LL * 1024 * 1024));
    }
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("d"), 16, path()),
              QStringLiteral("d"));
    EXPECT_FALSE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("y"), path()));
    EXPECT_EQ(QFileInfo(path()).size(), 17LL * 1024 * 1024);
}

// Settings files larger than this are not read and never rewritten.
constexpr qint64 kLimit = 1024 * 1024;

// "[Mavrin]\r\nConfig=x\r\n" followed by empty lines up to size bytes.
QByteArray paddedTo(qint64 size) {
    // This head is 20 bytes long, so size must be at least 20. For kLimit, 1048576 bytes, 1048556
    // newlines are added; the parser sees them as empty lines, and the key stays readable.
    QByteArray b("[Mavrin]\r\nConfig=x\r\n");
    b.append(QByteArray(size - b.size(), '\n'));
    return b;
}

// Pins the boundary as inclusive: 1048576 bytes are read, and one byte more reads as missing and
// refuses writes.
TEST_F(IniFileTest, FileOfTheLimitIsReadAndFileOverItIsLeftAlone) {
    writeFile(paddedTo(kLimit + 1));
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("d"), 16, path()),
              QStringLiteral("d"));
    EXPECT_FALSE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("y"), path()));
    EXPECT_EQ(fileBytes(), paddedTo(kLimit + 1));

    // The same reader is used on purpose: it has just treated this path as unreadable and must
    // notice that the file is now one byte shorter.
    writeFile(paddedTo(kLimit));
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("d"), 16, path()),
              QStringLiteral("x"));
    // A new key would take the file over the limit, where it could never be read again.
    EXPECT_FALSE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("1"), path()));
    // The refused line, O_Mode=1 with its line ending, would have added 10 bytes. The file must
    // come through whole, not cut to fit.
    EXPECT_EQ(fileBytes(), paddedTo(kLimit));
    // A value of the same length keeps it at the limit.
    EXPECT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("y"), path()));
    EXPECT_EQ(fileBytes(), QByteArray(paddedTo(kLimit)).replace("Config=x", "Config=y"));
}

TEST_F(IniFileTest, FolderInPlaceOfTheFileReadsAsMissing) {
    // mkpath makes a folder with the INI file's own name, so the path exists but cannot be opened
    // as a file.
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 3, path()), 3);
    EXPECT_FALSE(ini.writeText(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("1"), path()));
}

TEST_F(IniFileTest, ReadOnlyFileIsLeftAlone) {
    writeFile("[Mavrin]\r\nO_Mode=0\r\n");
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // refusal has to come from looking at the file's own permissions.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(ini.writeText(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("2"), path()));
    EXPECT_EQ(fileBytes(), QByteArray("[Mavrin]\r\nO_Mode=0\r\n"));
    // The value 0 differs from the default 9, which shows that a read-only file is still read.
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 9, path()), 0);
}

// ---- The parsed copy kept for each file ----

const timespec kOldTime{1600000000, 123456789};

// Sets access and modification time to the same value, with nanosecond precision. The helper
// returns void because ASSERT_EQ needs that; a failure ends the helper and marks the test failed,
// but does not stop the caller.
void setModified(const QString& path, const timespec& t) {
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec modifiedOf(const QString& path) {
    // Zeroed first, so a failed stat yields time 0 instead of leftover memory.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Writes into the file as it is (same inode), as an editor saving in place does.
void rewriteInPlace(const QString& path, const QByteArray& bytes) {
    // Truncating keeps the inode but stamps a new modification time. Callers that want the old
    // time must call setModified afterwards; by then the QFile has been destroyed and its buffer
    // written out, so no late write changes the time again.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct EditCase {
    const char* what;
    // Gets the path as an argument because the cases are built outside any test and cannot reach
    // the fixture.
    std::function<void(const QString& path)> edit;
    QString expected;   // View after the edit ("d" when it reads as missing)
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class IniKeptCopy : public IniFileTest, public ::testing::WithParamInterface<EditCase> {};

// The order matters: the file gets its old time before the first read, that read makes the copy,
// and only then does the edit run. The second read must then tell from the file's state whether
// the copy still holds.
TEST_P(IniKeptCopy, ReadsTheFileAgainWhenSizeTimeOrInodeChange) {
    writeFile("[Mavrin]\r\nView=1\r\n");
    setModified(path(), kOldTime);
    const auto view = [&] {
        return ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("d"), 9, path());
    };
    // Fatal, because without a successful first read there would be no copy for the edit to
    // outdate.
    ASSERT_EQ(view(), QStringLiteral("1"));
    GetParam().edit(path());
    EXPECT_EQ(view(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, IniKeptCopy,
    ::testing::Values(
        EditCase{"same size, a nanosecond later",
                 [](const QString& p) {
                     // View=2 is as long as View=1, so size and inode stay the same and the one
                     // nanosecond added below is the sole sign of the change.
                     rewriteInPlace(p, "[Mavrin]\r\nView=2\r\n");
                     setModified(p, {kOldTime.tv_sec, kOldTime.tv_nsec + 1});
                 },
                 QStringLiteral("2")},
        EditCase{"longer, same time",
                 [](const QString& p) {
                     // One byte longer with the time put back, so here the size alone gives the
                     // change away.
                     rewriteInPlace(p, "[Mavrin]\r\nView=22\r\n");
                     setModified(p, kOldTime);
                 },
                 QStringLiteral("22")},
        EditCase{"replaced by another file of the same size and time",
                 [](const QString& p) {
                     // The new file is built while the old one still exists, so the two must have
                     // different inodes. Removing the old file first could let the file system
                     // hand out the same inode number again.
                     const QString other = p + QStringLiteral(".new");
                     rewriteInPlace(other, "[Mavrin]\r\nView=3\r\n");
                     setModified(other, kOldTime);
                     ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(p).constData()), 0);
                 },
                 QStringLiteral("3")},
        EditCase{"removed", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }, QStringLiteral("d")},
        EditCase{"a folder in its place",
                 [](const QString& p) {
                     // The file has to go first, since mkpath cannot make a folder where a file
                     // stands.
                     ASSERT_TRUE(QFile::remove(p));
                     ASSERT_TRUE(QDir().mkpath(p));
                 },
                 QStringLiteral("d")},
        // Size, time and inode all as they were: the copy is used, the file is not read again.
        EditCase{"same size, time and inode",
                 [](const QString& p) {
                     // The file now holds 4 but the expected value is still 1: this is the price
                     // of not reading the file again, and the case pins it as accepted behaviour
                     // for a file with an old time.
                     rewriteInPlace(p, "[Mavrin]\r\nView=4\r\n");
                     setModified(p, kOldTime);
                 },
                 QStringLiteral("1")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A file can change twice within one tick of the file system's clock and keep its time: a copy
// that young is checked against the file's bytes.
TEST_F(IniFileTest, YoungFileIsCheckedAgainstItsBytes) {
    writeFile("[Mavrin]\r\nView=1\r\n");
    ASSERT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("View"), 9, path()), 1);
    // Keeps the time the file system itself gave the file, moments ago. Putting it back after the
    // rewrite leaves size, time and inode unchanged, as in the last case above, but on a young
    // file.
    const timespec written = modifiedOf(path());
    rewriteInPlace(path(), "[Mavrin]\r\nView=2\r\n");
    setModified(path(), written);
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("View"), 9, path()), 2);
}

TEST_F(IniFileTest, OwnWritesAreReadBackAtOnce) {
    // A second reader with its own copy, which has to notice the changes made through the first.
    // The three values are equally long, so the file's size cannot tell it apart from the second
    // round on. It also asks for VIEW, as keys are found in any case.
    DiskIniFile other;
    for (const char* v : {"1", "2", "3"}) {
        ASSERT_TRUE(ini.writeText(QStringLiteral("Mavrin"), QStringLiteral("View"), QString::fromLatin1(v), path()));
        EXPECT_EQ(ini.readRaw(QStringLiteral("Mavrin"), QStringLiteral("View"), path()), QByteArray(v));
        EXPECT_EQ(other.readRaw(QStringLiteral("Mavrin"), QStringLiteral("VIEW"), path()), QByteArray(v));
    }
}

// ---- Several keys in one replace ----

TEST_F(IniFileTest, WriteRawKeepsEveryLineItDoesNotWrite) {
    // Mixes the line endings CRLF, LF and a lone CR, and the last line has no ending at all. One
    // comment has a two-byte character whose second byte is 0x5C, the same as a backslash, so
    // lines must be handled as bytes and not as ASCII text.
    const QByteArray before = raw("; \x83\x52\x83\x81\x83\x93\x83\x67\r\n"
                                  "[Score1]\r\n"
                                  "No1=900,,\x83\x4C\x83\x87\r\n"
                                  "No2=800,,Lu\n"
                                  "a line without an equals sign\r\n"
                                  "\r\n"
                                  "[Other]\n"
                                  "Path=C:\\Program Files\\Qel\r\n"
                                  "\t; \x95\x5C\r"
                                  "[Time1]\r\n"
                                  "No1=100,,Kay");
    writeFile(before);
    const QString score = QStringLiteral("Score1");
    const QString time = QStringLiteral("time1");
    // Five changes in one call: two replace a value, two add a key to a section that exists, and
    // one needs a new section. The caller's time1 must find [Time1], and the keys of one section
    // need not stand next to each other in the list.
    ASSERT_TRUE(ini.writeRaw(path(), {{score, QStringLiteral("No2"), "850,,\x83\x41"},
                                      {time, QStringLiteral("No1"), "90,,Ann"},
                                      {time, QStringLiteral("No2"), "95,,Bo"},
                                      {score, QStringLiteral("No5"), "1,,Z"},
                                      {QStringLiteral("Score3"), QStringLiteral("No1"), "7,,Cy"}}));
    // A replaced line keeps its own ending, so No2 still ends in LF, while new lines get CRLF. No5
    // goes right after the section's last key, before the line without an equals sign. The old
    // last line had no ending and gains CRLF, since No2 and [Score3] now follow it.
    EXPECT_EQ(fileBytes(), raw("; \x83\x52\x83\x81\x83\x93\x83\x67\r\n"
                               "[Score1]\r\n"
                               "No1=900,,\x83\x4C\x83\x87\r\n"
                               "No2=850,,\x83\x41\n"
                               "No5=1,,Z\r\n"
                               "a line without an equals sign\r\n"
                               "\r\n"
                               "[Other]\n"
                               "Path=C:\\Program Files\\Qel\r\n"
                               "\t; \x95\x5C\r"
                               "[Time1]\r\n"
                               "No1=90,,Ann\r\n"
                               "No2=95,,Bo\r\n"
                               "[Score3]\r\n"
                               "No1=7,,Cy\r\n"));
    EXPECT_EQ(ini.readRaw(QStringLiteral("SCORE1"), QStringLiteral("no1"), path()), raw("900,,\x83\x4C\x83\x87"));
}

struct Unwritable {
    const char* what;
    std::function<void(const QString& path)> make;
};

void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.what; }

// A free function, because the lambdas in the case table have no fixture to call writeFile on. The
// file is closed on return, so permissions can be changed right after.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class IniWriteRawRefused : public IniFileTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(IniWriteRawRefused, LeavesTheFileAsItWas) {
    GetParam().make(path());
    const QByteArray before = fileBytes();
    // A folder has no bytes to compare, so whether it is still a folder is checked on its own.
    const bool wasFolder = QFileInfo(path()).isDir();
    // One change fits an existing section and the other needs a new one; a refusal must apply to
    // both, with no half-done result.
    EXPECT_FALSE(ini.writeRaw(path(), {{QStringLiteral("Mavrin"), QStringLiteral("Config"), "new"},
                                       {QStringLiteral("Score1"), QStringLiteral("No1"), "1,,A"}}));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QFileInfo(path()).isDir(), wasFolder);
    // Nothing is left behind next to it either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("QelWin32.ini")});
}

// In the last case the two changes add 22 bytes to a file already at the limit: 2 for new in place
// of x, 10 for the [Score1] line and 10 for the No1 line.
INSTANTIATE_TEST_SUITE_P(
    Files, IniWriteRawRefused,
    ::testing::Values(Unwritable{"read-only",
                                 [](const QString& p) {
                                     // The text must be written before the permissions change, as
                                     // the file could not be opened for writing afterwards.
                                     writeBytes(p, "[Mavrin]\r\nConfig=old\r\n");
                                     ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner));
                                 }},
                      Unwritable{"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
                      Unwritable{"over the size limit", [](const QString& p) { writeBytes(p, paddedTo(kLimit + 1)); }},
                      Unwritable{"would grow over the size limit",
                                 [](const QString& p) { writeBytes(p, paddedTo(kLimit)); }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(IniFileTest, WriteRawGoesThroughASymbolicLinkToItsTarget) {
    const QString target = dir.write(QStringLiteral("real/QelWin32.ini"), "; mine\n[Mavrin]\nO_Mode=0\n");
    ASSERT_TRUE(QFile::link(target, path()));
    // A plain rename onto this path would put a regular file where the link is and leave the
    // target with its old text. The checks below therefore look at the link and at the target
    // separately.
    ASSERT_TRUE(ini.writeRaw(path(), {{QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), "2"},
                                      {QStringLiteral("Mavrin"), QStringLiteral("Snd"), "True"}}));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    // The replaced line keeps its LF, while the added Snd line gets CRLF even though the rest of
    // the file uses LF.
    EXPECT_EQ(dir.read(QStringLiteral("real/QelWin32.ini")), QByteArray("; mine\n[Mavrin]\nO_Mode=2\nSnd=True\r\n"));
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 9, path()), 2);
}

TEST_F(IniFileTest, WritesThatChangeNothingLeaveTheFileUntouched) {
    writeFile("[Mavrin]\r\nO_Mode=1\r\nView=True\r\n");
    setModified(path(), kOldTime);
    // With the file read-only and its time set far back, success can only mean that nothing had to
    // be written; a rewrite would also show as a new modification time.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    // The section is found in any case; a key in another case would be rewritten in that case.
    EXPECT_TRUE(ini.writeRaw(path(), {{QStringLiteral("mavrin"), QStringLiteral("O_Mode"), "1"},
                                      {QStringLiteral("Mavrin"), QStringLiteral("View"), "True"}}));
    const timespec after = modifiedOf(path());
    EXPECT_EQ(after.tv_sec, kOldTime.tv_sec);
    EXPECT_EQ(after.tv_nsec, kOldTime.tv_nsec);
    // A real change to the read-only file is still refused.
    EXPECT_FALSE(ini.writeRaw(path(), {{QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), "2"}}));
    EXPECT_EQ(fileBytes(), QByteArray("[Mavrin]\r\nO_Mode=1\r\nView=True\r\n"));
}

struct IntCase {
    // The whole line as it stands in the file, so that a case can vary the spaces and quotes
    // around the value too.
    const char* line;   // nullptr: key missing
    int def;
    int expected;
};

class IniReadInt : public IniFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IniReadInt, ReadsTheLeadingNumber) {
    const auto& c = GetParam();
    // For a missing key another key fills the section, so the section is found and the key is what
    // is absent.
    writeFile(QByteArray("[Mavrin]\r\n") + (c.line ? c.line : "Other=1") + "\r\n");
    EXPECT_EQ(ReadIniInt(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), c.def, path()), c.expected);
}

// The default stands in for a missing key or an empty value, not for text without a number: abc
// gives 0 although the default is 9. Digits are read up to the first other character, so 12abc
// gives 12, and quotes around the value are removed first.
INSTANTIATE_TEST_SUITE_P(Cases, IniReadInt,
                         ::testing::Values(IntCase{"O_Mode=2", 0, 2}, IntCase{"O_Mode=-5", 0, -5},
                                           IntCase{"O_Mode=12abc", 0, 12}, IntCase{"O_Mode=abc", 9, 0},
                                           IntCase{"O_Mode=", 9, 9}, IntCase{nullptr, 9, 9},
                                           IntCase{"O_Mode = \"7\"", 0, 7}));

TEST_F(IniFileTest, ReadIntOfMissingFileIsTheDefault) {
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 4, path()), 4);
}

TEST_F(IniFileTest, WriteCreatesFolderFileSectionAndKey) {
    // Neither a nor b exists yet, so the first write has to make both folders before the file.
    const QString nested = dir.file(QStringLiteral("a/b/new.ini"));
    ASSERT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("1"), nested));
    ASSERT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("True"), nested));
    ASSERT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("2"), nested));
    // O_Mode was written again after View was added, yet it stays first: a key is replaced where
    // it stands, not moved to the end.
    EXPECT_EQ(dir.read(QStringLiteral("a/b/new.ini")), QByteArray("[Mavrin]\r\nO_Mode=2\r\nView=True\r\n"));
    // QSaveFile leaves nothing behind next to the file
    EXPECT_EQ(QDir(dir.file(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{QStringLiteral("new.ini")});
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineByteForByte) {
    // Starts with the three bytes of a UTF-8 byte order mark, although the text after them is not
    // UTF-8. They must stay as they are, as must the tab, the empty lines and the three kinds of
    // line ending.
    const QByteArray before = raw("\xEF\xBB\xBF; \x83\x52\x83\x81\x83\x93\x83\x67\n"
                                  "[Color1]\n1C = red ; 255\t\n\n"
                                  "[Mavrin]\r\nConfig=Mavrin.ini\r\nO_Mode=0\r\nSnd=False\r\n"
                                  "[Sound]\rSnd_3=\"a b.wav\"\r");
    writeFile(before);
    ASSERT_TRUE(ini.writeText(QStringLiteral("MAVRIN"), QStringLiteral("o_mode"), QStringLiteral("2"), path()));
    QByteArray expected = before;
    // The key takes the caller's spelling while the section line keeps its own, [Mavrin]. Both key
    // texts are 8 bytes long, so nothing after them moves.
    expected.replace("O_Mode=0", "o_mode=2");
    EXPECT_EQ(fileBytes(), expected);
    // Also shows that a lone CR ends a line, as the section and its key are separated by nothing
    // else, and that the quotes are not part of the value.
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Sound"), QStringLiteral("Snd_3"), QString(), 519, path()),
              QStringLiteral("a b.wav"));
}

struct RoundTrip {
    const char* what;
    QString written;
    QByteArray bytes;
    // Kept apart from the written text because the trip can lose characters: whatever CP932 lacks
    // comes back as a question mark.
    QString readBack;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.what; }

class IniCp932 : public IniFileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(IniCp932, WritesAndReadsCp932) {
    const auto& c = GetParam();
    ASSERT_TRUE(ini.writeText(QStringLiteral("Icon"), QStringLiteral("Icon_1"), c.written, path()));
    // There is no file before the write, so the complete contents are known: the new section line,
    // the key and the encoded value, with CRLF endings.
    EXPECT_EQ(fileBytes(), QByteArray("[Icon]\r\nIcon_1=") + c.bytes + "\r\n");
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Icon"), QStringLiteral("Icon_1"), QString(), 519, path()), c.readBack);
}

// In the last case é and the emoji give one question mark each. The emoji takes two UTF-16 units,
// so a conversion unit by unit would give three marks in all instead of two.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniCp932,
    ::testing::Values(RoundTrip{"half-width katakana", u("ｽﾀｰﾄ"), "\xBD\xC0\xB0\xC4", u("ｽﾀｰﾄ")},
                      RoundTrip{"circled one", u("①"), "\x87\x40", u("①")},
                      RoundTrip{"kanji and kana", u("飛車ひしゃ"), "\x94\xF2\x8E\xD4\x82\xD0\x82\xB5\x82\xE1",
                                u("飛車ひしゃ")},
                      RoundTrip{"backslash stays a backslash", u("C:\\W~"), "C:\\W~", u("C:\\W~")},
                      RoundTrip{"characters CP932 lacks become ?", u("aé😀中"), "a??\x92\x86", u("a??中")}));

TEST(Cp932, DecodesWhatItEncodes) {
    const QString all = u("ｱｲｳｴｵ ﾟ ①② あア亜 ＭＳ Ｐゴシック ﾌｧｲﾙが存在しません");
    EXPECT_EQ(fromCp932(toCp932(all)), all);
    // Half-width katakana take one byte each, so four characters become four bytes.
    EXPECT_EQ(toCp932(u("ﾌｧｲﾙ")), QByteArray("\xCC\xA7\xB2\xD9"));
}

TEST(Cp932, EveryAsciiCharacterComesBackAsItWas) {
    // Starts at 0, so a NUL inside a string must survive the trip as well and not end the text.
    for (char16_t c = 0; c < 0x80; ++c) {
        const QString one{QChar(c)};
        EXPECT_EQ(fromCp932(toCp932(one)), one) << int(c);
        EXPECT_EQ(fromCp932(toCp932(QStringLiteral("ab") + one + QStringLiteral("cd"))),
                  QStringLiteral("ab") + one + QStringLiteral("cd"))
            << int(c);
        // The second byte of a CP932 pair can lie in the ASCII range, so an ASCII character right
        // after a two-byte one must neither be drawn into the pair nor be changed by it.
        EXPECT_EQ(toCp932(u("あ") + one), toCp932(u("あ")) + toCp932(one)) << int(c);
    }
}

struct CutNulCase {
    const char* what;
    QByteArray text;
    int n;
    QString expected;
};

void PrintTo(const CutNulCase& c, std::ostream* os) { *os << c.what; }

class CutNulTable : public ::testing::TestWithParam<CutNulCase> {};

TEST_P(CutNulTable, TurnsTheBufferIntoText) {
    EXPECT_EQ(CutNul(GetParam().text, GetParam().n), GetParam().expected);
}

// A positive n takes that many bytes, or all there are. With n at 0 or below, the text is cut at
// the first NUL and its spaces stay; if there is no NUL, the spaces at both ends are trimmed
// instead. So " a " keeps its spaces before a NUL, while "  a b  " without one becomes "a b".
INSTANTIATE_TEST_SUITE_P(
    Cases, CutNulTable,
    ::testing::Values(CutNulCase{"first n bytes", raw("True\0\0\0\0\0"), 4, QStringLiteral("True")},
                      CutNulCase{"n counts bytes, not characters", raw("\x82\xA0\x82\xA2\0\0"), 2, u("あ")},
                      CutNulCase{"n beyond the text", "ab", 5, QStringLiteral("ab")},
                      CutNulCase{"n = 0 cuts at the first NUL", raw(" a \0b\0"), 0, QStringLiteral(" a ")},
                      CutNulCase{"n = 0 without NUL trims spaces", "  a b  ", 0, QStringLiteral("a b")},
                      CutNulCase{"tabs are not trimmed", "\ta\t", 0, QStringLiteral("\ta\t")},
                      CutNulCase{"negative n acts like 0", raw("x\0y"), -1, QStringLiteral("x")},
                      CutNulCase{"empty", "", 0, QString()}));

TEST_F(IniFileTest, ReadIniTextIsTheValueWithoutPadding) {
    writeFile("[Mavrin]\r\nView=True\r\n");
    // With capacity 9 the value fills 4 bytes and 5 NULs follow; none of that padding may show in
    // the returned text.
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("False"), 9, path()),
              QStringLiteral("True"));
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("CPU"), QStringLiteral("False"), 9, path()),
              QStringLiteral("False"));
    // An empty value has length 0, so CutNul takes the part before the first NUL: empty.
    writeFile("[Mavrin]\r\nView=\r\n");
    // The default False must not appear here: the key exists, and an empty value counts as a
    // value.
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("False"), 9, path()),
              QString());
}

}  // namespace
