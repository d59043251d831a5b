// The program's store code on its own, for the kill test. "prepare <dir>" lays out the old
// files; "store <dir> <what>" makes one of the stores the windows make, in one replace each:
// "scores" a cleared game ranked first in both tables, "choice" the settings file chosen in the
// dialog, "user" the puzzle's remembered picture, "stats" the statistics after a cleared game,
// "game" the colour-tile game in progress after one more move.
// "files <dir>" prints the file each store replaces, one "<what> <path>" a line.
#include "highscorefile.h"
#include "inifile.h"
#include "removal.h"
#include "savedgamefile.h"
#include "sizemode.h"
#include "statistics.h"
#include "statisticsfile.h"
#include "tilegame.h"
#include "usersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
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

struct Files {
    QString dat, shared, user, stats, game;
};

// A large board played group by group, the last move left out or made: its saved text holds a
// long undo history, so the store takes a while to write.
std::string playedGame(bool lastMove) {
    tiles::TileGame game;
    tiles::TileOptions o;
    o.sizeMode = tiles::Large;
    game.setOptions(o);
    game.loadPalette([](int) { return std::string(); });
    game.beginDeal();
    game.deal(20261214u);
    game.proceed();
    std::vector<int> moves;
    for (bool moved = true; moved;) {
        moved = false;
        const tiles::TileBoard& b = game.board();
        for (int i = 0; i < b.size() && !moved; ++i) {
            if (!b[i].occupied || tiles::findGroup(b, i).size() < 2) continue;
            moves.push_back(i);
            game.beginRemoval(i);
            game.proceed();
            game.proceed();
            moved = true;
        }
    }
    if (!lastMove && !moves.empty()) game.undo();
    return game.savedText();
}

bool prepare(const Files& f) {
    QByteArray records = filler("scores", 600 * 1024) + "[Score1]\r\n";
    for (int r = 1; r <= 5; ++r) records += "No" + QByteArray::number(r) + "=" + QByteArray::number(6000 - r * 1000) + ",,Old\r\n";
    records += "[Time1]\r\n";
    for (int r = 1; r <= 5; ++r) records += "No" + QByteArray::number(r) + "=" + QByteArray::number(r * 100) + ",,Old\r\n";
    // The statistics file holds only its own keys: one small game played before.
    DiskIniFile ini;
    StatisticsFile stats(ini, f.stats);
    tiles::Statistics played;
    played.gameStarted(0);
    played.gaveUp(0);
    return writeFile(f.dat, records) &&
           writeFile(f.shared, filler("shared", 600 * 1024) + "[Mavrin]\r\nConfig=old.ini\r\n") &&
           writeFile(f.user, filler("user", 600 * 1024) + "[Mavrin]\r\nFName_15=/old/picture.bmp\r\n") &&
           stats.save(played) && SavedGameFile(f.game).keep(playedGame(false));
}

bool store(const Files& f, const char* what) {
    DiskIniFile ini;
    if (std::strcmp(what, "scores") == 0) {
        HighScoreFile file(ini, f.dat);
        scores::HighScoreLists lists;
        lists.scoreList = file.readTable(true, 0, "2000,,Velmo");
        lists.timeList = file.readTable(false, 0, "2000,,Velmo");
        for (int r = 4; r > 0; --r) {
            lists.scoreList[r] = lists.scoreList[r - 1];
            lists.timeList[r] = lists.timeList[r - 1];
        }
        lists.scoreList[0] = "99999,,New";
        lists.timeList[0] = "1,,New";
        return file.store(0, lists);
    }
    if (std::strcmp(what, "choice") == 0) return ini.writeRaw(f.shared, {IniWrite{"Mavrin", "Config", "new.ini"}});
    if (std::strcmp(what, "user") == 0) {
        IniUserSettings settings;
        return settings.save("Qel Tools", "Mavrin", "FName_15", "/new/picture.bmp");
    }
    if (std::strcmp(what, "stats") == 0) {
        StatisticsFile file(ini, f.stats);
        tiles::Statistics stats = file.load();
        if (!file.usable()) return false;
        stats.gameStarted(0);
        stats.boardCleared(0, 12345, 321);
        return file.save(stats);
    }
    if (std::strcmp(what, "game") == 0) {
        SavedGameFile file(f.game);
        return file.keep(playedGame(true));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + "/";
    const Files files{dir + "Mavrin.dat", dir + "QelWin32.ini", IniUserSettings::fileFor("Qel Tools"),
                      dir + "Statistics.ini", dir + "TileGame.sav"};
    if (std::strcmp(argv[1], "prepare") == 0) return prepare(files) ? 0 : 1;
    if (std::strcmp(argv[1], "files") == 0) {
        std::printf("scores %s\nchoice %s\nuser %s\nstats %s\ngame %s\n", qPrintable(files.dat),
                    qPrintable(files.shared), qPrintable(files.user), qPrintable(files.stats), qPrintable(files.game));
        return 0;
    }
    if (std::strcmp(argv[1], "store") == 0 && argc == 4) return store(files, argv[3]) ? 0 : 1;
    return 2;
}
