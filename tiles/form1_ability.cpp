// The special ability in the main window: picking a piece, its frames and name view, the
// exchange and the cancel.
#include "form1.h"

#include "boardview.h"
#include "dialogs.h"
#include "tilesmodel.h"

void Form1::Img1_MouseDown(int index, Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        const tiles::PickOutcome out = m_game.otherButton(index);
        if (out.result == tiles::PickOutcome::Cancelled) {
            showChoice();
        } else if (out.result == tiles::PickOutcome::Refused) {
            m_p.dialogs->messageBox(QString::fromStdString(tiles::abilityRefusedNotice(out.cost)),
                                    mb::OKOnly | mb::Exclamation, "Mavrin");
        } else if (out.result == tiles::PickOutcome::Picked) {
            // The group outline of the pointer would cover the frames of the choice.
            clearPreview();
            play(out.sound);
            showChoice();
        }
        return;
    }
    const tiles::ExchangeOutcome out = m_game.exchange(index);
    if (!out.exchanged) return;
    showBoard(m_game.board());
    play(out.sound);
    showState();
}

void Form1::showChoice() {
    keepGame();   // a choice opened or closed, an exchange made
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
