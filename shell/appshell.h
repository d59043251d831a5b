// The top of the program: owns both game windows as peers, runs start-up and shut-down and
// the switch between the games.
#pragma once

#include "apppaths.h"
#include "form2.h"
#include "highscorelists.h"
#include "platform.h"
#include "tilegame.h"
#include "tileoptions.h"

#include <QObject>
#include <memory>
#include <optional>

class Form1;
class Form3;

class AppShell : public QObject {
    Q_OBJECT
public:
    // paths: ProgDir, SharedIni and ScoreDat; the settings INI is resolved at start().
    AppShell(const Platform& platform, const AppPaths& paths);
    ~AppShell() override;

    // Start-up: the settings INI, the greeting, the stored options into the main window,
    // the puzzle window loaded, and the window shown that was on screen when the program
    // last ended. No game is dealt.
    void start();

    Form1& form1() { return *m_form1; }
    Form3& form3() { return *m_form3; }
    // The High Score window open now, if any.
    Form2* highScoreWindow() const { return m_highScores.current(); }

    // The stored options of the colour-tile game (defaults for anything unreadable).
    tiles::TileOptions readOptions() const;

    // The session ends (a signal, the session manager): the program ends as a close of the
    // window on screen ends it, its options, keys and games stored, and no question asked. A
    // question or dialog open now is not answered: the program ends from inside it, status 0.
    void endSession();
    // The session manager's save, a checkpoint or the first step of the session's end: the
    // options, keys and both games are stored as a close stores them, and the program goes on.
    // Only the session's end itself (the manager's word that it is over, or a signal) ends it.
    void saveSession();

protected:
    // The application told to quit from outside (the session manager's end of the session) ends
    // the program as a close of the window on screen does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The options, the game shown and the puzzle's keys stored as the program's end stores them;
    // the file that could not be written, or nothing.
    std::optional<QString> storeSettings();
    void showForm3Centred();
    // The puzzle window centred in the work area at its size now.
    void centreForm3();
    void switchToPuzzle();
    // "ゲーム１" in the puzzle window: its game is cleared and it is hidden; the main window returns.
    void switchToTiles();
    // Game_Num: the game on screen now (0 the tiles, 1 the puzzle). The shell alone stores it,
    // from what the windows told it: the puzzle shown, left for the tiles, or closed.
    std::pair<QString, QString> shownGame() const;
    void rememberShownGame();
    // The player closed the puzzle window.
    void puzzleClosed();
    // The main window is closing: its options are stored, the puzzle window goes and the
    // program ends.
    void shutDown();
    // A cleared board: a ranked result that enters a table asks for the name (the tile game's
    // values start again from zero); any other shows the tables with a caption saying why.
    void boardCleared(const tiles::ClearedBoard& result);
    // "High Score(&H)": the stored tables of the tile game's size.
    void showHighScores();
    // "環境設定(&O)": the player chooses the settings file the next start reads (Config).
    void chooseSettingsFile();

    Platform m_p;
    AppPaths m_paths;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form3> m_form3;
    scores::HighScoreLists m_lists;
    HighScoreWindow m_highScores;
    // Which game is on screen: the puzzle, or the tile game.
    bool m_puzzleShown = false;
    // Ending for the session: a store that failed is said on the error output, not in a box
    // nobody may be there to close.
    bool m_sessionEnding = false;
    bool m_shutDown = false;
};
