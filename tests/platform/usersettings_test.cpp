// Per-user settings in the shared INI file of a temporary configuration folder.
#include "usersettings.h"

#include "memoryusersettings.h"
#include "tempconfighome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

// Names both the folder and the INI file in it, as the place test at the end spells out.
const QString kApp = QStringLiteral("Qel Tools");
const QString kSection = QStringLiteral("Mavrin");

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Taking the array keeps its length, so a NUL inside the literal survives, where a plain pointer
// would end there. N - 1 drops the terminator: "k=\0" gives three bytes.
template <std::size_t N>
QByteArray raw(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

// Every test gets a fresh object of this fixture. The temporary home is declared before the store,
// so it is in place when the store is built and outlives it.
class UserSettingsTest : public ::testing::Test {
protected:
    TempConfigHome home;
    IniUserSettings settings;
    QString file() const { return home.settingsFile(kApp); }
    QByteArray bytes() const { return home.readSettings(kApp); }
    // A failed assertion returns from this helper only; the calling test is marked failed but runs
    // on.
    void put(const QByteArray& b) { ASSERT_TRUE(home.writeSettings(kApp, b)); }
};

TEST_F(UserSettingsTest, MissingKeyGivesTheDefaultOrEmpty) {
    EXPECT_EQ(GetUserSetting(settings, kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("0")),
              QStringLiteral("0"));
    // Qt compares a null string equal to an empty one, so this does not tell the two apart.
    EXPECT_EQ(GetUserSetting(settings, kApp, kSection, QStringLiteral("Game_Num")), QString());
}

TEST_F(UserSettingsTest, SavedValueComesBackFromAFreshStoreAndLandsInTheTempFolder) {
    EXPECT_TRUE(SaveUserSetting(settings, kApp, kSection, QStringLiteral("FName_15"), u("/tmp/絵 1.bmp")));
    // A second store shows that the value went through the file and not through something the
    // first one remembers.
    IniUserSettings other;
    EXPECT_EQ(other.get(kApp, kSection, QStringLiteral("FName_15")), u("/tmp/絵 1.bmp"));
    EXPECT_TRUE(QFileInfo::exists(file())) << file().toStdString();
    EXPECT_EQ(IniUserSettings::fileFor(kApp), file());
    // A new file: the section, then the key, its value in UTF-8.
    EXPECT_EQ(bytes(), QByteArray("[Mavrin]\r\nFName_15=/tmp/\xE7\xB5\xB5 1.bmp\r\n"));
}

TEST_F(UserSettingsTest, KeysMatchWithoutRegardToCase) {
    settings.save(kApp, kSection, QStringLiteral("VS_Value"), QStringLiteral("120"));
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("vs_value")), QStringLiteral("120"));
    // Saving under another case replaces the value instead of adding a second key.
    settings.save(kApp, kSection, QStringLiteral("VS_VALUE"), QStringLiteral("80"));
    // The value is found under any case, while the file holds the key as the latest save spelled
    // it.
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("VS_Value")), QStringLiteral("80"));
    EXPECT_EQ(bytes(), QByteArray("[Mavrin]\r\nVS_VALUE=80\r\n"));
}

// The same key under another section must not be found, so the default 4 comes back and not the
// saved 5.
TEST_F(UserSettingsTest, SectionsAreSeparate) {
    settings.save(kApp, kSection, QStringLiteral("Mod_int"), QStringLiteral("5"));
    EXPECT_EQ(settings.get(kApp, QStringLiteral("Other"), QStringLiteral("Mod_int"), QStringLiteral("4")),
              QStringLiteral("4"));
}

// What the maker's other programs keep in the same file: comments, lines without "=",
// Shift-JIS text, Windows paths, CRLF and lone LF, a last line without a line break.
const QByteArray kShared = raw("; Qel Tools \x90\xDD\x92\xE8\r\n"
                               "[Qel]\r\n"
                               "Path=C:\\Program Files\\Qel\r\n"
                               "Title=\x83\x5E\x83\x43\x83\x67\x83\x8B\r\n"
                               "a line of its own\n"
                               "\r\n"
                               "[Mavrin]\r\n"
                               "game_num = 1 \r\n"
                               "Mod_int=5\n"
                               "; kept\r\n"
                               "[Zeta]\r\n"
                               "List=a,b;c \"q\"");

TEST_F(UserSettingsTest, SavingAValueKeepsEveryOtherByteOfTheSharedFile) {
    put(kShared);
    ASSERT_TRUE(settings.save(kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("0")));
    ASSERT_TRUE(settings.save(kApp, kSection, QStringLiteral("FName_15"), u("/home/ann/絵.bmp")));
    // Just two places may change. The matching line is rewritten with the caller's spelling and
    // without blanks, keeping its CRLF. The new key goes after the last key of the section, ahead
    // of the comment line, and ends in CRLF although the line before it ends in a lone LF.
    QByteArray expected = kShared;
    expected.replace("game_num = 1 \r\n", "Game_Num=0\r\n");
    expected.replace("Mod_int=5\n", "Mod_int=5\nFName_15=/home/ann/\xE7\xB5\xB5.bmp\r\n");
    EXPECT_EQ(bytes(), expected);
    // The other programs' values read as they did.
    EXPECT_EQ(settings.get(kApp, QStringLiteral("Qel"), QStringLiteral("Path")), u("C:\\Program Files\\Qel"));
    // Section and key are both asked for in another case here, and the Shift-JIS bytes come back
    // as text.
    EXPECT_EQ(settings.get(kApp, QStringLiteral("qel"), QStringLiteral("TITLE")), u("タイトル"));
    EXPECT_EQ(settings.get(kApp, QStringLiteral("Zeta"), QStringLiteral("List")), u("a,b;c \"q\""));
}

