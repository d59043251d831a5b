// Where the program keeps its files and how the settings INI is found.
#include "pathsetup.h"

#include "tempprogdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

TEST(AppPaths, FilesInTheProgramFolder) {
    const AppPaths p = pathsFor("/opt/mavrin");
    EXPECT_EQ(p.progDir, "/opt/mavrin/");
    EXPECT_EQ(p.sharedIni, "/opt/mavrin/QelWin32.ini");
    EXPECT_EQ(p.scoreDat, "/opt/mavrin/Mavrin.dat");
}

TEST(AppPaths, StatisticsInThePerUserDataFolder) {
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(pathsFor("/opt/mavrin").statsFile, "/data/home/Qel Tools/Mavrin/Statistics.ini");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(pathsFor("/opt/mavrin").statsFile, QDir::homePath() + "/.local/share/Qel Tools/Mavrin/Statistics.ini");
    if (!before.isEmpty()) qputenv("XDG_DATA_HOME", before);
}

TEST(AppPaths, SettingsIniNames) {
    EXPECT_EQ(resolveCfgIni("Mavrin.ini", "/p/"), "/p/Mavrin.ini");
    EXPECT_EQ(resolveCfgIni("", "/p/"), "");
    EXPECT_EQ(resolveCfgIni("/etc/x.ini", "/p/"), "/etc/x.ini");
    EXPECT_EQ(resolveCfgIni("C:\\Qel\\Mavrin.ini", "/p/"), "C:\\Qel\\Mavrin.ini");
    // Other relative names, other letter case included, are also taken in the program folder.
    EXPECT_EQ(resolveCfgIni("mavrin.INI", "/p/"), "/p/mavrin.INI");
    EXPECT_EQ(resolveCfgIni("sub/a.ini", "/p/"), "/p/sub/a.ini");
}

