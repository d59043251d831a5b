// The sliding puzzle as one object: board, clock, milestones, sound slots, the picture's size,
// the zoom and the board's place, with every rule of a game; the window only draws and plays
// what it is told.
#pragma once

#include "outcome.h"
#include "piecegeometry.h"
#include "puzzleboard.h"
#include "zoom.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace slide {

// The flags of a sound request, with the values of the system call that plays them.
namespace sndflag {
constexpr unsigned Sync = 0x0000;
constexpr unsigned Async = 0x0001;
constexpr unsigned NoStop = 0x0010;
constexpr unsigned Alias = 0x10000;
}  // namespace sndflag

// One sound to play; an empty name with Sync stops the playing sound.
struct SoundCall {
    std::string name;
    unsigned flags = 0;
    bool operator==(const SoundCall&) const = default;
};

// Stops the sound that is playing.
inline const SoundCall kStopSound{"", sndflag::Sync};

// The system sound that stands in for an empty start or completion slot.
inline constexpr const char* kSystemStart = "SystemStart";

// Sound slots: 0 move (never played), 1 start, 2 four at home, 3 three not at home, 4 complete.
enum SoundSlot : int { MoveSound = 0, StartSound = 1, FourHomeSound = 2, LastThreeSound = 3, CompleteSound = 4 };

// Two effects are the same when they draw the same move.
inline bool operator==(const Exchange& a, const Exchange& b) { return a.from == b.from && a.to == b.to; }

// One thing the window plays or shows after a command, in the order the game lists them.
struct Effect {
    enum Kind {
        Moved,       // the piece's new place and the blank's count are drawn (an ordinary move)
        Play,        // the sound
        ShowWhole,   // the zoom change run at the bar's value: the whole picture within the bounds
        Notice,      // the text in a message box with the information icon, waited for
        Clear,       // the notice is done with: the game is given up, every piece home and hidden
    };
    Kind kind = Play;
    SoundCall sound;
    std::string text;
    Exchange exchange;   // Moved: the piece's old place and the blank's old place
    bool operator==(const Effect&) const = default;
};

// What a player's command did: refused (nothing changed), or taken with the effects to play
// before the window shows the game's state again.
using PuzzleOutcome = Outcome<Effect>;

// The mouse button a release came from, as far as the rules tell buttons apart.
enum class Button { Left, Middle, Other };

// Where the board lies in the window, in twips: its top below the tool row, whose right end is
// also the smallest side a board may have, and the border round its inner area (both sides).
struct BoardFrame {
    double top = 570;
    double rowRight = 0;
    double borderW = 0, borderH = 0;
};

// The board's inner area in the window, in twips.
struct BoardRect {
    double left = 0, top = 0;
    long width = 0, height = 0;
    bool operator==(const BoardRect&) const = default;
};

// The window's inner size, in twips.
struct InnerSize {
    double width = 0, height = 0;
    bool operator==(const InnerSize&) const = default;
};

// The picture file a game was played on, as it was then: a changed or vanished file cannot
// carry a saved game on.
struct PictureIdentity {
    std::string file;
    std::int64_t bytes = 0;
    std::int64_t modified = 0;   // milliseconds since the epoch
    // The content's hash in hex; empty in a file saved before it was kept. With it, a picture
    // only touched (a new time, the same bytes) is still the same, and one rewritten to the same
    // size and time is not.
    std::string hash;
    bool operator==(const PictureIdentity&) const = default;
};

// A game in progress as its saved file holds it.
struct SavedPuzzle {
    PictureIdentity picture;
    PuzzleBoard board;
    PuzzleBoard start;           // the shuffled board it began with
    int seconds = 0;
    std::array<bool, 2> milestones{};
    std::optional<int> par;
};

class PuzzleGame {
public:
    explicit PuzzleGame(int side = 4) : m_board(side) {}

    const PuzzleBoard& board() const { return m_board; }
    int side() const { return m_board.side(); }
    // A game runs from its start until it is completed or cleared; moves act only then.
    bool running() const { return m_running; }
    // The face button shows the playing face from the start until the game is cleared, also
    // while the completion notice is up.
    bool playingFace() const { return m_running || m_finished; }
    // The picture was completed and the game not yet cleared (its notice is up).
    bool finished() const { return m_finished; }
    int seconds() const { return m_seconds; }
    bool milestoneDone(int i) const { return m_milestone[static_cast<std::size_t>(i)]; }

