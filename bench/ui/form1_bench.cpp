// The main window on fake services: a double-click on the large board, painting included; the
// start-up and a deal with a player's folder of small files, a 1 MB settings INI, huge pictures.
#include "appshell.h"
#include "boardview.h"
#include "fakedialogs.h"
#include "fakelauncher.h"
#include "fakesoundplayer.h"
#include "fixedclock.h"
#include "form1.h"
#include "inifile.h"
#include "memoryusersettings.h"
#include "qtpictures.h"
#include "fixedscreen.h"
#include "screen.h"
#include "tempprogdir.h"
#include "pathsetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program folder: QelWin32.ini naming Mavrin.ini, both padded with other programs' lines
// to about padBytes, and the 14 piece pictures and the background copied from one picture.
struct PlayerFolder {
    TempProgDir dir;
    DiskIniFile ini;
    MemoryUserSettings user;
    FixedScreen screen{1280, 1024};
    FakeSoundPlayer sound;
    FakeDialogs dialogs;
    QtPictureLoader pictures;
    FakeLauncher launcher;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 0))};
    std::mt19937 rng{7};
    Platform p;

    PlayerFolder(int padBytes, int pictureSide) {
        p = Platform{&ini, &user, &screen, &sound, &dialogs, &pictures, &launcher, &clock, &rng, dir.path()};
        QByteArray pad;
        const QByteArray line = "; a line of another program's settings, kept as it is ------------------\r\n";
        while (pad.size() + line.size() < padBytes) pad += line;
        dir.write("QelWin32.ini", pad + "[Mavrin]\r\nConfig=Mavrin.ini\r\nO_Mode=0\r\n");
        QByteArray settings = pad + "[Icon]\r\n";
        if (pictureSide > 0) {
            QImage img(pictureSide, pictureSide, QImage::Format_RGB32);
            img.fill(QColor(90, 140, 200));
            img.save(dir.file("piece.png"), "PNG");
            for (int t = 1; t <= 7; ++t)
                for (int j = 1; j <= 2; ++j) {
                    const QString name = QString("piece%1%2.png").arg(t).arg(j);
                    QFile::copy(dir.file("piece.png"), dir.file(name));
                    settings += "Icon_" + QByteArray::number(t) + QByteArray::number(j) + "=" + dir.file(name).toUtf8() + "\r\n";
                }
            QFile::copy(dir.file("piece.png"), dir.file("back.png"));
            settings += "[Bmp]\r\nBmp_1=" + dir.file("back.png").toUtf8() + "\r\n";
        }
        dir.write("Mavrin.ini", settings);
    }

    // The program's files in this folder, never the player's own; keepGame: the game in
    // progress is kept on disk after every move, as the program does.
    AppPaths paths(bool keepGame = true) const {
        AppPaths a = pathsFor(dir.path());
        a.statsFile = dir.file("Statistics.ini");
        a.tileSave = keepGame ? dir.file("TileGame.sav") : QString();
        a.puzzleSave = dir.file("Puzzle.sav");
        return a;
    }
};

// A deal or a removal is drawn a step per turn of the event loop: the figure runs until the
// last step is on screen.
void untilDrawn(Form1& f) {
    while (f.steps().playing()) QCoreApplication::processEvents();
    f.board()->repaint();
}

// The large board dealt in a folder of small files.
struct LargeBoardWindow {
    PlayerFolder folder{2000, 0};
    std::unique_ptr<AppShell> shell;
    Form1* form = nullptr;

    explicit LargeBoardWindow(bool keepGame = true) {
        folder.dir.write("QelWin32.ini", "[Mavrin]\r\nO_Mode=2\r\n");
        shell = std::make_unique<AppShell>(folder.p, folder.paths(keepGame));
        shell->start();
        form = &shell->form1();
        form->Image3_MouseDown(0, Qt::LeftButton);
        untilDrawn(*form);
    }
};

