// The colour-tile game as one object: board, palette, score, clock, PlayState, undo and
// options, with every rule of a move; the window only draws and plays what it is told.
#pragma once

#include "colorpalette.h"
#include "tileeffect.h"
#include "dealnumber.h"
#include "hint.h"
#include "removal.h"
#include "sizemode.h"
#include "statistics.h"
#include "tileboard.h"
#include "tileoptions.h"
#include "undohistory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tiles {

// PlayState values.
enum PlayStateValue : short { Ready = 0, ChoosingTarget = -1, Removing = 2 };

// A special ability waiting for its target: the acting piece and the cells it may reach, in
// the order they are framed (cells without a tile among them, framed but hidden).
struct TargetChoice {
    int actingCell = -1;
    std::vector<int> targets;

    bool isTarget(int cell) const;
};

// A cleared board as the game leaves it: its result, and whether it may enter the tables (a
// board dealt again by its number is played in full but never ranked).
struct ClearedBoard {
    int sizeMode = 0;
    int32_t score = 0;
    int seconds = 0;
    bool ranked = true;
};

// What a double-click on a cell would do now: the group and the points it would earn,
// column bonus included.
struct GroupPreview {
    std::vector<int> cells;
    int32_t points = 0;
    std::string note;   // what the pointer says: the size and the points
};

// The replay dialog's reading of a text typed: the deal it would make, why it is refused (empty
// when it is not), and the note under it, the size it deals and that deal's bests there.
struct ReplayEntry {
    std::optional<DealNumber> deal;
    std::string problem;
    std::string note;
};

// The settings value "<i+1>C" of the palette set being read; may let window events run.
using PaletteReader = std::function<std::string(int index)>;

class TileGame {
public:
    // State.
    const TileBoard& board() const { return m_board; }
    const ColorPalette& palette() const { return m_palette; }
    const UndoHistory& history() const { return m_history; }
    int32_t score() const { return m_score; }
    int seconds() const { return m_seconds; }
    short playState() const { return m_playState; }
    // A game runs from the end of a deal until it is given up or cleared.
    bool running() const { return m_running; }
    // The board and the running face are on screen from a deal until a give-up; a cleared
    // board stays in view.
    bool boardShown() const { return m_boardShown; }
    bool clockRunning() const { return m_clockRunning; }
    bool clockStoppedByStuck() const { return m_clockStoppedByStuck; }
    bool undoEnabled() const { return m_running; }
    bool borrowEnabled() const { return m_borrowEnabled; }
    const std::optional<TargetChoice>& targetChoice() const { return m_choice; }
    const TileOptions& options() const { return m_options; }
    const std::vector<std::string>& pieceNames() const { return m_pieceNames; }
    bool sizeEnabled(int sizeMode) const;

    // Start-up: the stored options (a size outside 0..2 reads as small), then the sizes a
    // screen this many pixels wide can show: below 700 only small, below 1000 no large. A
    // size the screen cannot show falls back to small, never to medium.
    void setOptions(const TileOptions& options);
    void limitSizes(double screenWidthPx);
    // The piece names read from the settings at each deal.
    void setPieceNames(std::vector<std::string> names);

    // PlayState is 0 and no deal is being shown: the game takes the player's commands.
    bool ready() const { return m_playState == Ready && !m_dealing; }
    // A deal is being shown (from beginDeal to startGame) or a removal played (PlayState 2):
    // the game refuses every command that would change the board, the options it depends on,
    // or the game's course; a give-up and a palette switch wait too.
    bool busy() const { return m_dealing || m_playState == Removing; }
    // The running game may be given up now (the Give Up question is worth asking).
    bool canGiveUp() const { return m_running && !busy(); }
    // A deal may start only while PlayState is 0 and no other deal is being shown.
    bool canDeal() const { return ready(); }

    // The start button: a left press deals (a running game is left unasked), another button
    // asks whether to give the running game up. The game menu's start item deals while no game
    // runs and asks otherwise. Refused while the command cannot be carried out now.
    TileOutcome startFace(bool leftButton) const;
    TileOutcome startItem() const;
    // The player's answer to the give-up question: Yes gives the game up.
    TileOutcome answerGiveUp(bool yes);
    // The give-up question, asked only while the running game can be given up.
    TileOutcome askGiveUp() const;

