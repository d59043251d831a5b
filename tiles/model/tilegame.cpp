// The colour-tile game object: every rule of a deal, a move, undo, give-up and the options.
#include "tilegame.h"

#include "ability.h"
#include "deal.h"
#include "displaytext.h"
#include "endgame.h"
#include "sizemode.h"
#include "soundslot.h"
#include "tilecaption.h"
#include "undohistory.h"

#include "textnum.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tiles {

// Runs the game as a set of states the window drives: a command checks the state, changes board,
// score and statistics, and returns effects to play. A deal goes through beginDeal, deal and
// proceed, which starts the game once the board is on screen. A removal goes through beginRemoval
// and then proceed, which settles it and, unless the board was cleared, is called again to end it.
// An ability goes from pick to exchange or cancelChoice. Moves share one undo history and one redo
// list, and a new move empties the redo list.
bool TileGame::sizeEnabled(int sizeMode) const
{
    switch (sizeMode) {
    case Small:
        return true;
    case Medium:
        return m_mediumEnabled;
    case Large:
        return m_largeEnabled;
    default:
        return false;
    }
}

// Brings the size into the valid range but does not compare it with the screen; limitSizes does
// that.
void TileGame::setOptions(const TileOptions& options)
{
    m_options = options;
    m_options.sizeMode = normalSizeMode(options.sizeMode);
}

// At 800 pixels medium is enabled and large is not. A selected large then falls back to small, not
// to medium.
void TileGame::limitSizes(double screenWidthPx)
{
    m_mediumEnabled = screenWidthPx >= 700;
    m_largeEnabled = screenWidthPx >= 1000;
    if (!sizeEnabled(m_options.sizeMode))
        m_options.sizeMode = Small;
}

void TileGame::setPieceNames(std::vector<std::string> names)
{
    // Exactly seven entries, so types 1 to 7 can index the list without a further check; names not
    // given become empty and extra ones are dropped.
    names.resize(7);
    m_pieceNames = std::move(names);
}

void TileGame::loadPalette(const PaletteReader& read) { C_Select(m_palette, m_options.vivid, read); }

TileOutcome TileGame::beginDeal()
{
    if (!canDeal())
        return TileOutcome::refused();
    // A game still running is left for the new deal: it ends here.
    if (m_running && m_stats.playingSize() >= 0) {
        // Must come before startGame, which zeroes the score and seconds passed here.
        m_stats.gameLeft(m_score, m_seconds, today());
        m_statsChanged = true;
    }
    endTargetChoice();
    // Stays set until startGame, so proceed can tell a deal being shown from a removal.
    m_dealing = true;
    m_startLive = false;
    m_clockRunning = false;
    // The old game's moves cannot be taken back onto the new board.
    m_history.reset();
    m_redo.clear();
    return TileOutcome::done();
}

TileOutcome TileGame::deal(uint32_t dealNumber, bool replay, std::optional<CivilDate> day)
{
    // Seeded with the deal number alone, so dealing a number again starts from the same random
    // sequence.
    std::mt19937 random(dealNumber);
    tiles::deal(m_board, m_options.sizeMode, m_palette, random);
    m_dealNumber = dealNumber;
    m_dealSize = m_options.sizeMode;
    m_replayed = replay;
    m_day = day;
    m_boardShown = true;
    m_dealing = true;
    // Each cell is drawn before the next; the first two come together.
    const int cells = m_board.size();
    std::vector<Effect> steps;
    steps.reserve(static_cast<std::size_t>(cells) + 1);
    // Each step covers the cells from first up to but not including last: four cells give 0-2, 2-3
    // and 3-4, then the closing Proceed.
    for (int first = 0; first < cells;) {
        const int last = first == 0 ? std::min(cells, 2) : first + 1;
        Effect e = Effect::of(Effect::Reveal, first);
        e.last = last;
        steps.push_back(std::move(e));
        first = last;
    }
    steps.push_back(Effect::proceed());
    return TileOutcome::done(std::move(steps));
}