TEST_F(UserSettingsTest, ValueThatDidNotChangeIsNotWritten) {
    put(kShared);
    // A time far in the past, so that even a write made at once would show in the modification
    // time.
    const timespec old{1500000000, 7};
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file()).constData(), times, 0), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &before), 0);

    // "game_num = 1 " reads as "1"; a CP932 value is compared as text.
    EXPECT_TRUE(settings.save(kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("1")));
    // The text is equal though its UTF-8 bytes would differ, so the line must stay in CP932 and
    // not be converted.
    EXPECT_TRUE(settings.save(kApp, QStringLiteral("Qel"), QStringLiteral("Title"), u("タイトル")));

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &after), 0);
    // A new file renamed over the old one would change the inode; a write in place would change
    // the time. Both are checked, since the bytes alone could be rewritten the same.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, old.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, old.tv_nsec);
    EXPECT_EQ(bytes(), kShared);
}

struct ReadCase {
    const char* what;
    QByteArray line;   // the line under [Mavrin]
    // "dflt" here means that the key was not found; an empty string means it was found with no
    // value.
    QString expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class UserSettingsRead : public UserSettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(UserSettingsRead, DecodesTheValue) {
    put("[Mavrin]\r\n" + GetParam().line + "\r\n");
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("FName_15"), QStringLiteral("dflt")), GetParam().expected);
}

// In the quoted row the outer blanks go first, then the quotes, which leaves the blanks inside
// them: " a " keeps both. Tests are named by index because the descriptions hold characters a test
// name may not.
INSTANTIATE_TEST_SUITE_P(
    Values, UserSettingsRead,
    ::testing::Values(
        ReadCase{"UTF-8", "FName_15=/tmp/\xE7\xB5\xB5.bmp", u("/tmp/絵.bmp")},
        ReadCase{"CP932 from another program", "FName_15=C:\\\x8A\x47\\\x83\x5E.bmp", u("C:\\絵\\タ.bmp")},
        // Half-width katakana are single CP932 bytes that are no UTF-8.
        ReadCase{"half-width katakana", "FName_15=\xBD\xC0\xB0\xC4", u("ｽﾀｰﾄ")},
        ReadCase{"backslashes stay", "FName_15=C:\\new\\tab", u("C:\\new\\tab")},
        ReadCase{"blanks and one pair of quotes removed", "  fname_15\t=  \" a \"  ", u(" a ")},
        ReadCase{"empty value", "FName_15=", QString()},
        ReadCase{"commented out", ";FName_15=x", u("dflt")},
        ReadCase{"no equals sign", "FName_15", u("dflt")}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// An INI reader such as QSettings would split this value at the comma and take the backslash for
// an escape.
TEST_F(UserSettingsTest, ValuesThatLookLikeListsOrEscapesStayText) {
    const QString tricky = QStringLiteral("C:\\a,b;c \"q\"");
    EXPECT_TRUE(settings.save(kApp, kSection, QStringLiteral("Snd2_0"), tricky));
    EXPECT_EQ(IniUserSettings().get(kApp, kSection, QStringLiteral("Snd2_0")), tricky);
}

TEST_F(UserSettingsTest, ValuesTheReaderWouldTrimAreQuoted) {
    // Blanks at the ends and a value's own outer quotes would be lost on reading unless the store
    // added a pair around them. The empty string is read with a default of "dflt", so it must be
    // stored as a present key.
    const QString values[] = {u(" lead"), u("trail\t"), u("\"quoted\""), u("'single'"), u("\""), u("a \"b\" c"),
                              QString(), u("  ")};
    for (const QString& v : values) {
        ASSERT_TRUE(settings.save(kApp, kSection, QStringLiteral("Snd2_1"), v)) << v.toStdString();
        EXPECT_EQ(IniUserSettings().get(kApp, kSection, QStringLiteral("Snd2_1"), u("dflt")), v) << v.toStdString();
    }
}

TEST_F(UserSettingsTest, ValueThatCannotBeStoredIsRefused) {
    put("[Mavrin]\r\nSnd2_2=old\r\n");
    // A line break would split the entry in two, a NUL makes the whole file unreadable to the
    // store, and a lone surrogate has no UTF-8 form. The NUL is joined on as a QChar because u()
    // stops at the first one.
    const QString values[] = {u("a\nb"), u("a\rb"), QString(u("a")) + QChar(0) + u("b"), QString(QChar(0xD800))};
    for (const QString& v : values) {
        EXPECT_FALSE(settings.save(kApp, kSection, QStringLiteral("Snd2_2"), v));
        EXPECT_EQ(bytes(), QByteArray("[Mavrin]\r\nSnd2_2=old\r\n"));
    }
}

// The mark stands right before the first section header, so it must be passed over for the section
// to be found, yet written back. The lone LF endings stay too.
TEST_F(UserSettingsTest, ByteOrderMarkOfAnEditorIsKept) {
    put("\xEF\xBB\xBF[Mavrin]\nMod_int=6\n");
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("Mod_int")), QStringLiteral("6"));
    ASSERT_TRUE(settings.save(kApp, kSection, QStringLiteral("Mod_int"), QStringLiteral("7")));
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[Mavrin]\nMod_int=7\n"));
}

