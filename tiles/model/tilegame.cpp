// The colour-tile game object: every rule of a deal, a move, undo, give-up and the options.
#include "tilegame.h"

#include "deal.h"
#include "displaytext.h"
#include "endgame.h"
#include "sizemode.h"

namespace tiles {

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

void TileGame::setOptions(const TileOptions& options)
{
    m_options = options;
    m_options.sizeMode = normalSizeMode(options.sizeMode);
}

void TileGame::limitSizes(double screenWidthPx)
{
    m_mediumEnabled = screenWidthPx >= 700;
    m_largeEnabled = screenWidthPx >= 1000;
    if (!sizeEnabled(m_options.sizeMode))
        m_options.sizeMode = Small;
}

void TileGame::setPieceNames(std::vector<std::string> names)
{
    names.resize(7);
    m_pieceNames = std::move(names);
}

void TileGame::loadPalette(const PaletteReader& read) { C_Select(m_palette, m_options.vivid, read); }

void TileGame::beginDeal()
{
    endTargetChoice();
    m_clockRunning = false;
    // The old game's moves cannot be taken back onto the new board.
    m_history.reset();
}

void TileGame::deal(std::mt19937& random)
{
    tiles::deal(m_board, m_options.sizeMode, m_palette, random);
    m_boardShown = true;
}

void TileGame::startGame()
{
    m_score = 0;
    m_seconds = 0;
    m_clockRunning = true;
    m_clockStoppedByStuck = false;
    m_borrowEnabled = true;
    m_history.reset();
    m_pendingSnapshot.reset();
    m_stuckPending = false;
    m_running = true;
}

RemovalStart TileGame::beginRemoval(int cell)
{
    RemovalStart out;
    if (m_playState != Ready || !m_board.contains(cell))
        return out;
    out.accepted = true;
    m_playState = Removing;
    Snapshot snapshot = takeSnapshot(m_board, m_palette, m_score);
    out.steps = removeGroup(m_board, cell, m_score);
    if (!out.steps.removed) {
        m_playState = Ready;
        return out;
    }
    out.removed = true;
    m_pendingSnapshot = std::move(snapshot);
    return out;
}

RemovalEnd TileGame::settleRemoval()
{
    RemovalEnd out;
    if (m_playState != Removing || !m_pendingSnapshot)
        return out;
    if (m_board.allColumnsEmpty()) {
        out.cleared = true;
        m_pendingSnapshot.reset();
        m_borrowEnabled = true;
        m_clockRunning = false;
        m_clockStoppedByStuck = false;
        m_running = false;
        m_history.reset();
        m_playState = Ready;
        return out;
    }
    out.stuck = isStuck(m_board, m_palette);
    if (out.stuck)
        out.clearRate = clearRate(m_board);
    m_stuckPending = out.stuck;
    m_history.push(std::move(*m_pendingSnapshot));
    m_pendingSnapshot.reset();
    return out;
}

void TileGame::endRemoval()
{
    if (m_stuckPending) {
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
    m_score = 0;
    m_seconds = 0;
}

UndoOutcome TileGame::undo()
{
    UndoOutcome out;
    if (m_playState != Ready || !m_running)
        return out;
    std::optional<Snapshot> snapshot = m_history.pop();
    if (!snapshot)
        return out;
    restore(m_board, *snapshot, m_palette);
    m_score = snapshot->score;
    out.undone = true;
    if (m_clockStoppedByStuck && m_running) {
        m_clockStoppedByStuck = false;
        m_clockRunning = true;
        out.clockRestarted = true;
    }
    return out;
}

void TileGame::giveUp()
{
    endTargetChoice();
    m_clockRunning = false;
    m_score = 0;
    m_seconds = 0;
    // The borrow item, not the medium size: narrow screens keep medium disabled.
    m_borrowEnabled = true;
    m_running = false;
    m_boardShown = false;
}

bool TileGame::chooseSize(int sizeMode)
{
    if (m_playState != Ready || !sizeEnabled(sizeMode))
        return false;
    m_options.sizeMode = sizeMode;
    return true;
}

void TileGame::toggleBorrow()
{
    if (m_playState == Ready)
        m_options.borrow = !m_options.borrow;
}

void TileGame::switchPalette(const PaletteReader& read)
{
    tiles::switchPalette(m_board, m_palette, m_options.vivid, read);
}

bool TileGame::tick()
{
    if (!m_clockRunning)
        return false;
    m_seconds = nextClockValue(m_seconds);
    return true;
}

void TileGame::endTargetChoice()
{
    if (!m_choice)
        return;
    m_choice.reset();
    if (m_playState == ChoosingTarget)
        m_playState = Ready;
}

} // namespace tiles
