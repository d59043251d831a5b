// The special ability in the main window: picking a piece, its frames and name view, the
// exchange and the cancel.
#include "form1.h"

#include "boardview.h"
#include "tilesmodel.h"

void Form1::Img1_MouseDown(int index, Qt::MouseButton button) {
    apply(button == Qt::LeftButton ? m_game.exchange(index) : m_game.otherButton(index));
}

void Form1::showChoice() {
    const auto& choice = m_game.targetChoice();
    const tiles::TileBoard& board = m_game.board();
    std::vector<CellView>& views = m_view->cells();
    const int n = std::min(board.size(), static_cast<int>(views.size()));
    for (int i = 0; i < n; ++i) {
        CellView& v = views[i];
        v.pictureShown = m_game.pictureShown(i);
        const auto caption = m_game.nameCaption(i);
        v.caption = caption ? QString::fromStdString(*caption) : QString();
        // Spent pieces are named in dark green.
        v.captionColor = board[i].abilityUsed ? QColor(0, 128, 0) : QColor(Qt::black);
        v.frameColor = QColor();
        if (choice && board[i].occupied) {
            if (i == choice->actingCell)
                v.frameColor = QColor(0, 0, 255);
            else if (choice->isTarget(i))
                v.frameColor = QColor(255, 0, 0);
        }
    }
    m_view->update();
}