    const std::string& sound(int slot) const { return m_sounds[static_cast<std::size_t>(slot)]; }
    void setSound(int slot, std::string name);
    // The sound that comes with the program for a milestone (four at home, three left): it
    // plays while the player's slot is empty; the player's choice wins.
    void setThemeSound(int slot, std::string name);

    // A new board of that side (4..7; anything else gives 4); any game ends without a word.
    // The side it already has is chosen all the same.
    PuzzleOutcome setSide(int side);

    // Shuffles from the home arrangement until no piece is at home; the move count and the
    // clock start at 0. Plays the start sound. Also starts a game anew over a running one.
    PuzzleOutcome startGame(std::mt19937& random);
    // Starts a game on an arrangement made elsewhere (no shuffle); refused when it is no board
    // of this side.
    PuzzleOutcome startOn(const PuzzleBoard& board);

    // The face button let go: the left button starts a game, but only over a picture; any
    // other button gives the game up.
    PuzzleOutcome releaseFace(Button button, std::mt19937& random);

    // The picture: its file (the one shown, remembered for the next start) and its own size
    // in twips. None before the first open.
    const std::string& pictureFile() const { return m_pictureFile; }
    bool pictureLoaded() const { return m_pictureW > 0 && m_pictureH > 0; }
    long pictureW() const { return m_pictureW; }
    long pictureH() const { return m_pictureH; }
    // A picture of W × H twips is open: any game ends without a word and the zoom starts at
    // the picture's first zoom on a work area of workW × workH, settled within the bounds.
    PuzzleOutcome openPicture(std::string file, long W, long H, long workW, long workH, const ZoomBounds& bounds);

    // The zoom bar's value (10..30000; the zoom is 30000 − value) and the percent shown. They
    // start at the bar's 10 and a shown 100; over a picture the percent is the settled zoom.
    int zoomBar() const { return m_zoomBar; }
    int zoomPercent() const { return m_percent; }
    // What is stored as VS_Value: the percent shown; while the remembered zoom waits for its
    // picture (on its way, or refused for its cost or this machine), the remembered one.
    std::string storedZoom() const { return std::to_string(m_awaitedZoom.value_or(m_percent)); }
    // The remembered zoom, to be settled over the remembered picture once that is open: until
    // then (or until the player moves the bar, or another picture is opened) it is what a
    // close stores back.
    void awaitZoom(int percent) { m_awaitedZoom = percent; }
    // The player moved the bar: refused when it already stood there. Without a picture only
    // the percent shown follows; over one the zoom settles within the bounds, and the bar goes
    // where it settled.
    PuzzleOutcome moveZoomBar(int value, const ZoomBounds& bounds);
    // The zoom change at the bar's own value.
    void rezoom(const ZoomBounds& bounds);
    // The remembered zoom (VS_Value as stored, or its percent read back), at start-up over a
    // loaded picture only: the bar moves to it as far as it goes. False when nothing changed.
    bool restoreZoom(const std::string& stored, const ZoomBounds& bounds);
    bool restoreZoom(int percent, const ZoomBounds& bounds);

    // The window round the board, and what follows from it: the zoom's bounds on a work area
    // of workW × workH twips under a frame (title bar, border, menu bar) frameH high; the
    // board's inner area; the window's inner size (the tool row alone without a picture).
    void setFrame(const BoardFrame& frame) { m_frame = frame; }
    ZoomBounds zoomBounds(long workW, long workH, double frameH) const;
    BoardRect boardRect() const;
    InnerSize windowFit() const;
    // How the picture is cut for this side at the board's size.
    CutPlan cutPlan() const;
    // The dragged blank with the pointer at (x, y) twips on the board: the piece to move, or
    // -1 when nothing moves (no game, the pointer over the blank or off a corner, a row end).
    int dragTarget(double x, double y) const;
    // A press on piece k's picture starts dragging the blank: the blank's own, during a game.
    bool dragStarts(int piece) const { return m_running && piece == m_board.lastIndex(); }

