// The colour-tile game in the main window: deal, resources, palettes, removal, undo.
#include "form1.h"

#include "assetpics.h"
#include "boardview.h"
#include "dialogs.h"
#include "digitbox.h"
#include "files.h"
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
    v.shown = c.occupied;
    v.pictureShown = c.occupied;
    v.color = QColor(c.color & 0xFF, (c.color >> 8) & 0xFF, (c.color >> 16) & 0xFF);
    const int k = tiles::pictureIndex(c);
    v.picture = k >= 0 && k < 14 ? &m_res.imgDef[k] : nullptr;
    v.symbol = m_game.symbolOf(c);
    m_view->updateCell(i);
}

void Form1::showBoard(const tiles::TileBoard& board) {
    const int n = std::min(board.size(), static_cast<int>(m_view->cells().size()));
    for (int i = 0; i < n; ++i) showCell(board, i);
}

void Form1::deal(const tiles::DealOrder& order) {
    if (!m_game.canDeal()) return;
    m_keeping = true;
    clearPreview();
    // The hourglass stays up until the last cell is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The deal's pictures share one decoding budget; beyond it a picture falls back to ours.
    const PictureLoader::Batch pictureBatch(*m_p.pictures);

    // Clear the old painting; the game holds the start button from here.
    m_view->clearBackground();
    Form_Paint();
    m_game.beginDeal();
    mirrorPhase();
    m_view->cells().clear();
    m_view->update();

    // Each deal has a number, so that the same board can be dealt again.
    const QRect cover = layOutBoard([this, &order] {
        m_game.loadPalette(paletteReader());
        m_game.deal(order.number ? *order.number : static_cast<uint32_t>((*m_p.rng)()), order.replay, order.day);
    });
    showBoard(m_game.board());
    for (CellView& v : m_view->cells()) v.shown = v.pictureShown = false;   // hidden until the reveal
    m_view->setCover(cover, true);

    // Reveal the cells one by one over the cover, each drawn before the next. The game runs
    // with the last cell: a board whole on screen takes a double-click at once.
    const int cells = m_game.board().size();
    std::vector<PacedSteps::Step> steps;
    steps.push_back([this, cells] {
        for (int i = 0; i < std::min(cells, 2); ++i) showCell(m_game.board(), i);
    });
    for (int i = 2; i < cells; ++i) steps.push_back([this, i] { showCell(m_game.board(), i); });
    steps.back() = [this, cover, last = std::move(steps.back())] {
        last();
        dealShown(cover);
    };
    m_steps->play(std::move(steps));
}

QRect Form1::layOutBoard(const std::function<void()>& fillBoard) {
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
    return bgRect;
}

bool Form1::continueSaved(const std::string& text) {
    // The game is taken whole or not at all; the window follows the game it got.
    if (!m_game.canDeal() || !m_game.restoreSaved(text)) return false;
    const PictureLoader::Batch pictureBatch(*m_p.pictures);
    m_view->clearBackground();
    m_view->cells().clear();
    layOutBoard([] {});
    showBoard(m_game.board());
    showState();
    const QString tip = QString::fromStdString(m_game.dealTip());
    for (int i = 0; i < 2; ++i) m_bar->face(i)->setToolTip(tip);
    m_cursor.hide();
    return true;
}

void Form1::offerSavedGame() {
    const SavedGameFile::Contents saved = m_saved.read();
    // From the answer on the file follows the game on screen; while the question is open a
    // closing program leaves the kept game as it is.
    if (saved.state == SavedGameFile::Contents::None || !m_game.canDeal()) {
        m_keeping = true;
        return;
    }
    // The kept game is looked at whole before anything is asked: a damaged one is not offered.
    const tiles::TileGame::SavedCheck check = saved.state == SavedGameFile::Contents::Text
                                                  ? m_game.checkSaved(saved.text)
                                                  : tiles::TileGame::SavedCheck::Damaged;
    if (check == tiles::TileGame::SavedCheck::TooLarge) {
        // Whole, but this screen cannot show its board: kept for a wider one, until a new deal
        // here replaces it.
        m_p.dialogs->messageBox(QString::fromStdString(tiles::savedGameTooLarge()), mb::OKOnly | mb::Information,
                                "Mavrin");
        return;
    }
    const bool refused = check == tiles::TileGame::SavedCheck::Continues &&
                         m_p.dialogs->messageBox(QString::fromStdString(tiles::savedGameOffer()),
                                                 mb::YesNo | mb::Question, "Mavrin") == mb::No;
    m_keeping = true;
    if (refused) {
        m_saved.remove();
        return;
    }
    if (check == tiles::TileGame::SavedCheck::Continues && continueSaved(saved.text)) return;
    // Damaged, cut short or foreign: never half restored.
    m_saved.remove();
    m_p.dialogs->messageBox(QString::fromStdString(tiles::savedGameDiscarded()), mb::OKOnly | mb::Exclamation, "Mavrin");
}

void Form1::dealShown(const QRect& cover) {
    m_view->setCover(cover, false);

    // The game runs; the start button's wait, asked for now, is run by mirrorPhase.
    m_game.startGame();
    statisticsChanged();
    showState();
    const QString tip = QString::fromStdString(m_game.dealTip());
    for (int i = 0; i < 2; ++i) m_bar->face(i)->setToolTip(tip);
    m_cursor.hide();
    QApplication::restoreOverrideCursor();
}

void Form1::paletteSwitch() {
    if (m_game.switchPalette(paletteReader())) showBoard(m_game.board());
}

void Form1::Img1_MouseMove(int index) {
    const auto title = m_game.pointerTitle(index);
    if (!title) return;
    setWindowTitle(QString::fromStdString(*title));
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

void Form1::Img1_DblClick(int index) {
    tiles::RemovalStart start = m_game.beginRemoval(index);
    if (!start.removed) return;
    clearPreview();
    // The hourglass stays up for the whole move, up to the stuck notice.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each frame is drawn and heard before the next; the board settles with the last.
    auto frames = std::make_shared<std::vector<tiles::RemovalFrame>>(std::move(start.frames));
    std::vector<PacedSteps::Step> steps;
    for (std::size_t k = 0; k < frames->size(); ++k)
        steps.push_back([this, frames, k] {
            const tiles::RemovalFrame& frame = (*frames)[k];
            showBoard(frame.board);
            for (int sound : frame.sounds) play(sound);
            if (k + 1 == frames->size()) removalShown();
        });
    m_steps->play(std::move(steps));
}

void Form1::removalShown() {
    showBoard(m_game.board());
    Score();
    const tiles::RemovalEnd end = m_game.settleRemoval();
    if (end.cleared) {
        // The ranking and the High Score window show the normal pointer.
        QApplication::restoreOverrideCursor();
        clearedBoard();
    } else {
        if (end.stuck) stuckNotice(end.clearRate);
        QApplication::restoreOverrideCursor();
    }
    m_game.endRemoval();
    mirrorPhase();
}

void Form1::stuckNotice(int clearRate) {
    statisticsChanged();
    play(tiles::SoundStuck);
    m_p.dialogs->messageBox(QString::fromStdString(tiles::stuckNotice(clearRate)), mb::OKOnly | mb::Exclamation, "Mavrin");
}

void Form1::undo() {
    const tiles::UndoOutcome out = m_game.undo();
    if (!out.undone) return;
    showBoard(m_game.board());
    showState();   // undoing a credit ability enables the borrow item again
}
