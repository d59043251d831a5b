// The sliding puzzle as one object: board, clock, milestones and sound slots, with every rule
// of a game; the window only draws and plays what it is told.
#pragma once

#include "puzzleboard.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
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

// The system sound that stands in for an empty start or completion slot.
inline constexpr const char* kSystemStart = "SystemStart";

// Sound slots: 0 move (never played), 1 start, 2 four at home, 3 three not at home, 4 complete.
enum SoundSlot : int { MoveSound = 0, StartSound = 1, FourHomeSound = 2, LastThreeSound = 3, CompleteSound = 4 };

struct MoveOutcome {
    bool moved = false;
    Exchange exchange;                 // the piece's old place and the blank's old place
    std::vector<SoundCall> sounds;     // in order
    bool completed = false;            // the picture is whole: the game has ended
    int32_t moves = 0;                 // the move count after the move
};

class PuzzleGame {
public:
    explicit PuzzleGame(int side = 4) : m_board(side) {}

    const PuzzleBoard& board() const { return m_board; }
    int side() const { return m_board.side(); }
    // A game runs from its start until it is completed or cleared; moves act only then.
    bool running() const { return m_running; }
    int seconds() const { return m_seconds; }
    bool milestoneDone(int i) const { return m_milestone[static_cast<std::size_t>(i)]; }

    const std::string& sound(int slot) const { return m_sounds[static_cast<std::size_t>(slot)]; }
    void setSound(int slot, std::string name);

    // A new board of that side (4..7; anything else gives 4); any game ends without a word.
    void setSide(int side);

    // Shuffles from the home arrangement until no piece is at home; the move count and the
    // clock start at 0. Returns the start sound. Also starts a game anew over a running one.
    std::vector<SoundCall> startGame(std::mt19937& random);
    // Starts a game on an arrangement made elsewhere (no shuffle); false when it is no board
    // of this side.
    bool startOn(const PuzzleBoard& board);

    // The move request for piece k (a left-button release on its picture, or a step of the
    // dragged blank). Nothing happens while no game runs or when the click rule refuses it.
    MoveOutcome requestMove(int piece);

    // Ends the game in progress, if any, without a message: every piece home, clock at 0.
    void gameClear();

    // One second of the clock; false when no game runs (the clock stands).
    bool tick();

    // The peek: while the player holds it the board shows the whole picture instead of the
    // pieces, the clock goes on and moves are refused. Only during a game; true when the
    // state changed. Any end or start of a game lets it go.
    bool setPeek(bool on);
    bool peeking() const { return m_peeking; }

    // The piece a hint marks, -1 for none. Only a piece the click rule lets move now can be
    // marked (true when it was); a move, a start or the end of the game takes the mark away.
    bool setHint(int piece);
    int hintPiece() const { return m_hint; }

private:
    std::vector<SoundCall> progress(bool& completed);

    PuzzleBoard m_board;
    bool m_running = false;
    int m_seconds = 0;
    std::array<bool, 2> m_milestone{};
    std::array<std::string, 5> m_sounds;
    bool m_peeking = false;
    int m_hint = -1;
};

}  // namespace slide