// Unreadable text returns a problem only. A readable number for a disabled size returns both note
// and problem, without a deal; otherwise the note comes with the deal to play.
ReplayEntry TileGame::replayEntry(std::string_view text) const
{
    ReplayEntry out;
    const auto typed = parseDealNumber(text);
    if (!typed) {
        out.problem = replayNumberProblem();
        return out;
    }
    int size = m_options.sizeMode;
    // A size typed with the number wins. Without one, the statistics of the enabled sizes and the
    // selected size decide; a disabled size keeps the default DealSeen.
    if (typed->sizeMode) {
        size = *typed->sizeMode;
    } else {
        std::array<DealSeen, 3> seen{};
        for (int s = Small; s <= Large; ++s)
            if (sizeEnabled(s))
                seen[static_cast<std::size_t>(s)] = m_stats.dealSeen(s, typed->number);
        size = earlierNumberSize(seen, m_options.sizeMode);
    }
    out.note = replayNote(size, Statistics::dealBestText(m_stats.bestOf(size, typed->number)));
    if (!sizeEnabled(size)) {
        out.problem = replaySizeRefused(size);
        return out;
    }
    out.deal = DealNumber{typed->number, size};
    return out;
}

// Called by proceed after the last reveal step, so the clock does not count while the board is
// being drawn. The number, replay flag and day come from the preceding deal call.
void TileGame::startGame()
{
    m_score = 0;
    m_seconds = 0;
    m_clockRunning = true;
    m_clockStoppedByStuck = false;
    m_borrowEnabled = true;
    m_history.reset();
    m_redo.clear();
    m_pendingSnapshot.reset();
    m_stuckPending = false;
    m_running = true;
    m_dealing = false;
    m_result.reset();
    m_stats.gameStarted(m_options.sizeMode, DealPlayed{m_dealNumber, m_replayed, m_day});
    m_statsChanged = true;
}

TileOutcome TileGame::beginRemoval(int cell)
{
    if (!ready() || !m_board.contains(cell))
        return TileOutcome::refused();
    // Taken before removeGroup changes board and score, but kept only if tiles were removed, so a
    // refused click leaves no undo step.
    Snapshot snapshot = takeSnapshot(m_board, m_palette, m_score);
    snapshot.borrowEnabled = m_borrowEnabled;
    const int32_t before = m_score;
    const RemovalResult steps = removeGroup(m_board, cell, m_score);
    if (!steps.removed)
        return TileOutcome::refused();
    // The board already holds the final position here; the frames only show the way to it.
    m_playState = Removing;
    m_pendingSnapshot = std::move(snapshot);
    // The score shows the points with the last step.
    std::vector<Effect> effects;
    for (RemovalFrame& frame : removalFrames(steps)) {
        Effect e = Effect::of(Effect::Frame, before);
        e.frame = std::move(frame);
        effects.push_back(std::move(e));
    }
    // Going from 40 to 60 in three frames shows 40, 40, 60. This needs at least one frame.
    effects.back().value = m_score;
    effects.push_back(Effect::proceed());
    return TileOutcome::done(std::move(effects));
}

// The pending snapshot tells the two calls of a removal apart: while it is held the move is
// settled, and once settleRemoval has dropped it the next call ends the removal.
TileOutcome TileGame::proceed()
{
    if (m_dealing && m_boardShown) {
        startGame();
        Effect wait = Effect::of(Effect::Wait, startDeadMs);
        return TileOutcome::done({wait});
    }
    if (m_playState != Removing)
        return TileOutcome::refused();
    if (m_pendingSnapshot)
        return settleRemoval();
    endRemoval();
    return TileOutcome::done();
}

TileOutcome TileGame::settleRemoval()
{
    // Tested before the stuck check, so an empty board is never reported as stuck. This branch
    // returns no Proceed, which is why it sets the state back to Ready itself.
    if (m_board.allColumnsEmpty()) {
        m_stats.boardCleared(m_options.sizeMode, m_score, m_seconds, today());
        m_statsChanged = true;
        m_pendingSnapshot.reset();
        m_borrowEnabled = true;
        m_clockRunning = false;
        m_clockStoppedByStuck = false;
        m_running = false;
        m_history.reset();
        m_playState = Ready;
        m_title = idleTitle();
        return TileOutcome::done({Effect::play(SoundCleared), Effect::of(Effect::Cleared)});
    }
    // A stuck board says so before PlayState is back to 0: the clock counts behind the notice.
    std::vector<Effect> effects;
    // Kept in a member because the clock is stopped only later, in endRemoval, after the notice.
    m_stuckPending = isStuck(m_board, m_palette);
    if (m_stuckPending) {
        const int rate = clearRate(m_board);
        m_stats.boardStuck(m_options.sizeMode, rate);
        m_statsChanged = true;
        effects.push_back(Effect::play(SoundStuck));
        effects.push_back(Effect::notice(stuckNotice(rate)));
    }
    // Only now does the move become undoable; the redo list goes because its boards followed from
    // the position before this move.
    m_history.push(std::move(*m_pendingSnapshot));
    m_redo.clear();
    m_pendingSnapshot.reset();
    effects.push_back(Effect::proceed());
    return TileOutcome::done(std::move(effects));
}