    // The start button takes no press from the beginning of a deal until startDeadMs after its
    // board is whole: the clicks that started the deal must not deal again or give it up. Only
    // the button's faces are held, never the game menu's start item.
    static constexpr int startDeadMs = 3000;
    bool startLive() const { return m_startLive; }
    // The wait the window runs once a dealt board is whole (a Wait effect) has passed: the button takes presses again, unless another deal has
    // begun meanwhile (whose own wait follows once its board is whole).
    void startWaitOver();
    // Loads the palette of the colour option (the built-in one when the set is incomplete).
    void loadPalette(const PaletteReader& read);
    // A deal begins: a pending target choice ends, the clock stops, the old moves are gone.
    // Refused unless a deal may start now.
    TileOutcome beginDeal();
    // Deals a board of the chosen size with the loaded palette from its number: the same
    // number, size and palette give the same board. A replayed deal is played in full but
    // not ranked. PlayState stays 0. The cells are revealed one by one (the first two
    // together), each on its own drawn step; the game starts once the last is on screen.
    // The deal of a day is a replay dealt with its date, so that its game counts for that
    // day's bests whenever it ends.
    TileOutcome deal(uint32_t dealNumber, bool replay = false, std::optional<CivilDate> day = std::nullopt);
    // A deal whose number is drawn from the random source.
    TileOutcome deal(std::mt19937& random) { return deal(static_cast<uint32_t>(random())); }
    // A deal is being shown: from beginDeal until its last cell is on screen.
    bool dealing() const { return m_dealing; }
    // The number of the board dealt last and its size.
    DealNumber dealNumber() const { return {m_dealNumber, m_dealSize}; }
    // A number typed to deal its board again. One that names its size deals at that size; one
    // of the earlier form at the size the statistics show it was played at (see
    // earlierNumberSize) among the sizes this screen can show, else at the selected size. A
    // size this screen cannot show is refused. The deal it names is dealt with replayOrder,
    // which chooses that size first.
    ReplayEntry replayEntry(std::string_view text) const;
    bool replayed() const { return m_replayed; }
    // The replay commands, each answered with its deal. The board shown is dealt again at its
    // size, a number at the size it names: that size is chosen as the size menu chooses it. The
    // day's deal is today's board of the selected size, dated. Refused while no deal may start,
    // with no board shown, or at a size this screen cannot show.
    TileOutcome sameDealAgain();
    TileOutcome replayOrder(const DealNumber& number);
    TileOutcome dayDeal() const;
    // The start button's note on the board dealt last: its number, its size, and a replay or
    // the day's deal marked.
    std::string dealTip() const;
    // The day whose deal this is; nothing for any other deal.
    const std::optional<CivilDate>& dealDay() const { return m_day; }
    // The player's local date, asked when a game ends (for the history) and when a kept game
    // is continued; 1 January 2000 until a calendar is set.
    void setCalendar(std::function<CivilDate()> today) { m_today = std::move(today); }
    CivilDate today() const { return m_today ? m_today() : CivilDate{}; }
    // Double-click: PlayState 0 -> 2, the undo snapshot taken, the group removed from the
    // model; the fall and each close-up step are drawn steps. Refused for a lone tile, an
    // empty cell or unless the game is ready.
    TileOutcome beginRemoval(int cell);
    // The drawn steps asked for are on screen. After a deal: the game starts (score and clock
    // at 0 and running, borrow enabled, an empty history) and the start button's wait follows.
    // After a removal's steps: a cleared board ends the game (the snapshot is dropped; use
    // resultEntered when the result went into a table); otherwise the stuck test runs, the
    // snapshot is pushed, and a stuck board's sound and notice come; the next proceed sets
    // PlayState back to 0, and a stuck board stops the clock then, after its notice. Refused
    // when nothing is being drawn.
    TileOutcome proceed();
    // The result of the board just cleared (score and seconds as they stand until a table
    // takes them).
    ClearedBoard clearedBoard() const { return {m_options.sizeMode, m_score, m_seconds, !m_replayed}; }
    // The cleared game's result entered a table: score and seconds start again from 0 (the
    // displays keep the result).
    void resultEntered();
    // What the score and time displays show: the game's figures, or the result a table took,
    // until the next game starts or is given up.
    int32_t shownScore() const { return m_result ? m_result->score : m_score; }
    int shownSeconds() const { return m_result ? m_result->seconds : m_seconds; }

