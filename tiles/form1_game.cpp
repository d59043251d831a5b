// The colour-tile game in the main window: its resources and palettes, the cells shown, the
// deal laid out and drawn, and the kept game offered and continued.
#include "form1.h"

#include "assetpics.h"
#include "boardview.h"
#include "dialogs.h"
#include "digitbox.h"
#include "files.h"
#include "keptgame.h"
#include "savedgamefile.h"
#include "inifile.h"
#include "pictures.h"
#include "screen.h"
#include "sound.h"
#include "pacedsteps.h"
#include "startface.h"
#include "tiletopbar.h"
#include "tilesmodel.h"
#include "twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QToolTip>
#include <memory>
#include <optional>

void Form1::play(int soundSlot) {
    // An event without a sound file plays nothing: passing the empty name on would stop
    // the sound of the event before it (the fall right after a removal, say).
    const QString& file = m_res.soundFiles[soundSlot];
    if (m_game.options().sound && !file.isEmpty()) m_p.sound->play(file, snd::ASYNC | snd::NOWAIT);
}

void Form1::loadResources() {
    // The piece pictures are decoded no larger than the cells of this deal as deal() sizes them.
    const Twips tw(*m_p.screen);
    const double cellH =
        tiles::cellHeightTw(WorkArea(*m_p.screen)[5], m_place.frameHeightTw(), m_bar->height(), m_game.options().sizeMode);
    const QSize cellPx = tw.sizePx(tiles::cellWidthTw(cellH, tw.tppX(), tw.tppY()), cellH) * devicePixelRatioF();
    m_game.setPieceNames(m_res.load(cellPx));
}

tiles::PaletteReader Form1::paletteReader() {
    return m_res.paletteReader([this] { return m_game.options().vivid; });
}

void Form1::showCell(const tiles::TileBoard& board, int i) {
    CellView& v = m_view->cells()[i];
    const tiles::TileCell& c = board[i];
    const QColor color(c.color & 0xFF, (c.color >> 8) & 0xFF, (c.color >> 16) & 0xFF);
    const int k = tiles::pictureIndex(c);
    const QImage* picture = k >= 0 && k < 14 ? &m_res.imgDef[k] : nullptr;
    const int symbol = m_game.symbolOf(c);
    // Only a cell that changes is painted again.
    if (v.shown == c.occupied && v.pictureShown == c.occupied && v.color == color && v.picture == picture &&
        v.symbol == symbol)
        return;
    v.shown = c.occupied;
    v.pictureShown = c.occupied;
    v.color = color;
    v.picture = picture;
    v.symbol = symbol;
    m_view->updateCell(i);
}

void Form1::showBoard(const tiles::TileBoard& board) {
    const int n = std::min(board.size(), static_cast<int>(m_view->cells().size()));
    for (int i = 0; i < n; ++i) showCell(board, i);
}

void Form1::deal(const tiles::DealOrder& order) {
    // The deal's pictures share one decoding budget; beyond it a picture falls back to ours.
    const PictureLoader::Batch pictureBatch(*m_p.pictures);
    // The game holds the start button from here.
    if (!m_game.beginDeal()) return;
    m_keeping = true;
    m_cursor.hide();
    // Clear the old painting.
    m_view->clearBackground();
    m_view->cells().clear();
    showState();
    Form_Paint();

    // Each deal has a number, so that the same board can be dealt again; its cells are hidden
    // until the reveal shows them over the cover, one by one.
    tiles::TileOutcome dealt;
    layOutBoard([this, &order, &dealt] {
        m_game.loadPalette(paletteReader());
        dealt = m_game.deal(order.number ? *order.number : static_cast<uint32_t>((*m_p.rng)()), order.replay, order.day);
    });
    showBoard(m_game.board());
    for (CellView& v : m_view->cells()) v.shown = v.pictureShown = false;
    apply(std::move(dealt));
}