void TileGame::endRemoval()
{
    if (m_stuckPending) {
        // Noted only if the clock was running, so undo restarts a clock that a stuck board stopped
        // and no other.
        if (m_clockRunning)
            m_clockStoppedByStuck = true;
        m_clockRunning = false;
        m_stuckPending = false;
    }
    m_pendingSnapshot.reset();
    if (m_playState == Removing)
        m_playState = Ready;
}

void TileGame::resultEntered()
{
    // Taken first, while score and seconds still hold the finished game's figures.
    m_result = clearedBoard();
    m_score = 0;
    m_seconds = 0;
}

TileOutcome TileGame::undo()
{
    if (!ready() || !m_running)
        return TileOutcome::refused();
    // Popped before the current board is saved, so an empty history leaves the redo list as it
    // was.
    std::optional<Snapshot> snapshot = m_history.pop();
    if (!snapshot)
        return TileOutcome::refused();
    Snapshot now = takeSnapshot(m_board, m_palette, m_score);
    // Set by hand beside takeSnapshot, so that taking back a move on credit also gives the credit
    // back.
    now.borrowEnabled = m_borrowEnabled;
    m_redo.push_back(std::move(now));
    restore(m_board, *snapshot, m_palette);
    m_score = snapshot->score;
    m_borrowEnabled = snapshot->borrowEnabled;
    // The clock resumes from the seconds it had; undo does not take back time.
    if (m_clockStoppedByStuck && m_running) {
        m_clockStoppedByStuck = false;
        m_clockRunning = true;
    }
    return TileOutcome::done();
}

TileOutcome TileGame::redo()
{
    if (!ready() || !m_running || m_redo.empty())
        return TileOutcome::refused();
    Snapshot now = takeSnapshot(m_board, m_palette, m_score);
    now.borrowEnabled = m_borrowEnabled;
    // Pushed without emptying the redo list, so several moves can be redone one after another.
    m_history.push(std::move(now));
    const Snapshot again = std::move(m_redo.back());
    m_redo.pop_back();
    restore(m_board, again, m_palette);
    m_score = again.score;
    m_borrowEnabled = again.borrowEnabled;
    // A redone move can lead back to a stuck board, so the clock stops again as after a removal.
    // The statistics are not told, and no notice is shown.
    if (m_clockRunning && isStuck(m_board, m_palette)) {
        m_clockRunning = false;
        m_clockStoppedByStuck = true;
    }
    return TileOutcome::done();
}

// Runs the real removal on a copy of board and score, so the preview follows the same scoring as
// the move itself. A single tile gives nothing.
std::optional<GroupPreview> TileGame::previewAt(int cell) const
{
    if (!ready() || !m_running || !m_board.contains(cell) || !m_board[cell].occupied)
        return std::nullopt;
    std::vector<int> group = findGroup(m_board, cell);
    if (group.size() < 2)
        return std::nullopt;
    TileBoard copy = m_board;
    int32_t score = m_score;
    removeGroup(copy, cell, score);
    // Subtracted in long long so the difference cannot overflow, then limited to 32 bits: 10
    // before and 34 after gives 24.
    const int32_t points = textnum::saturate32(static_cast<long long>(score) - m_score);
    std::string note = previewText(group.size(), points);
    return GroupPreview{std::move(group), points, std::move(note)};
}

int TileGame::cursorStep(int from, int dRow, int dCol) const
{
    // A cursor outside the board enters at the bottom left, index 20 with side 5; with no cells it
    // stays as it is.
    if (!m_board.contains(from))
        return m_board.size() > 0 ? m_board.index(m_board.side() - 1, 0) : from;
    const int r = m_board.row(from), c = m_board.column(from);
    if (!m_choice) {
        // A step over the edge leaves the cursor where it is, without wrapping to the next row.
        const int nr = r + dRow, nc = c + dCol;
        return (nr >= 0 && nr < m_board.side() && nc >= 0 && nc < m_board.side()) ? m_board.index(nr, nc) : from;
    }
    // Among the framed tiles: the nearest one lying that way (ahead in the direction, then
    // closest across it).
    int best = from;
    long bestCost = -1;
    auto consider = [&](int cell) {
        if (cell == from || !m_board[cell].occupied)
            return;
        const int dr = m_board.row(cell) - r, dc = m_board.column(cell) - c;
        const int ahead = dr * dRow + dc * dCol;
        if (ahead <= 0)
            return;
        const int across = std::abs(dRow != 0 ? dc : dr);
        // Moving right, a tile 1 ahead and 2 across costs 4 + 6 = 10, while one 2 ahead and 0
        // across costs 8 and wins.
        const long cost = static_cast<long>(ahead) * 4 + across * 3;
        // On equal cost the earlier candidate stays: the acting cell, then the targets in list
        // order.
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = cell;
        }
    };
    consider(m_choice->actingCell);
    for (int t : m_choice->targets)
        consider(t);
    return best;
}

