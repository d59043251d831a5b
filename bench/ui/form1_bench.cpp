// How long a double-click takes in the main window on the large board, painting included.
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
#include <benchmark/benchmark.h>

namespace {

struct LargeBoardWindow {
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
    std::unique_ptr<AppShell> shell;
    Form1* form = nullptr;

    LargeBoardWindow() {
        p = Platform{&ini, &user, &screen, &sound, &dialogs, &pictures, &launcher, &clock, &rng, dir.path()};
        dir.write("QelWin32.ini", "[Mavrin]\r\nO_Mode=2\r\n");
        shell = std::make_unique<AppShell>(p, pathsFor(dir.path()));
        shell->start();
        form = &shell->form1();
        form->Image3_MouseDown(0, Qt::LeftButton);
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
        f.board()->repaint();   // settled on screen
    }
}

// A pair: two tiles fall into place, nothing closes up.
void BM_DoubleClickPair(benchmark::State& state) {
    LargeBoardWindow w;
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
        f.board()->repaint();
    }
}

// Four whole columns go: the other fifteen close up step by step, each step drawn.
void BM_DoubleClickFourColumns(benchmark::State& state) { doubleClick(state, 4, 0); }

}  // namespace

BENCHMARK(BM_DoubleClickPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleClickFourColumns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