    // Undo: nothing with an empty history, refused unless a game runs and PlayState is 0.
    // Restarts the clock a stuck board had stopped.
    TileOutcome undo();
    // Takes again what undo took back, until the next new move; stops the clock when the
    // board is stuck again.
    TileOutcome redo();
    bool redoEnabled() const { return m_running && !m_redo.empty(); }

    // The group a double-click on the cell would remove and its points; nothing for a lone
    // tile, an empty cell, or unless a game runs with PlayState 0.
    std::optional<GroupPreview> previewAt(int cell) const;
    // The preview under the pointer: previewAt while the preview option is on, else nothing.
    std::optional<GroupPreview> pointerPreview(int cell) const;
    // The window's title: idle with the selected size, greeted at start-up, or naming the
    // piece and colour of the tile under the pointer (nothing off the board). The title shown
    // is the greeting until the first deal or give-up, the idle one after a give-up or a
    // cleared board, and the pointer's once it moves over the board.
    std::string idleTitle() const;
    std::string greetingTitle(const std::string& greeting) const;
    std::optional<std::string> pointerTitle(int cell) const;
    const std::string& title() const { return m_title; }
    void greet(const std::string& greeting) { m_title = greetingTitle(greeting); }
    // The pointer is over a cell: refused off the board.
    TileOutcome pointAt(int cell);
    // The symbol drawn on a tile: its colour's, while the symbols option is on; -1 otherwise.
    int symbolOf(const TileCell& tile) const;
    // The keyboard cursor's next cell one step in a direction (dRow, dCol in -1..1): on the
    // board, the cell beside; while a target is chosen, the nearest framed tile (a target
    // with a tile, or the acting piece) that way. The cell itself when there is none.
    int cursorStep(int from, int dRow, int dCol) const;

    // Back to idle: a pending target choice ends, the clock stops at 0, the score is 0, the
    // borrow item is enabled again. The board stays in the model, out of sight. Refused
    // while a deal or a removal is being drawn.
    TileOutcome giveUp();

    // A board size: refused unless PlayState is 0 and the screen allows the size; a new board
    // is dealt at once.
    TileOutcome chooseSize(int sizeMode);
    // The borrow option flips only while PlayState is 0.
    TileOutcome toggleBorrow();
    TileOutcome toggleNameView();
    TileOutcome toggleSound();
    TileOutcome togglePreview();
    // Refused while a deal or a removal is being drawn: the board on screen is then
    // the drawing's, not the game's.
    TileOutcome toggleSymbols();
    // The colour option flips; the other set is loaded and the board recoloured. Refused
    // while a deal or a removal is being drawn.
    TileOutcome switchPalette(const PaletteReader& read);

    // One clock second; false when the clock is stopped.
    bool tick();

    // An ability may be paid on credit: the borrow item is ticked and enabled.
    bool mayBorrow() const { return m_borrowEnabled && m_options.borrow; }
    // The move the search finds best now, under the same borrow rule as a pick; while a piece
    // waits for its target, the best target of that piece. Nothing unless a game runs and no
    // deal or removal plays.
    Hint hint() const;
    // The hint as the window shows it: the cells to outline, the cell the keyboard cursor
    // goes to (the group, the acting piece, or during a choice the target), and what it says.
    // Not asked (asked false) while the game does not take commands.
    struct HintView {
        bool asked = false;
        std::vector<int> outline;
        int cursor = -1;
        std::string text;
    };
    HintView hintView() const;

    // Ends a pending target choice (PlayState -1 back to 0).
    void endTargetChoice();

