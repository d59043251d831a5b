// Where the program keeps its files and how the settings INI is found.
#include "pathsetup.h"

#include "tempprogdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