    // The notice a release of another button than the left on piece k shows during a game
    // ("Index: " k + 1 and whether it lies at its home); empty when no game runs.
    std::string pieceNotice(int piece) const;

    // The move request for piece k (a left-button release on its picture, or a step of the
    // dragged blank). Refused while no game runs, while peeking, or when the click rule
    // refuses it. An ordinary move is drawn first, then any milestone sound; a completion
    // draws no move: the playing sound stops, the whole picture, the completion sound,
    // "Great！( Move: n )", then the game is cleared.
    PuzzleOutcome requestMove(int piece);

    // A button let go over piece k: the middle button that ends a peek says nothing about the
    // piece; another button than the left shows the piece's notice during a game; the left
    // one asks to move it.
    PuzzleOutcome releasePiece(int piece, Button button);

    // Ends the game in progress, or the completed one whose notice was up, without a message:
    // every piece home, clock at 0. Refused when there is no game to end.
    PuzzleOutcome gameClear();

    // One second of the clock; false when no game runs (the clock stands).
    bool tick();

    // The peek: while the player holds it the board shows the whole picture instead of the
    // pieces, the clock goes on and moves are refused. Only during a game; refused when it
    // changes nothing. Any end or start of a game lets it go.
    PuzzleOutcome setPeek(bool on);
    bool peeking() const { return m_peeking; }

    // The piece a hint marks, -1 for none. Only a piece the click rule lets move now can be
    // marked (refused otherwise); a move, a start or the end of the game takes the mark away.
    PuzzleOutcome setHint(int piece);
    int hintPiece() const { return m_hint; }
    // The board a hint is sought on: the running game's; nothing without a game.
    std::optional<PuzzleBoard> hintWanted() const;
    // The search found the piece at board position `position` to move next: it is marked as
    // setHint marks it; a position off the board is refused.
    PuzzleOutcome hintFoundAt(int position);

    // The par: the fewest moves that solve the running game's starting board, shown beside the
    // player's count when the picture is complete. Its search takes time, so it is found
    // elsewhere and told later; a game finished before then says nothing of it. Every start is
    // a new game number.
    unsigned gameNumber() const { return m_gameNumber; }
    // The board whose par the running game wants: its starting board, while the par is unknown
    // and the board has one (4 × 4).
    std::optional<PuzzleBoard> parWanted() const;
    // The par of game number `game`: ignored (false) for another game than the running one.
    bool setPar(unsigned game, int moves);
    std::optional<int> par() const { return m_par; }

    // The running game as the text of its saved file, with the picture it is played on;
    // empty unless a game runs.
    std::string savedText(const PictureIdentity& picture) const;
    // The saved game a text holds; nothing when it is damaged, cut short, of another format
    // or out of range anywhere.
    static std::optional<SavedPuzzle> readSaved(std::string_view text);
    // Plays a saved game on over the open picture: its board, moves, clock, milestones and par
    // as they were. Refused when it is no board of this side or the picture open is not the
    // file it was played on.
    PuzzleOutcome continueSaved(const SavedPuzzle& saved);

private:
    // A game starts: running, nothing held or marked, no milestone yet, the clock at 0.
    void begin();
    // What a move that made exchange leads to: the milestones, or the completion.
    std::vector<Effect> progress(const Exchange& exchange);

    PuzzleBoard m_board;
    bool m_running = false;
    bool m_finished = false;   // completed, the notice not yet cleared
    std::string m_pictureFile;
    long m_pictureW = 0, m_pictureH = 0;
    int m_zoomBar = kZoomBarMin;
    int m_percent = 100;
    std::optional<int> m_awaitedZoom;
    long m_boardW = 0, m_boardH = 0;
    BoardFrame m_frame;
    int m_seconds = 0;
    std::array<bool, 2> m_milestone{};
    std::array<std::string, 5> m_sounds;
    std::array<std::string, 5> m_themeSounds;
    bool m_peeking = false;
    int m_hint = -1;
    PuzzleBoard m_start;
    unsigned m_gameNumber = 0;
    std::optional<int> m_par;
};

}  // namespace slide
