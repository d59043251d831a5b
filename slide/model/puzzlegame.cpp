// The sliding puzzle as one object: start, moves, progress checks, clock, clearing and zoom.
#include "puzzlegame.h"

#include "puzzletext.h"
#include "shuffle.h"
#include "solver.h"
#include "textnum.h"

#include <algorithm>

namespace slide {

// Turns a player's commands into state changes and an ordered list of effects to carry out, or a
// refusal. startGame and startOn put the board in place and then call begin, which resets what
// belongs to one game; a move the board accepts goes on to progress, which reports it or completes
// the game. A completed game no longer runs but stays finished until it is cleared or replaced.
// Hint and par searches get board copies, and their answers are checked on return. Zoom changes
// end in rezoom, which sets the board size that the cut and dragging use.
void PuzzleGame::setSound(int slot, std::string name) {
    if (slot >= 0 && slot < static_cast<int>(m_sounds.size())) m_sounds[static_cast<std::size_t>(slot)] = std::move(name);
}

void PuzzleGame::setThemeSound(int slot, std::string name) {
    if (slot == FourHomeSound || slot == LastThreeSound) m_themeSounds[static_cast<std::size_t>(slot)] = std::move(name);
}

PuzzleOutcome PuzzleGame::setSide(int side) {
    gameClear();
    m_board = PuzzleBoard(side >= 4 && side <= 7 ? side : 4);
    return PuzzleOutcome::done();
}

PuzzleOutcome PuzzleGame::startGame(std::mt19937& random) {
    m_board.resetToHome();
    m_board.setMoveCount(0);
    shuffle(m_board, random);
    begin();
    const SoundCall start = sound(StartSound).empty() ? SoundCall{kSystemStart, sndflag::Alias | sndflag::Async}
                                                      : SoundCall{sound(StartSound), sndflag::Async};
    return PuzzleOutcome::done({{Effect::Play, start, {}, {}}});
}

PuzzleOutcome PuzzleGame::startOn(const PuzzleBoard& board) {
    if (board.side() != side()) return PuzzleOutcome::refused();
    m_board = board;
    // The copied board brings its own move count, and begin does not touch it, so it is zeroed
    // here.
    m_board.setMoveCount(0);
    begin();
    return PuzzleOutcome::done();
}

PuzzleOutcome PuzzleGame::releaseFace(Button button, std::mt19937& random) {
    if (button != Button::Left) return gameClear();
    // There is nothing to cut without a picture.
    if (!pictureLoaded()) return PuzzleOutcome::refused();
    return startGame(random);
}

// Call this only once the board is arranged, since m_start copies it and the par is sought on that
// copy. The new game number makes setPar turn down an answer still on its way for an earlier game.
void PuzzleGame::begin() {
    m_running = true;
    m_finished = false;
    m_peeking = false;
    m_hint = -1;
    m_milestone = {};
    m_seconds = 0;
    m_start = m_board;
    ++m_gameNumber;
    m_par.reset();
}

PuzzleOutcome PuzzleGame::requestMove(int piece) {
    if (!m_running || m_peeking) return PuzzleOutcome::refused();
    const std::optional<Exchange> e = m_board.requestMove(piece);
    if (!e) return PuzzleOutcome::refused();
    m_hint = -1;
    return PuzzleOutcome::done(progress(*e));
}

PuzzleOutcome PuzzleGame::releasePiece(int piece, Button button) {
    // The middle button was held for the peek, not to ask about a piece.
    if (button == Button::Middle && m_peeking) return setPeek(false);
    if (button == Button::Left) return requestMove(piece);
    const std::string text = pieceNotice(piece);
    if (text.empty()) return PuzzleOutcome::refused();
    return PuzzleOutcome::done({{Effect::Notice, {}, text, {}}});
}

std::vector<Effect> PuzzleGame::progress(const Exchange& exchange) {
    const int h = m_board.homeCount();
    const int all = m_board.lastIndex() + 1;
    if (h == all) {
        // The whole picture replaces the pieces: the last move is never drawn.
        m_running = false;   // the clock stands and keeps the final time until the clear
        m_finished = true;
        m_peeking = false;
        m_board.resetToHome();
        const SoundCall done = sound(CompleteSound).empty()
                                   ? SoundCall{kSystemStart, sndflag::Alias | sndflag::NoStop | sndflag::Async}
                                   : SoundCall{sound(CompleteSound), sndflag::NoStop | sndflag::Async};
        // The order matters: the playing sound is stopped first because the completion sound
        // carries NoStop and would not interrupt it. The move count is still there for the text,
        // as resetToHome leaves it alone, and Clear comes last so the game stays finished while
        // the notice is up.
        return {{Effect::Play, kStopSound, {}, {}},
                {Effect::ShowWhole, {}, {}, {}},
                {Effect::Play, done, {}, {}},
                {Effect::Notice, {}, completionText(m_board.moveCount(), m_par), {}},
                {Effect::Clear, {}, {}, {}}};
    }
    std::vector<Effect> effects{{Effect::Moved, {}, {}, exchange}};
    // A milestone counts once per game, also when its slot has no file.
    auto milestone = [this, &effects](int entry, int slot) {
        if (m_milestone[static_cast<std::size_t>(entry)]) return;
        m_milestone[static_cast<std::size_t>(entry)] = true;
        const std::string& name = sound(slot).empty() ? m_themeSounds[static_cast<std::size_t>(slot)] : sound(slot);
        if (name.empty()) return;
        effects.push_back({Effect::Play, kStopSound, {}, {}});
        effects.push_back({Effect::Play, {name, sndflag::NoStop | sndflag::Async}, {}, {}});
    };
    // The counts include the blank: on side 4 these are 4 and 13 of 16 positions. The count can
    // fall and come back to either number, and m_milestone then keeps the sound from repeating.
    if (h == 4) milestone(0, FourHomeSound);
    if (h == all - 3) milestone(1, LastThreeSound);
    return effects;
}

PuzzleOutcome PuzzleGame::gameClear() {
    // m_finished counts as well, since completion has already switched m_running off and the Clear
    // that follows must still be accepted. The move count is left alone here; the next start
    // zeroes it.
    if (!m_running && !m_finished) return PuzzleOutcome::refused();
    m_board.resetToHome();
    m_running = false;
    m_finished = false;
    m_seconds = 0;
    m_peeking = false;
    m_hint = -1;
    m_par.reset();
    return PuzzleOutcome::done();
}

bool PuzzleGame::tick() {
    if (!m_running) return false;
    m_seconds = nextClockValue(m_seconds);
    return true;
}

PuzzleOutcome PuzzleGame::setPeek(bool on) {
    on = on && m_running;
    if (on == m_peeking) return PuzzleOutcome::refused();
    m_peeking = on;
    return PuzzleOutcome::done();
}

PuzzleOutcome PuzzleGame::setHint(int piece) {
    if (!m_running) return PuzzleOutcome::refused();
    const int p = m_board.positionOf(piece);
    if (p < 0 || !m_board.clickMoves(p)) return PuzzleOutcome::refused();
    m_hint = piece;
    return PuzzleOutcome::done();
}

std::optional<PuzzleBoard> PuzzleGame::hintWanted() const {
    if (!m_running) return std::nullopt;
    return m_board;
}

PuzzleOutcome PuzzleGame::hintFoundAt(int position) {
    // Checked before pieceAt, which indexes without a bounds check. The position is read on the
    // board as it stands now, so setHint tests again whether that piece can move.
    if (position < 0 || position > m_board.lastIndex()) return PuzzleOutcome::refused();
    return setHint(m_board.pieceAt(position));
}

std::optional<PuzzleBoard> PuzzleGame::parWanted() const {
    if (!m_running || m_par || !hasPar(m_start)) return std::nullopt;
    return m_start;
}

bool PuzzleGame::setPar(unsigned game, int moves) {
    // A search may answer after its game has ended or been replaced; the number tells such a late
    // answer apart.
    if (!m_running || game != m_gameNumber || moves < 0) return false;
    m_par = moves;
    return true;
}

std::string PuzzleGame::pieceNotice(int piece) const {
    if (!m_running || piece < 0 || piece > m_board.lastIndex()) return {};
    // Piece k belongs at position k, so looking at that one position is enough and the piece
    // itself need not be found.
    return indexText(piece, m_board.pieceAt(piece) == piece);
}

// ---------------------------------------------------------------- picture and zoom

PuzzleOutcome PuzzleGame::openPicture(std::string file, long W, long H, long workW, long workH,
                                     const ZoomBounds& bounds) {
    // The size goes in before rezoom, which would otherwise take its path for no picture and leave
    // the board size unset.
    m_pictureFile = std::move(file);
    m_pictureW = W;
    m_pictureH = H;
    gameClear();
    m_awaitedZoom.reset();
    m_zoomBar = std::clamp(barFromZoom(firstZoom(W, H, workW, workH)), kZoomBarMin, kZoomBarMax);
    rezoom(bounds);
    return PuzzleOutcome::done();
}

PuzzleOutcome PuzzleGame::moveZoomBar(int value, const ZoomBounds& bounds) {
    value = std::clamp(value, kZoomBarMin, kZoomBarMax);
    if (value == m_zoomBar) return PuzzleOutcome::refused();
    // Dropped only after the equality test, so a request for the value the bar already has keeps
    // the remembered zoom waiting.
    m_awaitedZoom.reset();
    m_zoomBar = value;
    rezoom(bounds);
    return PuzzleOutcome::done();
}

void PuzzleGame::rezoom(const ZoomBounds& bounds) {
    const int p = zoomFromBar(m_zoomBar);
    if (!pictureLoaded()) {
        m_percent = p;
        return;
    }
    m_percent = settleZoom(p, m_pictureW, m_pictureH, bounds);
    m_zoomBar = barFromZoom(m_percent);
    m_boardW = zoomedSide(m_pictureW, m_percent);
    m_boardH = zoomedSide(m_pictureH, m_percent);
}

bool PuzzleGame::restoreZoom(const std::string& stored, const ZoomBounds& bounds) {
    return restoreZoom(zoomFromSetting(stored), bounds);
}

bool PuzzleGame::restoreZoom(int percent, const ZoomBounds& bounds) {
    if (!pictureLoaded()) return false;
    return moveZoomBar(barFromZoom(percent), bounds).taken;
}

ZoomBounds PuzzleGame::zoomBounds(long workW, long workH, double frameH) const {
    ZoomBounds b;
    b.maxW = workW;
    // The whole board stays within the work area below the tool row, its border included.
    b.maxH = static_cast<long>(textnum::whole(static_cast<double>(workH) - frameH - m_frame.top - m_frame.borderH));
    b.minSide = static_cast<long>(textnum::whole(m_frame.rowRight));
    return b;
}

BoardRect PuzzleGame::boardRect() const { return {0, m_frame.top, m_boardW, m_boardH}; }

InnerSize PuzzleGame::windowFit() const {
    if (!pictureLoaded()) return {m_frame.rowRight, m_frame.top};
    // A narrow board does not shrink the window below the tool row: a board of 5000 with a border
    // of 60 beside a rowRight of 6000 gives a width of 6000.
    return {std::max(m_frame.rowRight, static_cast<double>(m_boardW) + m_frame.borderW),
            m_frame.top + static_cast<double>(m_boardH) + m_frame.borderH};
}

CutPlan PuzzleGame::cutPlan() const { return slide::cutPlan(side(), m_pictureW, m_pictureH, m_boardW, m_boardH); }

int PuzzleGame::dragTarget(double x, double y) const {
    if (!m_running) return -1;
    const CutPlan plan = cutPlan();
    const PieceCut& at = plan.cells[static_cast<std::size_t>(m_board.blankPos())];
    const int t = trackTarget(m_board, x, y, static_cast<double>(at.left), static_cast<double>(at.top), plan.pieceW,
                              plan.pieceH);
    // trackTarget names a position but requestMove takes a piece, so it is translated here. A true
    // neighbour of the blank also passes the looser click rule.
    return t >= 0 ? m_board.pieceAt(t) : -1;
}

}  // namespace slide
