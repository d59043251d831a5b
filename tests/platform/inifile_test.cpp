// INI files on disk: defaults, capacities in CP932 bytes, CutNul, integers and atomic writes.
#include "inifile.h"

#include "tempprogdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

template <std::size_t N>
QByteArray raw(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

class IniFileTest : public ::testing::Test {
protected:
    TempProgDir dir;
    DiskIniFile ini;
    QString path() const { return dir.file(QStringLiteral("QelWin32.ini")); }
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

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class IniReadText : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadText, CutsAndPadsTheValue) {
    const auto& c = GetParam();
    if (!c.file.isNull()) writeFile(c.file);
    const IniRead r = ini.readText(QStringLiteral("Mavrin"), QStringLiteral("Config"), c.def, c.capacity, path());
    EXPECT_EQ(r.length, c.value.size());
    ASSERT_EQ(r.buffer.size(), c.capacity);
    EXPECT_EQ(r.buffer.left(r.length), c.value);
    EXPECT_EQ(r.buffer.mid(r.length), QByteArray(c.capacity - r.length, '\0'));
}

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
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Mavrin]\r\nConfig=x\r\n");
        ASSERT_TRUE(f.resize(17LL * 1024 * 1024));
    }
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("d"), 16, path()),
              QStringLiteral("d"));
    EXPECT_FALSE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("Config"), QStringLiteral("y"), path()));
    EXPECT_EQ(QFileInfo(path()).size(), 17LL * 1024 * 1024);
}

TEST_F(IniFileTest, FolderInPlaceOfTheFileReadsAsMissing) {
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 3, path()), 3);
    EXPECT_FALSE(ini.writeText(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("1"), path()));
}

TEST_F(IniFileTest, ReadOnlyFileIsLeftAlone) {
    writeFile("[Mavrin]\r\nO_Mode=0\r\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(ini.writeText(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("2"), path()));
    EXPECT_EQ(fileBytes(), QByteArray("[Mavrin]\r\nO_Mode=0\r\n"));
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 9, path()), 0);
}

struct IntCase {
    const char* line;   // nullptr: key missing
    int def;
    int expected;
};

class IniReadInt : public IniFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IniReadInt, ReadsTheLeadingNumber) {
    const auto& c = GetParam();
    writeFile(QByteArray("[Mavrin]\r\n") + (c.line ? c.line : "Other=1") + "\r\n");
    EXPECT_EQ(ReadIniInt(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), c.def, path()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadInt,
                         ::testing::Values(IntCase{"O_Mode=2", 0, 2}, IntCase{"O_Mode=-5", 0, -5},
                                           IntCase{"O_Mode=12abc", 0, 12}, IntCase{"O_Mode=abc", 9, 0},
                                           IntCase{"O_Mode=", 9, 9}, IntCase{nullptr, 9, 9},
                                           IntCase{"O_Mode = \"7\"", 0, 7}));

TEST_F(IniFileTest, ReadIntOfMissingFileIsTheDefault) {
    EXPECT_EQ(ini.readInt(QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), 4, path()), 4);
}

TEST_F(IniFileTest, WriteCreatesFolderFileSectionAndKey) {
    const QString nested = dir.file(QStringLiteral("a/b/new.ini"));
    ASSERT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("1"), nested));
    ASSERT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("True"), nested));
    ASSERT_TRUE(WriteIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("O_Mode"), QStringLiteral("2"), nested));
    EXPECT_EQ(dir.read(QStringLiteral("a/b/new.ini")), QByteArray("[Mavrin]\r\nO_Mode=2\r\nView=True\r\n"));
    // QSaveFile leaves nothing behind next to the file
    EXPECT_EQ(QDir(dir.file(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{QStringLiteral("new.ini")});
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineByteForByte) {
    const QByteArray before = raw("\xEF\xBB\xBF; \x83\x52\x83\x81\x83\x93\x83\x67\n"
                                  "[Color1]\n1C = red ; 255\t\n\n"
                                  "[Mavrin]\r\nConfig=Mavrin.ini\r\nO_Mode=0\r\nSnd=False\r\n"
                                  "[Sound]\rSnd_3=\"a b.wav\"\r");
    writeFile(before);
    ASSERT_TRUE(ini.writeText(QStringLiteral("MAVRIN"), QStringLiteral("o_mode"), QStringLiteral("2"), path()));
    QByteArray expected = before;
    expected.replace("O_Mode=0", "o_mode=2");
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Sound"), QStringLiteral("Snd_3"), QString(), 519, path()),
              QStringLiteral("a b.wav"));
}

struct RoundTrip {
    const char* what;
    QString written;
    QByteArray bytes;
    QString readBack;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.what; }

class IniCp932 : public IniFileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(IniCp932, WritesAndReadsCp932) {
    const auto& c = GetParam();
    ASSERT_TRUE(ini.writeText(QStringLiteral("Icon"), QStringLiteral("Icon_1"), c.written, path()));
    EXPECT_EQ(fileBytes(), QByteArray("[Icon]\r\nIcon_1=") + c.bytes + "\r\n");
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Icon"), QStringLiteral("Icon_1"), QString(), 519, path()), c.readBack);
}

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
    EXPECT_EQ(toCp932(u("ﾌｧｲﾙ")), QByteArray("\xCC\xA7\xB2\xD9"));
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
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("False"), 9, path()),
              QStringLiteral("True"));
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("CPU"), QStringLiteral("False"), 9, path()),
              QStringLiteral("False"));
    // An empty value has length 0, so CutNul takes the part before the first NUL: empty.
    writeFile("[Mavrin]\r\nView=\r\n");
    EXPECT_EQ(ReadIniText(ini, QStringLiteral("Mavrin"), QStringLiteral("View"), QStringLiteral("False"), 9, path()),
              QString());
}

}  // namespace