    // A button other than the left on a tile while PlayState is 0: a spent piece is passed
    // over silently; a piece whose cost is above the score is refused unless the borrow item
    // is enabled and ticked; otherwise the targets are chosen and PlayState becomes -1.
    // Refused for a spent piece or unless ready; a refused price is a notice.
    TileOutcome pick(int cell);
    // A button other than the left on a tile: while a target is chosen it cancels the choice
    // (Cancelled, or Ignored where cancelChoice refuses); otherwise a pick.
    TileOutcome otherButton(int cell);
    // A left click while PlayState is -1: only an occupied target other than the acting
    // piece makes the exchange (undo snapshot, cost, colours swapped, the ability spent);
    // anything else leaves the choice open.
    TileOutcome exchange(int cell);
    // A button other than the left while PlayState is -1 ends the choice without cost. In
    // name view only the targets and the picked piece show pictures that take the click.
    TileOutcome cancelChoice(int cell);
    // Whether a tile shows a picture that takes clicks: in name view during a choice only
    // the targets and the acting piece do.
    bool pictureShown(int cell) const;
    // The caption of a tile in name view during a choice: the first two characters of its
    // piece's name; nothing for the targets, the acting piece and empty cells.
    std::optional<std::string> nameCaption(int cell) const;

    // The statistics, counted at the game's events: a game started at each deal, given up,
    // found stuck (the first time), cleared.
    const Statistics& statistics() const { return m_stats; }
    // The figures stored from earlier sessions, or after the player reset them.
    void setStatistics(const Statistics& stats) { m_stats = stats; }
    // True once after each change of the statistics: the window stores them then.
    bool takeStatisticsChanged() { return std::exchange(m_statsChanged, false); }

    // A game in progress as text for its saved file: the board with its pieces and spent
    // abilities, palette, size, score, clock, phase (a pending target choice), borrow state,
    // the undo and redo histories, the deal number and whether it is a replay. Only a running
    // game that takes commands (no deal or removal playing) has one; empty otherwise.
    std::string savedText() const;
    // What the saved file is to hold now: savedText, or nothing while a deal or a removal is
    // being drawn, when the file keeps the last settled board (a program closed in the middle
    // of one goes on from there).
    std::optional<std::string> keptText() const;
    // The game the text describes, taken whole: the board is on screen, the clock goes on from
    // the saved second (stopped if a stuck board had stopped it). False, with this game as it
    // was, for a text that is damaged, cut short, of another format or out of range anywhere,
    // or of a size this screen cannot show. The options other than the size, the piece names
    // and the statistics stay as they are; no game is counted as started.
    bool restoreSaved(std::string_view text);
    // What restoreSaved would make of the text, this game left as it is: the game would go on,
    // it is whole but of a size this screen cannot show, or it is damaged.
    enum class SavedCheck { Continues, TooLarge, Damaged };
    SavedCheck checkSaved(std::string_view text) const;

    // For tests and benchmarks that lay out a board of their own.
    TileBoard& boardForTest() { return m_board; }
    UndoHistory& historyForTest() { return m_history; }

private:
    void startGame();
    bool selectSize(int sizeMode);
    TileOutcome settleRemoval();
    void endRemoval();

    TileBoard m_board;
    ColorPalette m_palette;
    UndoHistory m_history;
    TileOptions m_options;
    std::vector<std::string> m_pieceNames = std::vector<std::string>(7);
    int32_t m_score = 0;
    int m_seconds = 0;
    short m_playState = Ready;
    bool m_running = false;
    bool m_boardShown = false;
    bool m_clockRunning = false;
    bool m_clockStoppedByStuck = false;
    bool m_borrowEnabled = true;
    bool m_mediumEnabled = true;
    bool m_largeEnabled = true;
    bool m_stuckPending = false;
    std::optional<Snapshot> m_pendingSnapshot;
    std::vector<Snapshot> m_redo;
    uint32_t m_dealNumber = 0;
    int m_dealSize = Small;
    bool m_replayed = false;
    std::optional<CivilDate> m_day;
    std::function<CivilDate()> m_today;
    std::optional<TargetChoice> m_choice;
    Statistics m_stats;
    bool m_statsChanged = false;
    bool m_dealing = false;
    bool m_startLive = true;
    std::string m_title;
    std::optional<ClearedBoard> m_result;
};

} // namespace tiles