void Form1::layOutBoard(const std::function<void()>& fillBoard) {
    const Twips tw(*m_p.screen);
    const double tpx = tw.tppX(), tpy = tw.tppY();
    const int sizeMode = m_game.options().sizeMode;
    const int side = tiles::sideOf(sizeMode);

    // Cells as large as the work area allows, square on the screen.
    const auto wa = WorkArea(*m_p.screen);
    const double frameH = m_place.frameHeightTw();
    const double cellH = tiles::cellHeightTw(wa[5], frameH, m_bar->height(), sizeMode);
    const double cellW = tiles::cellWidthTw(cellH, tpx, tpy);

    loadResources();
    fillBoard();

    // The squares' font: the largest that keeps the sample within the cell.
    const bool two = tiles::useTwoCharSample(m_game.pieceNames());
    const QString sample = QString::fromStdString(tiles::fontSample(two));
    auto widthAt = [&](int pt) {
        QFont f = font();
        f.setPointSize(pt);
        return QFontMetricsF(f).horizontalAdvance(sample) * tpx;
    };
    QFont cellFont = font();
    cellFont.setBold(true);
    cellFont.setPointSizeF(tiles::fontPointSize(two, widthAt, cellW));
    m_view->setCellFont(cellFont);

    // Our own piece pictures, drawn sharp at the cell size.
    const qreal dpr = devicePixelRatioF();
    m_res.drawOwnPieces(tw.sizePx(cellW, cellH) * dpr);

    std::vector<CellView>& views = m_view->cells();
    views.assign(static_cast<size_t>(side * side), CellView{});
    for (int i = 0; i < side * side; ++i) {
        const int r = i / side, c = i % side;
        views[i].rect = tw.rectPx(c * cellW, m_boardTop + r * cellH, cellW, cellH);
    }

    // Size and place the window over the board.
    tiles::WindowGeometryInput in;
    in.side = side;
    in.cellWidthTw = cellW;
    in.cellHeightTw = cellH;
    in.frameWidthTw = m_place.frameWidthTw();
    in.frameHeightTw = frameH;
    in.workAreaTopTw = wa[1];
    in.screenWidthTw = m_p.screen->widthTw();
    in.scoreBarTopTw = m_bar->top();
    in.scoreBarHeightTw = m_bar->height();
    in.timeBarLeftTw = m_bar->timeLeft();
    in.timeBarWidthTw = m_bar->timeWidth();
    const tiles::WindowGeometry geo = tiles::windowGeometry(in);
    m_place.setInnerSizeTw(geo.width - in.frameWidthTw, geo.height - frameH);
    move(tw.xPx(geo.left), tw.yPx(geo.top));
    Form_Paint();

    // The background behind the board.
    const int boardTopPx = tw.yPx(m_boardTop);
    const QRect bgRect(0, boardTopPx, m_view->width(), m_view->height() - boardTopPx);
    m_bgRect = bgRect;
    m_res.loadBackground(bgRect.size() * dpr);
    m_view->paintBackground(m_res.imgDef[14], bgRect);
}

bool Form1::continueSaved(const std::string& text) {
    // The game is taken whole or not at all; the window follows the game it got.
    if (!m_game.canDeal() || !m_game.restoreSaved(text)) return false;
    const PictureLoader::Batch pictureBatch(*m_p.pictures);
    m_view->clearBackground();
    m_view->cells().clear();
    layOutBoard([] {});
    m_cursor.hide();
    showState();
    return true;
}

void Form1::offerSavedGame() {
    const SavedGameFile::Contents saved = m_saved.read();
    tiles::KeptGameFacts facts;
    facts.fileFound = saved.state != SavedGameFile::Contents::None;
    facts.canDeal = m_game.canDeal();
    // The kept game is looked at whole before anything is asked.
    if (saved.state == SavedGameFile::Contents::Text) facts.check = m_game.checkSaved(saved.text);
    // While the question is open a closing program leaves the kept game as it is.
    for (;;) {
        const tiles::KeptGameStep step = tiles::keptGameStep(facts);
        const QString text = QString::fromStdString(step.text);
        switch (step.action) {
        case tiles::KeptGameStep::Ask:
            facts.yes = m_p.dialogs->messageBox(text, mb::YesNo | mb::Question, "Mavrin") == mb::Yes;
            continue;
        case tiles::KeptGameStep::Continue: facts.continued = continueSaved(saved.text); continue;
        case tiles::KeptGameStep::KeepForLater:
            m_p.dialogs->messageBox(text, mb::OKOnly | mb::Information, "Mavrin");
            return;
        case tiles::KeptGameStep::Discard:
            m_keeping = true;
            m_saved.remove();
            if (!text.isEmpty()) m_p.dialogs->messageBox(text, mb::OKOnly | mb::Exclamation, "Mavrin");
            return;
        case tiles::KeptGameStep::Follow:
            m_keeping = true;
            keepGame();
            return;
        }
    }
}

void Form1::Img1_MouseMove(int index) {
    if (!m_game.pointAt(index)) return;
    showState();   // the title names the tile under the pointer
    // The group a double-click would remove, outlined, with its size and points by the pointer.
    const auto preview = m_game.pointerPreview(index);
    if (!preview) {
        clearPreview();
        return;
    }
    m_view->setOutline(preview->cells);
    const QRect r = m_view->cells()[index].rect;
    QToolTip::showText(m_view->mapToGlobal(r.bottomRight()), QString::fromStdString(preview->note), m_view);
}

void Form1::Img1_DblClick(int index) { apply(m_game.beginRemoval(index)); }
