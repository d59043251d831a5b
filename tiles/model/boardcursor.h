// The keyboard's cursor on the board and what each key asks of the game.
#pragma once

namespace tiles {

class TileGame;

// The keys of keyboard play: the arrows, Escape, the context-menu key (or Shift+Space) that
// picks, and Space or Enter that acts.
enum class BoardKey { Left, Right, Up, Down, Cancel, Pick, Act };

// What a key asks the window to do on the game, at a cell.
struct CursorCommand {
    enum Kind {
        None,
        CancelChoice, // end the target choice of the acting piece
        PressOther,   // as a press of a button other than the left: pick, or cancel a choice
        PressLeft,    // as a left press: the exchange with a target
        Remove,       // as a double-click
    };
    Kind kind = None;
    int cell = -1;

    bool operator==(const CursorCommand&) const = default;
};

class BoardCursor {
public:
    // The cell the cursor is drawn on, or -1 while it is hidden: after a deal until the first
    // key, which only shows it.
    int shownCell() const { return m_shown ? m_cell : -1; }
    void hide() { m_shown = false; m_cell = -1; }
    // The hint moves the cursor to its move.
    void showAt(int cell) { m_cell = cell; m_shown = true; }
    // A key on the board with a game in view: the arrows move the cursor (over the framed
    // tiles during a choice), the others ask for a command at the cursor. The first key only
    // shows the cursor (Escape still cancels). Nothing without a board on screen.
    CursorCommand key(const TileGame& game, BoardKey key);

private:
    int m_cell = -1;
    bool m_shown = false;
};

} // namespace tiles
