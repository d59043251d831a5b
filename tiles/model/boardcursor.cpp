// Keyboard play on the board: the cursor's moves and the command of each key.
#include "boardcursor.h"

#include "tilegame.h"

namespace tiles {

CursorCommand BoardCursor::key(const TileGame& game, BoardKey key)
{
    if (game.board().size() == 0 || !game.boardShown())
        return {};
    const bool choosing = game.playState() == ChoosingTarget;
    if (!game.board().contains(m_cell))
        m_cell = game.cursorStep(-1, 0, 0);
    const bool firstKey = !m_shown;
    m_shown = true;
    int dRow = 0, dCol = 0;
    switch (key) {
    case BoardKey::Left: dCol = -1; break;
    case BoardKey::Right: dCol = 1; break;
    case BoardKey::Up: dRow = -1; break;
    case BoardKey::Down: dRow = 1; break;
    case BoardKey::Cancel:
        if (choosing)
            return {CursorCommand::CancelChoice, game.targetChoice()->actingCell};
        return {};
    case BoardKey::Pick:
    case BoardKey::Act:
        // The first key only shows where the cursor is.
        if (firstKey)
            return {};
        if (key == BoardKey::Pick)
            return {CursorCommand::PressOther, m_cell};
        return {choosing ? CursorCommand::PressLeft : CursorCommand::Remove, m_cell};
    }
    if (!firstKey)
        m_cell = game.cursorStep(m_cell, dRow, dCol);
    return {};
}

} // namespace tiles
