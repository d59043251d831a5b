// The program's windows, started by the shell on fake services in a temporary program folder.
#pragma once

#include "appshell.h"
#include "pathsetup.h"
#include "fakedialogs.h"
#include "fakelauncher.h"
#include "fakesoundplayer.h"
#include "fixedclock.h"
#include "form1.h"
#include "inifile.h"
#include "memoryusersettings.h"
#include "platform.h"
#include "qtpictures.h"
#include "fixedscreen.h"
#include "screen.h"
#include "tempprogdir.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

class Form1Fixture : public ::testing::Test {
protected:
    Form1Fixture();
    ~Form1Fixture() override;

    // Builds the windows and runs the start-up; returns the main window.
    Form1& start();
    // Lets the loop run until no window waits for a picture.
    void waitForPictures();
    Form3& form3() { return shell->form3(); }
    // Writes QelWin32.ini (CRLF lines) in the program folder.
    void writeShared(const QByteArray& text);
    // Writes Mavrin.ini and names it as the settings INI.
    void writeSettings(const QByteArray& text);
    // High-score tables of the small board no result can enter (the view opens after a clear,
    // not the entry form that waits for a name); returns what Mavrin.dat holds.
    QByteArray writeFullTables();
    // A settings text whose nine palette colours are all value.
    static QByteArray onePalette(int value);
    // Deals with the start button's left press and waits until the board stands.
    void dealNow();
    // The cell views' count of shown squares.
    int shownCells() const;
    // Paints the dealt board's first column in one colour no cell beside it has: removing it
    // empties the column, so the others close up step by step. Returns a cell of that group.
    int oneColourFirstColumn();
    QString shared(const QString& key);

    TempProgDir dir;
    DiskIniFile ini;
    MemoryUserSettings user;
    FixedScreen screen{1024, 768};
    FakeSoundPlayer sound;
    FakeDialogs dialogs;
    QtPictureLoader pictures;
    FakeLauncher launcher;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 0, 0))};
    std::mt19937 rng{12345};
    Platform platform;
    AppPaths paths;
    std::unique_ptr<AppShell> shell;
    Form1* form = nullptr;
};