Hint TileGame::hint() const
{
    if (!m_running || busy())
        return {};
    // Once a piece is picked only its target is open, so the search is limited to that piece.
    if (m_choice)
        return findTargetHint(m_board, m_palette, m_score, m_choice->actingCell);
    return findHint(m_board, m_palette, m_score, mayBorrow());
}

TileGame::HintView TileGame::hintView() const
{
    HintView view;
    if (!m_running || busy())
        return view;
    view.asked = true;
    // A colour down to one tile stays so whatever is exchanged (an exchange swaps colours, it
    // never adds one): on a stuck board no ability is worth its price, and only taking moves
    // back can help.
    if (!m_choice && isStuck(m_board, m_palette)) {
        // Undo helps when some board it leads back to is not stuck.
        bool undoHelps = false;
        for (const Snapshot& before : m_history.snapshots()) {
            // Each snapshot is restored onto a copy, so the search leaves the game's board
            // unchanged.
            TileBoard earlier = m_board;
            restore(earlier, before, m_palette);
            if (!isStuck(earlier, m_palette)) {
                undoHelps = true;
                break;
            }
        }
        view.text = undoHelps ? hintUndoText() : hintNoWayOutText();
        return view;
    }
    const Hint h = hint();
    switch (h.kind) {
    case Hint::Remove:
        view.outline = h.group;
        view.cursor = h.cell;
        view.text = hintGroupText(h.group.size());
        break;
    case Hint::Ability:
        view.outline = {h.cell, h.target};
        if (m_choice) {
            // The cursor goes where the next click belongs: the target if a piece is already
            // picked, otherwise the piece to pick.
            view.cursor = h.target;
            view.text = hintTargetText();
        } else {
            view.cursor = h.cell;
            view.text = hintAbilityText(m_pieceNames[static_cast<std::size_t>(m_board[h.cell].pieceType - 1)]);
        }
        break;
    case Hint::None:
        view.text = m_choice ? hintNoTargetText() : hintNoMoveText();
        break;
    }
    return view;
}

// Also works with no game running: the statistics are then left alone and only the board and the
// figures are put away.
TileOutcome TileGame::giveUp()
{
    if (busy())
        return TileOutcome::refused();
    if (m_running) {
        // Recorded before score and seconds are zeroed below.
        m_stats.gaveUp(m_options.sizeMode, m_score, m_seconds, today());
        m_statsChanged = true;
    }
    endTargetChoice();
    m_clockRunning = false;
    m_score = 0;
    m_seconds = 0;
    // The borrow item, not the medium size: narrow screens keep medium disabled.
    m_borrowEnabled = true;
    m_running = false;
    m_boardShown = false;
    m_result.reset();
    m_title = idleTitle();
    return TileOutcome::done();
}

bool TileGame::selectSize(int sizeMode)
{
    if (!ready() || !sizeEnabled(sizeMode))
        return false;
    // Changes the option only; the board keeps its old side until the next deal.
    m_options.sizeMode = sizeMode;
    return true;
}

TileOutcome TileGame::chooseSize(int sizeMode)
{
    if (!selectSize(sizeMode))
        return TileOutcome::refused();
    // The order stays empty, so the deal has no fixed number and is neither a replay nor a day's
    // deal.
    return TileOutcome::done({Effect::of(Effect::Deal)});
}

TileOutcome TileGame::toggleBorrow()
{
    if (!ready())
        return TileOutcome::refused();
    // The player's setting, apart from m_borrowEnabled, which exchange switches off once credit
    // has been used in a game.
    m_options.borrow = !m_options.borrow;
    return TileOutcome::done();
}

TileOutcome TileGame::toggleNameView()
{
    m_options.nameView = !m_options.nameView;
    return TileOutcome::done();
}

TileOutcome TileGame::toggleSound()
{
    m_options.sound = !m_options.sound;
    return TileOutcome::done();
}

