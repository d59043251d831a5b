// The main window: top bar, menus and the view of the colour-tile game object.
#pragma once

#include "apppaths.h"
#include "boardcursor.h"
#include "pacedsteps.h"
#include "platform.h"
#include "savedgamefile.h"
#include "statistics.h"
#include "statisticsfile.h"
#include "tilegame.h"
#include "tilemenus.h"
#include "tileresources.h"
#include "windowplacement.h"

#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QTimer;
class BoardView;
class DigitBox;
class StartFace;
class TileTopBar;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // The game in progress kept on disk now, with the clock as it stands (the session's save).
    void keepGameNow() { keepGame(); }
    Form1(const Platform& platform, const AppPaths& paths, QWidget* parent = nullptr);
    ~Form1() override;

    // The window's part of start-up: the top bar, the stored options as check marks, the
    // greeting in the title, centred on the screen, sizes limited to the screen. Not shown.
    void Form_Load(const tiles::TileOptions& options, const QString& greeting);

    // Returns the window to idle: zeroed displays, "ｽﾀｰﾄ(&S)", the window shrunk to its bar.
    // False, with nothing changed, while the game cannot be given up.
    bool Giveup();
    void Score();
    void Tim_Pic();
    void Timer1_Timer(int index);
    void Timer2_Timer();
    void Menu_Click(int index);
    void FMenu_Click(int index);
    void OMenu_Click(int index);
    void Image3_MouseDown(int index, Qt::MouseButton button);
    void Img1_DblClick(int index);
    // A press on a tile: pick a piece (not the left button), choose its target (left) or cancel.
    void Img1_MouseDown(int index, Qt::MouseButton button);
    // Keyboard play on the board: arrows move the cursor, Space or Enter removes (or, during a
    // choice, exchanges), the context-menu key or Shift+Space picks, Escape cancels.
    void keyPlay(int key, Qt::KeyboardModifiers modifiers);
    void redo();
    // A game kept from the last run: asks whether to continue it; Yes shows it as it was left,
    // No discards it; one that cannot be read is discarded with a word.
    void offerSavedGame();
    // Takes the saved game's text as the game on screen; false, with nothing changed, when the
    // text is no game this window can show.
    bool continueSaved(const std::string& text);
    // Deals the board of the current game again (not ranked).
    void replaySame();
    // Asks for a deal number and deals that board at its size (not ranked).
    void replayByNumber();
    // Deals today's board of the chosen size, the same for every player on this date (not
    // ranked; its bests are kept for the day).
    void dealOfTheDay();
    // Outlines the move the search finds best (a group, or a piece and its target).
    void showHint();
    const tiles::Statistics& statistics() const { return m_game.statistics(); }
    void Img1_MouseMove(int index);

    // What tests and the shell look at.
    const tiles::TileGame& game() const { return m_game; }
    tiles::TileGame& game() { return m_game; }
    const TileResources& resources() const { return m_res; }
    const AppPaths& paths() const { return m_paths; }
    QAction* fMenu(int i) const { return m_menus.fMenu(i); }
    QAction* fMenu(FMenuItem i) const { return m_menus.fMenu(i); }
    QAction* oMenu(int i) const { return m_menus.oMenu(i); }
    QAction* oMenu(OMenuItem i) const { return m_menus.oMenu(i); }
    QAction* menu(int i) const { return m_menus.menu(i); }
    using Extras = TileMenus::Extras;
    const Extras& extras() const { return m_menus.extras(); }
    int cursorCell() const { return m_cursor.shownCell(); }
    DigitBox* scoreBox() const;
    DigitBox* timeBox() const;
    StartFace* startFace(int i) const;
    BoardView* board() const { return m_view; }
    QTimer* timer1(int i) const { return i == 0 ? m_timer1_0 : m_timer1_1; }
    QTimer* timer2() const { return m_timer2; }
    const std::array<QPixmap, 11>& digitPictures() const;
    const QPixmap& facePicture(int i) const;
    // The steps of a deal or a removal being drawn; a test may have them played at once.
    PacedSteps& steps() const { return *m_steps; }

signals:
    // "ゲーム２": the game is given up and this window hidden; the puzzle is to be shown.
    void switchToPuzzle();
    // The window is closing (whatever the reason): the options are to be stored.
    void queryUnload();
    // The board is cleared: its result is to be ranked and the High Score window opened
    // (over this window, modal while a name is entered).
    void boardCleared(const tiles::ClearedBoard& result);
    // "High Score(&H)": the stored tables of the size are to be shown.
    void highScoresWanted();
    // "環境設定(&O)": the player is to choose the settings file.
    void settingsFileWanted();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Paint();
    void play(int soundSlot);
    tiles::TileOutcome optionsCommand(int index);
    // What every command ends in: nothing when the game refused it; otherwise its effects
    // played in order (drawn steps each on its own turn of the event loop), the game's state
    // shown, and the game and its statistics kept on disk as they now stand.
    void apply(tiles::TileOutcome outcome);
    void perform(const tiles::Effect& effect);
    // The game's whole state on screen: title, bar (score, clock, start button and its note),
    // menus, the window's size without a board, the hourglass while something is drawn, and,
    // unless a deal or removal is being drawn, the board's cells with the choice's frames.
    void showState();

    // The colour-tile game.
    void deal(const tiles::DealOrder& order);
    // Sizes the cells, the window and the background for the game's size; fillBoard puts the
    // board into the game once the settings are read.
    void layOutBoard(const std::function<void()>& fillBoard);
    // The game in progress kept on disk (nothing when no game runs).
    void keepGame();
    // The added menu items and the board's keys, wired to their handlers.
    void connectExtras();
    void showCursor();
    void clearPreview();
    void loadResources();
    tiles::PaletteReader paletteReader();
    void showCell(const tiles::TileBoard& board, int i);
    void showBoard(const tiles::TileBoard& board);
    // Frames, pictures and name-view captions of the pending target choice (none without one).
    void showChoice();

    Platform m_p;
    WindowPlacement m_place;
    AppPaths m_paths;
    tiles::TileGame m_game;
    TileResources m_res;
    QRect m_bgRect;   // where the background goes behind the board laid out last
    PacedSteps* m_steps = nullptr;
    bool m_quitting = false;
    TileMenus m_menus;
    StatisticsFile m_statsFile;
    SavedGameFile m_saved;
    bool m_keeping = false;
    bool m_hourglass = false;
    // Stores the statistics when the game has changed them; a file found damaged is left as it is.
    void statisticsChanged();
    tiles::BoardCursor m_cursor;

    std::unique_ptr<TileTopBar> m_bar;
    double m_boardTop = 0;   // in twips


    BoardView* m_view = nullptr;
    QTimer* m_timer1_0 = nullptr;
    QTimer* m_timer1_1 = nullptr;
    QTimer* m_timer2 = nullptr;
};
