// The program's windows, started by the shell on fake services in a temporary program folder.
#include "form1fixture.h"

#include "boardview.h"
#include "form3.h"

#include <QApplication>
#include <QTest>

Form1Fixture::Form1Fixture()
    : platform{&ini, &user, &screen, &sound, &dialogs, &pictures, &launcher, &clock, &rng, dir.path()},
      paths(pathsFor(dir.path())) {
    // Never the player's own files.
    paths.statsFile = dir.file("Statistics.ini");
    paths.tileSave = dir.file("TileGame.sav");
    paths.puzzleSave = dir.file("Puzzle.sav");
}

Form1Fixture::~Form1Fixture() {
    if (shell) {
        shell->form3().hide();
        shell->form1().hide();
    }
}

Form1& Form1Fixture::start() {
    shell = std::make_unique<AppShell>(platform, paths);
    shell->start();
    form = &shell->form1();
    // The steps of a deal or a removal are drawn at once, so a test sees the result of a command
    // as soon as it returns; the paced drawing has tests of its own.
    form->steps().setImmediate(true);
    waitForPictures();
    return *form;
}

void Form1Fixture::waitForPictures() {
    // Pictures are decoded while the loop runs: a test looks once the remembered one is in.
    QTRY_VERIFY_WITH_TIMEOUT(platform.pictures->waiting() == 0, 60000);
}

void Form1Fixture::writeShared(const QByteArray& text) { dir.write("QelWin32.ini", text); }

void Form1Fixture::writeSettings(const QByteArray& text) {
    dir.write("Mavrin.ini", text);
    writeShared("[Mavrin]\r\nConfig=Mavrin.ini\r\n");
}

QByteArray Form1Fixture::writeFullTables() {
    QByteArray dat = "[Score1]\r\n";
    for (int r = 1; r <= 5; ++r) dat += "No" + QByteArray::number(r) + "=2147483647,,Best\r\n";
    dat += "[Time1]\r\n";
    for (int r = 1; r <= 5; ++r) dat += "No" + QByteArray::number(r) + "=0,,Fast\r\n";
    dir.write("Mavrin.dat", dat);
    return dat;
}

QByteArray Form1Fixture::onePalette(int value) {
    QByteArray s = "[Color1]\r\n";
    for (int i = 1; i <= 9; ++i) s += QByteArray::number(i) + "C=c" + QByteArray::number(i) + ";" + QByteArray::number(value) + "\r\n";
    return s;
}

void Form1Fixture::dealNow() {
    form->Image3_MouseDown(0, Qt::LeftButton);
    waitForPictures();
}

int Form1Fixture::oneColourFirstColumn() {
    tiles::TileBoard& b = form->game().boardForTest();
    const int32_t one = form->game().palette().color(0), other = form->game().palette().color(1);
    for (int r = 0; r < b.side(); ++r) {
        b[b.index(r, 0)].color = one;
        if (b[b.index(r, 1)].color == one) b[b.index(r, 1)].color = other;
    }
    return b.index(b.side() - 1, 0);
}

int Form1Fixture::shownCells() const {
    int n = 0;
    for (const CellView& c : form->board()->cells()) n += c.shown ? 1 : 0;
    return n;
}

QString Form1Fixture::shared(const QString& key) {
    return ReadIniText(ini, "Mavrin", key, "<none>", 64, paths.sharedIni);
}
