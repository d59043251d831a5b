// The sliding puzzle as one object: start, moves, progress checks, clock and clearing.
#include "puzzlegame.h"

#include "puzzletext.h"
#include "shuffle.h"

namespace slide {

void PuzzleGame::setSound(int slot, std::string name) {
    if (slot >= 0 && slot < static_cast<int>(m_sounds.size())) m_sounds[static_cast<std::size_t>(slot)] = std::move(name);
}

void PuzzleGame::setSide(int side) {
    gameClear();
    m_board = PuzzleBoard(side >= 4 && side <= 7 ? side : 4);
}

std::vector<SoundCall> PuzzleGame::startGame(std::mt19937& random) {
    m_board.resetToHome();
    m_board.setMoveCount(0);
    shuffle(m_board, random);
    m_running = true;
    m_peeking = false;
    m_hint = -1;
    m_milestone = {};
    m_seconds = 0;
    if (!sound(StartSound).empty()) return {{sound(StartSound), sndflag::Async}};
    return {{kSystemStart, sndflag::Alias | sndflag::Async}};
}

bool PuzzleGame::startOn(const PuzzleBoard& board) {
    if (board.side() != side()) return false;
    m_board = board;
    m_board.setMoveCount(0);
    m_running = true;
    m_peeking = false;
    m_hint = -1;
    m_milestone = {};
    m_seconds = 0;
    return true;
}

MoveOutcome PuzzleGame::requestMove(int piece) {
    MoveOutcome out;
    if (!m_running || m_peeking) return out;
    const std::optional<Exchange> e = m_board.requestMove(piece);
    if (!e) return out;
    m_hint = -1;
    out.moved = true;
    out.exchange = *e;
    out.moves = m_board.moveCount();
    out.sounds = progress(out.completed);
    return out;
}

std::vector<SoundCall> PuzzleGame::progress(bool& completed) {
    const int h = m_board.homeCount();
    const int all = m_board.lastIndex() + 1;
    completed = false;
    if (h == all) {
        completed = true;
        m_running = false;   // the clock stands and keeps the final time
        m_peeking = false;
        m_board.resetToHome();
        const SoundCall done = sound(CompleteSound).empty()
                                   ? SoundCall{kSystemStart, sndflag::Alias | sndflag::NoStop | sndflag::Async}
                                   : SoundCall{sound(CompleteSound), sndflag::NoStop | sndflag::Async};
        return {{"", sndflag::Sync}, done};
    }
    // A milestone counts once per game, also when its slot has no file.
    auto milestone = [this](int entry, int slot) -> std::vector<SoundCall> {
        if (m_milestone[static_cast<std::size_t>(entry)]) return {};
        m_milestone[static_cast<std::size_t>(entry)] = true;
        if (sound(slot).empty()) return {};
        return {{"", sndflag::Sync}, {sound(slot), sndflag::NoStop | sndflag::Async}};
    };
    if (h == 4) return milestone(0, FourHomeSound);
    if (h == all - 3) return milestone(1, LastThreeSound);
    return {};
}

void PuzzleGame::gameClear() {
    m_board.resetToHome();
    m_running = false;
    m_seconds = 0;
    m_peeking = false;
    m_hint = -1;
}

bool PuzzleGame::tick() {
    if (!m_running) return false;
    m_seconds = nextClockValue(m_seconds);
    return true;
}


bool PuzzleGame::setPeek(bool on) {
    on = on && m_running;
    if (on == m_peeking) return false;
    m_peeking = on;
    return true;
}

bool PuzzleGame::setHint(int piece) {
    if (!m_running) return false;
    const int p = m_board.positionOf(piece);
    if (p < 0 || !m_board.clickMoves(p)) return false;
    m_hint = piece;
    return true;
}

}  // namespace slide