TEST(AppPaths, ReadOnlyProgramFolderFallsBackToTheUserDataFolder) {
    TempProgDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString writable = home.path() + "bin";
    QDir().mkpath(writable);
    EXPECT_EQ(programFolder(writable), writable + "/");
    if (geteuid() != 0) {   // root writes everywhere
        QFile::setPermissions(writable, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(programFolder(writable), home.path() + "Qel Tools/Mavrin/");
    }
    EXPECT_EQ(programFolder("/nonexistent/folder"), home.path() + "Qel Tools/Mavrin/");
    EXPECT_TRUE(QDir(home.path() + "Qel Tools/Mavrin").exists());
    qunsetenv("XDG_DATA_HOME");
}

// ---------------------------------------------------------------- the default theme's files

namespace {
// The files an install ships for a program folder.
const std::vector<std::pair<QString, QByteArray>> kShipped = {
    {"Mavrin.ini", "[Sound]\r\nSnd_3=theme/remove.wav\r\n"},
    {"QelWin32.ini", "[Mavrin]\r\nConfig=Mavrin.ini\r\n"},
    {"theme/remove.wav", "RIFF-remove"},
    {"theme/background.bmp", "BM-background"},
};

void writeShipped(const TempProgDir& dir, const QString& under) {
    for (const auto& [name, bytes] : kShipped) dir.write(under + name, bytes);
}

QByteArray shippedBytes(const QString& name) {
    for (const auto& [n, bytes] : kShipped)
        if (n == name) return bytes;
    return QByteArray();
}
}  // namespace

TEST(DefaultTheme, InstalledBesideTheExecutablesFolder) {
    EXPECT_EQ(installedThemeFolder("/usr/local/bin"), "/usr/local/share/mavrin/");
    EXPECT_EQ(installedThemeFolder("/tmp/dest/usr/bin/"), "/tmp/dest/usr/share/mavrin/");
}

TEST(DefaultTheme, MissingFilesAreCopiedAndThePlayersOwnAreKept) {
    TempProgDir dir;
    writeShipped(dir, "share/");
    // The player's own settings and one sound of their own under the theme's name.
    dir.write("prog/Mavrin.ini", "[Icon]\r\nIcon_1=mine\r\n");
    dir.write("prog/theme/remove.wav", "my own sound");

    const QStringList copied = seedProgramFolder(dir.file("share"), dir.file("prog"));

    EXPECT_EQ(copied, (QStringList{"QelWin32.ini", "theme/background.bmp"}));
    EXPECT_EQ(dir.read("prog/Mavrin.ini"), "[Icon]\r\nIcon_1=mine\r\n");
    EXPECT_EQ(dir.read("prog/theme/remove.wav"), "my own sound");
    EXPECT_EQ(dir.read("prog/QelWin32.ini"), shippedBytes("QelWin32.ini"));
    EXPECT_EQ(dir.read("prog/theme/background.bmp"), shippedBytes("theme/background.bmp"));
    // The copies leave no temporary files behind, and a second start copies nothing.
    EXPECT_EQ(QDir(dir.file("prog/theme")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(seedProgramFolder(dir.file("share"), dir.file("prog")).isEmpty());
}

TEST(DefaultTheme, AnythingAtAFilesPlaceIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const TempProgDir&)> prepare;  // in "prog/"
        QStringList copied;
        std::function<void(const TempProgDir&)> stillThere;
    };
    const std::vector<Case> cases = {
        {"a folder named like the settings file",
         [](const TempProgDir& d) { QDir().mkpath(d.file("prog/QelWin32.ini")); },
         {"Mavrin.ini", "theme/background.bmp", "theme/remove.wav"},
         [](const TempProgDir& d) { EXPECT_TRUE(QFileInfo(d.file("prog/QelWin32.ini")).isDir()); }},
        {"a file where the theme folder goes", [](const TempProgDir& d) { d.write("prog/theme", "not a folder"); },
         {"Mavrin.ini", "QelWin32.ini"},
         [](const TempProgDir& d) { EXPECT_EQ(d.read("prog/theme"), "not a folder"); }},
        {"a link to nowhere",
         [](const TempProgDir& d) {
             QDir().mkpath(d.file("prog"));
             QFile::link(d.file("nowhere.ini"), d.file("prog/Mavrin.ini"));
         },
         {"QelWin32.ini", "theme/background.bmp", "theme/remove.wav"},
         [](const TempProgDir& d) {
             EXPECT_TRUE(QFileInfo(d.file("prog/Mavrin.ini")).isSymLink());
             EXPECT_FALSE(QFileInfo::exists(d.file("nowhere.ini")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgDir dir;
        writeShipped(dir, "share/");
        c.prepare(dir);
        EXPECT_EQ(seedProgramFolder(dir.file("share"), dir.file("prog")), c.copied);
        c.stillThere(dir);
    }
}

TEST(DefaultTheme, NoInstalledThemeCopiesNothing) {
    TempProgDir dir;
    EXPECT_TRUE(seedProgramFolder(dir.file("share"), dir.file("prog")).isEmpty());
    EXPECT_TRUE(seedProgramFolder("", dir.file("prog")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("prog")));
}

TEST(DefaultTheme, OnlyThePerUserFolderIsSeeded) {
    TempProgDir dir;
    qputenv("XDG_DATA_HOME", dir.file("home").toUtf8());
    writeShipped(dir, "usr/share/mavrin/");
    const QString userFolder = dir.file("home/Qel Tools/Mavrin/");

    // A folder laid out as it ships (the build's own: the theme beside the program) keeps its
    // files there, even with an install's share/ beside it.
    writeShipped(dir, "build/");
    writeShipped(dir, "share/mavrin/");
    EXPECT_EQ(prepareProgramFolder(dir.file("build")), dir.file("build/"));
    // So does a bare program in a folder it can write, with no theme anywhere.
    QDir().mkpath(dir.file("bare/bin"));
    EXPECT_EQ(prepareProgramFolder(dir.file("bare/bin")), dir.file("bare/bin/"));
    EXPECT_EQ(QDir(dir.file("bare/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(QFileInfo::exists(userFolder + "Mavrin.ini"));

    // An install in a prefix its user owns (PREFIX=~/.local, or run by root): its bin/ can be
    // written, yet it keeps its files in the per-user folder with the theme it shipped, and
    // writes nothing beside the program.
    QDir().mkpath(dir.file("owned/bin"));
    writeShipped(dir, "owned/share/mavrin/");
    EXPECT_TRUE(isInstalled(dir.file("owned/bin")));
    EXPECT_EQ(prepareProgramFolder(dir.file("owned/bin")), userFolder);
    EXPECT_EQ(QDir(dir.file("owned/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    for (const auto& [name, bytes] : kShipped) EXPECT_EQ(dir.read("home/Qel Tools/Mavrin/" + name), bytes) << name.toStdString();

    // An install the player cannot write to (here: its bin folder is gone) starts in the
    // per-user folder, with the theme it shipped.
    EXPECT_EQ(prepareProgramFolder(dir.file("usr/bin")), userFolder);
    for (const auto& [name, bytes] : kShipped) EXPECT_EQ(dir.read("home/Qel Tools/Mavrin/" + name), bytes) << name.toStdString();
    if (geteuid() != 0) {  // root writes everywhere
        QDir().mkpath(dir.file("ro/bin"));
        writeShipped(dir, "ro/share/mavrin/");
        dir.write("ro/share/mavrin/theme/extra.wav", "extra");
        QFile::setPermissions(dir.file("ro/bin"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(prepareProgramFolder(dir.file("ro/bin")), userFolder);
        EXPECT_EQ(dir.read("home/Qel Tools/Mavrin/theme/extra.wav"), "extra");
    }
    qunsetenv("XDG_DATA_HOME");
}