// Column c of the large board in one colour from the bottom up to height h, the rest mixed.
void layBoard(tiles::TileBoard& b, const tiles::ColorPalette& pal, int columnsOfOne) {
    for (int i = 0; i < b.size(); ++i) {
        b[i].occupied = true;
        b[i].color = pal.color((b.row(i) + 2 * b.column(i)) % 9);
    }
    for (int i = 0; i < b.size(); ++i)
        if (b.column(i) < columnsOfOne) b[i].color = pal.color(0);
}

void doubleClick(benchmark::State& state, int columnsOfOne, int clicked) {
    LargeBoardWindow w;
    Form1& f = *w.form;
    for (auto _ : state) {
        state.PauseTiming();
        layBoard(f.game().boardForTest(), f.game().palette(), columnsOfOne);
        f.game().historyForTest().reset();
        f.board()->repaint();
        state.ResumeTiming();
        f.Img1_DblClick(clicked);
        untilDrawn(f);   // settled on screen
    }
}

// A pair: two tiles fall into place, nothing closes up. Arg 1: the game is kept on disk after
// the move, as the program does; 0: not kept, for the cost of keeping it.
void BM_DoubleClickPair(benchmark::State& state) {
    LargeBoardWindow w(state.range(0) != 0);
    Form1& f = *w.form;
    for (auto _ : state) {
        state.PauseTiming();
        layBoard(f.game().boardForTest(), f.game().palette(), 0);
        auto& b = f.game().boardForTest();
        b[b.index(18, 5)].color = f.game().palette().color(8);
        b[b.index(17, 5)].color = f.game().palette().color(8);
        f.board()->repaint();
        state.ResumeTiming();
        f.Img1_DblClick(b.index(18, 5));
        untilDrawn(f);
    }
}

// Four whole columns go: the other fifteen close up step by step, each step drawn.
void BM_DoubleClickFourColumns(benchmark::State& state) { doubleClick(state, 4, 0); }

}  // namespace

void BM_StartUp(benchmark::State& state) {
    PlayerFolder folder(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        AppShell shell(folder.p, folder.paths());
        shell.start();
        benchmark::DoNotOptimize(&shell);
        state.PauseTiming();
        shell.form1().hide();
        state.ResumeTiming();
    }
}

// A deal from the start button to the revealed board. firstDeal: the picture cache is emptied
// before each, as for the first deal after the pictures were named.
void deal(benchmark::State& state, int padBytes, int pictureSide, bool firstDeal, bool large = false) {
    PlayerFolder folder(padBytes, pictureSide);
    if (large) folder.dir.write("QelWin32.ini", "[Mavrin]\r\nConfig=Mavrin.ini\r\nO_Mode=2\r\n");
    AppShell shell(folder.p, folder.paths());
    shell.start();
    Form1& f = shell.form1();
    for (auto _ : state) {
        if (firstDeal) {
            state.PauseTiming();
            folder.pictures.clearCache();
            state.ResumeTiming();
        }
        f.Image3_MouseDown(0, Qt::LeftButton);
        untilDrawn(f);
    }
    f.hide();
}

void BM_DealSmallFiles(benchmark::State& state) { deal(state, 2000, 64, true); }
// The large board (19 × 19), every cell revealed on screen.
void BM_DealLargeBoard(benchmark::State& state) { deal(state, 2000, 64, false, true); }
void BM_DealLargeSettingsIni(benchmark::State& state) { deal(state, 1000 * 1000, 64, true); }
void BM_DealHugePicturesFirst(benchmark::State& state) { deal(state, 2000, 8192, true); }
void BM_DealHugePicturesAgain(benchmark::State& state) { deal(state, 2000, 8192, false); }

BENCHMARK(BM_StartUp)->Arg(2000)->Arg(1000 * 1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealLargeBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealSmallFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealLargeSettingsIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DealHugePicturesFirst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DealHugePicturesAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleClickPair)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleClickFourColumns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Statistics of the benchmark's games stay out of the player's data folder.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
