// The program's store code on its own, for the kill test: "prepare <dir>" lays out the old
// files, "store <dir>" stores a high score, the settings choice and a per-user setting the
// way the windows do, each in one replace.
#include "highscorefile.h"
#include "inifile.h"
#include "usersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>

namespace {

// Lines of another program, so that each store has a good deal to write.
QByteArray filler(const char* kind, int bytes) {
    const QByteArray line = QByteArray("; ") + kind + " line kept by other programs \x81\x40 ----------------\r\n";
    QByteArray out;
    while (out.size() + line.size() <= bytes) out += line;
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + "/";
    const QString dat = dir + "Mavrin.dat";
    const QString shared = dir + "QelWin32.ini";
    const QString user = IniUserSettings::fileFor("Qel Tools");
    if (std::strcmp(argv[1], "prepare") == 0) {
        QByteArray records = filler("scores", 600 * 1024) + "[Score1]\r\n";
        for (int r = 1; r <= 5; ++r) records += "No" + QByteArray::number(r) + "=" + QByteArray::number(6000 - r * 1000) + ",,Old\r\n";
        records += "[Time1]\r\n";
        for (int r = 1; r <= 5; ++r) records += "No" + QByteArray::number(r) + "=" + QByteArray::number(r * 100) + ",,Old\r\n";
        const bool ok = writeFile(dat, records) &&
                        writeFile(shared, filler("shared", 600 * 1024) + "[Mavrin]\r\nConfig=old.ini\r\n") &&
                        writeFile(user, filler("user", 600 * 1024) + "[Mavrin]\r\nFName_15=/old/picture.bmp\r\n");
        return ok ? 0 : 1;
    }
    if (std::strcmp(argv[1], "store") != 0) return 2;
    DiskIniFile ini;
    // A cleared game ranked first in both tables, with its name.
    HighScoreFile file(ini, dat);
    scores::HighScoreLists lists;
    lists.scoreList = file.readTable(true, 0, "2000,,Velmo");
    lists.timeList = file.readTable(false, 0, "2000,,Velmo");
    for (int r = 4; r > 0; --r) {
        lists.scoreList[r] = lists.scoreList[r - 1];
        lists.timeList[r] = lists.timeList[r - 1];
    }
    lists.scoreList[0] = "99999,,New";
    lists.timeList[0] = "1,,New";
    if (!file.store(0, lists)) return 1;
    // The settings file chosen in the dialog.
    if (!ini.writeRaw(shared, {IniWrite{"Mavrin", "Config", "new.ini"}})) return 1;
    // The puzzle's remembered picture.
    IniUserSettings settings;
    if (!settings.save("Qel Tools", "Mavrin", "FName_15", "/new/picture.bmp")) return 1;
    return 0;
}