TileOutcome TileGame::togglePreview()
{
    m_options.preview = !m_options.preview;
    return TileOutcome::done();
}

TileOutcome TileGame::switchPalette(const PaletteReader& read)
{
    if (busy())
        return TileOutcome::refused();
    tiles::switchPalette(m_board, m_palette, m_options.vivid, read);
    return TileOutcome::done();
}

TileOutcome TileGame::toggleSymbols()
{
    if (busy())
        return TileOutcome::refused();
    m_options.symbols = !m_options.symbols;
    return TileOutcome::done();
}

// Follows the clock flag alone, so seconds go on counting while a removal or its stuck notice is
// on screen.
bool TileGame::tick()
{
    if (!m_clockRunning)
        return false;
    m_seconds = nextClockValue(m_seconds);
    return true;
}

bool TargetChoice::isTarget(int cell) const
{
    return std::find(targets.begin(), targets.end(), cell) != targets.end();
}

TileOutcome TileGame::pick(int cell)
{
    // A spent piece is passed over in silence.
    if (!ready() || !m_running || !m_board.contains(cell) || !m_board[cell].occupied || m_board[cell].abilityUsed != 0)
        return TileOutcome::refused();
    const TileCell& piece = m_board[cell];
    // Answers done with a notice rather than refused, since the player is to be told; no choice is
    // opened.
    if (abilityRefused(piece.pieceType, m_score, mayBorrow()))
        return TileOutcome::done({Effect::notice(abilityRefusedNotice(abilityCost(piece.pieceType)))});
    // The targets are worked out once and hold until the choice ends. The score is not touched
    // until exchange.
    m_choice = TargetChoice{cell, abilityTargets(m_board, cell)};
    m_playState = ChoosingTarget;
    return TileOutcome::done({Effect::play(pickedSound(piece.pieceType))});
}

TileOutcome TileGame::exchange(int cell)
{
    if (m_playState != ChoosingTarget || !m_choice || cell == m_choice->actingCell || !m_choice->isTarget(cell) ||
        !m_board[cell].occupied)
        return TileOutcome::refused();
    // Holds the score and credit state from before the price is paid, so undo restores both.
    Snapshot snapshot = takeSnapshot(m_board, m_palette, m_score);
    snapshot.borrowEnabled = m_borrowEnabled;
    useAbility(m_board, m_choice->actingCell, cell, m_score);
    // Below zero on credit: no further ability on credit until the next deal or cleared game.
    if (m_options.borrow && m_score < 0 && m_borrowEnabled)
        m_borrowEnabled = false;
    // Goes straight into the history: an exchange has no drawn steps, so nothing waits for
    // proceed.
    m_history.push(std::move(snapshot));
    m_redo.clear();
    const int sound = usedSound(m_board[cell].pieceType);
    endTargetChoice();
    return TileOutcome::done({Effect::play(sound)});
}

// With names shown, only the acting piece and its targets can cancel, as the other tiles show no
// picture; otherwise a click on any tile does.
TileOutcome TileGame::cancelChoice(int cell)
{
    if (m_playState != ChoosingTarget || !m_choice || !pictureShown(cell))
        return TileOutcome::refused();
    endTargetChoice();
    return TileOutcome::done();
}

bool TileGame::pictureShown(int cell) const
{
    if (!m_board.contains(cell) || !m_board[cell].occupied)
        return false;
    // Pictures are hidden only while a target is being chosen with the name view on.
    if (!m_choice || !m_options.nameView)
        return true;
    return cell == m_choice->actingCell || m_choice->isTarget(cell);
}

std::optional<std::string> TileGame::nameCaption(int cell) const
{
    // The counterpart of pictureShown: a tile gets a caption exactly when its picture is hidden.
    if (!m_choice || !m_options.nameView || !m_board.contains(cell) || !m_board[cell].occupied || pictureShown(cell))
        return std::nullopt;
    const int type = m_board[cell].pieceType;
    const std::string& name = type >= 1 && type <= 7 ? m_pieceNames[static_cast<std::size_t>(type - 1)] : std::string();
    return leadingCharacters(name, 2);
}

// Does nothing without an open choice, so beginDeal and giveUp can call it unconditionally.
void TileGame::endTargetChoice()
{
    if (!m_choice)
        return;
    m_choice.reset();
    // Leaves a state other than ChoosingTarget as it is.
    if (m_playState == ChoosingTarget)
        m_playState = Ready;
}

} // namespace tiles