TEST_F(UserSettingsTest, SymbolicLinkStaysALinkAndItsTargetIsWritten) {
    const QString target = home.path() + QStringLiteral("/dotfiles/qel.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    {
        // The inner block closes the file, so its buffered bytes are on disk before the store
        // reads them.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Mavrin]\nGame_Num=1\n");
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file()).absolutePath()));
    ASSERT_TRUE(QFile::link(target, file()));
    ASSERT_TRUE(settings.save(kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("0")));
    // Renaming a new file over the path would replace the link and leave the target old; hence the
    // check of both.
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Mavrin]\nGame_Num=0\n"));
}

// Files the store cannot parse or write: reads give defaults, saves fail and change nothing.
struct BadFile {
    const char* what;
    // Puts the bad file, or a folder, at the given path and creates the parent folders itself.
    std::function<void(const QString& path)> make;
    bool readable;   // the values in it can still be read
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

void writeBytes(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class UserSettingsBadFile : public UserSettingsTest, public ::testing::WithParamInterface<BadFile> {};

// The default "d" differs from the stored "1", so the read shows whether the file was parsed. The
// failed save must leave the bytes alone and no other visible entry, such as a half-written copy,
// in the folder.
TEST_P(UserSettingsBadFile, IsNeverRewritten) {
    GetParam().make(file());
    const QByteArray before = bytes();
    EXPECT_EQ(settings.get(kApp, kSection, QStringLiteral("Game_Num"), u("d")), GetParam().readable ? u("1") : u("d"));
    EXPECT_FALSE(settings.save(kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("0")));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(QDir(QFileInfo(file()).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(file()).fileName()});
}

// The key stands near the start in both unreadable files, so a store that read up to the NUL or
// the limit would wrongly give 1. The large one is 1 MiB of line breaks plus 22 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, UserSettingsBadFile,
    ::testing::Values(
        BadFile{"NUL bytes", [](const QString& p) { writeBytes(p, raw("[Mavrin]\r\nGame_Num=1\r\n[X]\r\nk=\0\r\n")); },
                false},
        BadFile{"over the size limit",
                [](const QString& p) { writeBytes(p, "[Mavrin]\r\nGame_Num=1\r\n" + QByteArray(1024 * 1024, '\n')); },
                false},
        BadFile{"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, false},
        BadFile{"read-only",
                [](const QString& p) {
                    writeBytes(p, "[Mavrin]\r\nGame_Num=1\r\n");
                    // Comes after the write, which needs the permission. The folder stays
                    // writable, so a rename over the file would still work; the file's own mode
                    // has to stop the save.
                    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner));
                },
                true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The store follows XDG_CONFIG_HOME and falls back to ~/.config as the variable's rules say.
TEST(UserSettingsPlace, FollowsTheConfigurationHome) {
    TempConfigHome home;   // puts XDG_CONFIG_HOME back afterwards
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so this flag
    // is needed to restore the right state.
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/home/ann");
    EXPECT_EQ(IniUserSettings::fileFor(kApp), home.path() + u("/Qel Tools/Qel Tools.ini"));
    // A relative path counts as no value at all: the result is the same as with the variable unset
    // below.
    qputenv("XDG_CONFIG_HOME", "relative/conf");
    EXPECT_EQ(IniUserSettings::fileFor(kApp), u("/home/ann/.config/Qel Tools/Qel Tools.ini"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(IniUserSettings::fileFor(kApp), u("/home/ann/.config/Qel Tools/Qel Tools.ini"));
    // Reached even when a check above fails, as EXPECT does not leave the test; an ASSERT there
    // could leak the changed HOME into later tests.
    if (hadHome)
        qputenv("HOME", oldHome);
    else
        qunsetenv("HOME");
}

TEST(MemoryUserSettingsFake, SavesCanBeMadeToFail) {
    MemoryUserSettings fake;
    EXPECT_TRUE(fake.save(kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("1")));
    fake.failSaves = true;
    EXPECT_FALSE(fake.save(kApp, kSection, QStringLiteral("Game_Num"), QStringLiteral("0")));
    EXPECT_EQ(fake.get(kApp, kSection, QStringLiteral("game_num")), QStringLiteral("1"));
    // The refused save is recorded too, while the stored value stays 1, so a test can count
    // attempts apart from successes.
    EXPECT_EQ(fake.saves.size(), 2u);
}

}  // namespace
