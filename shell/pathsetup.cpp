// Finding the program's folders and files: ProgDir, SharedIni, CfgIni, ScoreDat.
#include "pathsetup.h"

#include "files.h"
#include "scorekeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

QString userDataFolder() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + "/.local/share";
    return QelDelim(QDir::cleanPath(dataHome + "/Qel Tools/Mavrin"));
}

bool isInstalled(const QString& exeDir) {
    // A folder laid out as it ships (the build's own) has its theme beside the program.
    if (QFileInfo(QelDelim(exeDir) + "Mavrin.ini").isFile()) return false;
    return QFileInfo(installedThemeFolder(exeDir) + "Mavrin.ini").isFile();
}

QString programFolder(const QString& exeDir) {
    const QByteArray local = QFile::encodeName(exeDir);
    if (!exeDir.isEmpty() && !isInstalled(exeDir) && ::access(local.constData(), W_OK) == 0) return QelDelim(exeDir);
    const QString dir = userDataFolder();
    QDir().mkpath(dir);
    return dir;
}

QString resolveCfgIni(const QString& config, const QString& progDir) {
    if (config.isEmpty()) return QString();
    if (config == QLatin1String("Mavrin.ini")) return progDir + config;
    // Settings written on Windows may carry a drive path; those stay as written.
    const bool windowsAbsolute = config.size() > 2 && config[1] == ':';
    if (QDir::isAbsolutePath(config) || windowsAbsolute) return config;
    return progDir + config;
}

AppPaths pathsFor(const QString& progDir) {
    AppPaths p;
    p.progDir = QelDelim(progDir);
    p.sharedIni = p.progDir + "QelWin32.ini";
    p.scoreDat = p.progDir + QString::fromLatin1(scores::kScoreFileName);
    p.statsFile = userDataFolder() + "Statistics.ini";
    p.tileSave = userDataFolder() + "TileGame.sav";
    p.puzzleSave = userDataFolder() + "Puzzle.sav";
    return p;
}

QString installedThemeFolder(const QString& exeDir) {
    return QelDelim(QDir::cleanPath(exeDir + "/../share/mavrin"));
}

QStringList seedProgramFolder(const QString& from, const QString& to) {
    QStringList copied;
    const QDir source(from);
    if (from.isEmpty() || !source.exists()) return copied;
    QDirIterator it(source.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext()) names << source.relativeFilePath(it.next());
    names.sort();
    for (const QString& name : names) {
        const QString target = QelDelim(to) + name;
        // A file, a folder or a link of that name, dangling or not: the player's, left alone.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) continue;
        // QFile::copy writes a temporary file and renames it: a copy cut short leaves no half file.
        if (QFile::copy(source.filePath(name), target)) copied << name;
    }
    return copied;
}

QString prepareProgramFolder(const QString& exeDir) {
    const QString progDir = programFolder(exeDir);
    if (progDir != QelDelim(exeDir)) seedProgramFolder(installedThemeFolder(exeDir), progDir);
    return progDir;
}
