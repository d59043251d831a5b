// The end of a colour-tile game in the main window: the cleared sound, the idle menus and
// title; the shell ranks the result and opens the High Score window.
#include "form1.h"

void Form1::clearedBoard() {
    play(tiles::SoundCleared);
    statisticsChanged();
    // The game is over whatever the table says: Undo and the start item go back to idle
    // before the window opens, so nothing can act on the finished board meanwhile.
    showState();
    setWindowTitle(idleTitle());
    emit boardCleared(m_game.clearedBoard());
}
