// The colour-tile game in the main window: deal, resources, palettes, removal, undo, endings.
#include "form1.h"

#include "assetpics.h"
#include "boardview.h"
#include "dialogs.h"
#include "digitbox.h"
#include "files.h"
#include "inifile.h"
#include "pictures.h"
#include "screen.h"
#include "sound.h"
#include "startface.h"
#include "tilegame.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("Mavrin V3.0");

// Keeps the busy flag and the hourglass for the length of an operation that yields.
class BusyScope {
public:
    BusyScope(bool& flag) : m_flag(flag) {
        m_flag = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope() {
        QApplication::restoreOverrideCursor();
        m_flag = false;
    }
private:
    bool& m_flag;
};
}  // namespace

void Form1::play(int soundIndex) {
    // An event without a sound file plays nothing: passing the empty name on would stop
    // the sound of the event before it (the fall right after a removal, say).
    const QString& file = m_game->soundFiles[soundIndex];
    if (soundOn() && !file.isEmpty()) m_p.sound->play(file, snd::ASYNC | snd::NOWAIT);
}

void Form1::loadResources() {
    TileGame& g = *m_game;
    const QString& ini = m_paths.cfgIni;
    auto read = [&](const QString& section, const QString& key) {
        return ReadIniText(*m_p.ini, section, key, "", 519, ini);
    };
    auto resolveSound = [&](const QString& key) -> QString {
        const QString v = read("Sound", key);
        if (F_Exists(v) != 0) return v;
        const QString name = fileNameOf(v);
        const QString winDir = windowsDirectory();
        if (!winDir.isEmpty()) {
            const QString m = QelDelim(winDir) + "Media/" + name;
            if (F_Exists(m) != 0) return m;
        }
        return searchFile(name, m_paths.progDir);
    };
    for (int n = 1; n <= 7; ++n) g.soundFiles[n - 1] = resolveSound(QString("Snd_1%1").arg(n));
    for (int n = 1; n <= 7; ++n) g.soundFiles[n + 6] = resolveSound(QString("Snd_2%1").arg(n));
    for (int n = 3; n <= 7; ++n) g.soundFiles[n + 11] = resolveSound(QString("Snd_%1").arg(n));

    for (int t = 1; t <= 7; ++t) {
        g.pieceNames[t - 1] = read("Icon", QString("Icon_%1").arg(t)).toStdString();
        for (int j = 1; j <= 2; ++j) {
            const QString v = read("Icon", QString("Icon_%1%2").arg(t).arg(j));
            if (v.isEmpty() || !anyFileMatches(v)) continue;
            if (auto img = m_p.pictures->load(v)) {
                const int k = (t - 1) * 2 + j - 1;
                g.imgDef[k] = *img;
                g.pictureFromFile[k] = true;
            }
        }
    }
}

void Form1::C_Select() {
    const bool vivid = m_oMenu[10]->isChecked();
    const QString section = vivid ? "Color2" : "Color1";
    tiles::C_Select(m_game->palette, vivid, [&](int i) {
        const QString v = ReadIniText(*m_p.ini, section, QString("%1C").arg(i + 1), "", 519, m_paths.cfgIni);
        QCoreApplication::processEvents();
        return v.toStdString();
    });
}

void Form1::showCell(int i) {
    const TileGame& g = *m_game;
    CellView& v = m_view->cells()[i];
    const tiles::TileCell& c = g.board[i];
    v.shown = c.occupied;
    v.pictureShown = c.occupied;
    v.color = QColor(c.color & 0xFF, (c.color >> 8) & 0xFF, (c.color >> 16) & 0xFF);
    const int k = tiles::pictureIndex(c);
    v.picture = k >= 0 && k < 14 ? &g.imgDef[k] : nullptr;
    m_view->updateCell(i);
}

void Form1::showBoard() {
    for (int i = 0; i < m_game->board.size(); ++i) showCell(i);
}

void Form1::deal() {
    TileGame& g = *m_game;
    BusyScope busy(m_busy);
    const double tpx = tppX(), tpy = tppY();

    // Clear the old painting and freeze the start button.
    m_view->clearBackground();
    Form_Paint();
    m_image3[0]->setEnabled(false);
    m_image3[1]->setEnabled(false);
    m_timer1_0->stop();
    endTargetChoice();

    const int side = tiles::sideOf(m_sizeMode);
    m_view->cells().clear();
    m_view->update();

    // Cells as large as the work area allows, square on the screen.
    const auto wa = WorkArea(*m_p.screen);
    const double frameH = frameHeightTw();
    const double cellH = tiles::cellHeightTw(wa[5], frameH, m_barHeight, m_sizeMode);
    const double cellW = tiles::cellWidthTw(cellH, tpx, tpy);

    loadResources();
    C_Select();

    // The squares' font: the largest that keeps the sample within the cell.
    const bool two = tiles::useTwoCharSample(g.pieceNames);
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
    const QSize cellPx(static_cast<int>(whole(cellW / tpx)), static_cast<int>(whole(cellH / tpy)));
    const qreal dpr = devicePixelRatioF();
    for (int k = 0; k < 14; ++k) {
        if (g.pictureFromFile[k]) continue;
        g.imgDef[k] = renderAssetImage(pieceAssetName(k / 2 + 1, k % 2 == 1), cellPx * dpr);
    }

    // Deal the model, then lay out the views of its cells.
    tiles::deal(g.board, m_sizeMode, g.palette, *m_p.rng);
    std::vector<CellView>& views = m_view->cells();
    views.assign(static_cast<size_t>(side * side), CellView{});
    for (int i = 0; i < side * side; ++i) {
        const int r = i / side, c = i % side;
        const int x0 = static_cast<int>(whole(c * cellW / tpx)), x1 = static_cast<int>(whole((c + 1) * cellW / tpx));
        const int y0 = static_cast<int>(whole((m_boardTop + r * cellH) / tpy));
        const int y1 = static_cast<int>(whole((m_boardTop + (r + 1) * cellH) / tpy));
        views[i].rect = QRect(x0, y0, x1 - x0, y1 - y0);
    }
    showBoard();
    for (CellView& v : views) v.shown = v.pictureShown = false;   // hidden until the reveal

    // Size and place the window over the board.
    tiles::WindowGeometryInput in;
    in.side = side;
    in.cellWidthTw = cellW;
    in.cellHeightTw = cellH;
    in.frameWidthTw = frameWidthTw();
    in.frameHeightTw = frameH;
    in.workAreaTopTw = wa[1];
    in.screenWidthTw = m_p.screen->widthTw();
    in.scoreBarTopTw = m_pic0Top;
    in.scoreBarHeightTw = m_barHeight;
    in.timeBarLeftTw = m_pic1Left;
    in.timeBarWidthTw = m_pic1Width;
    const tiles::WindowGeometry geo = tiles::windowGeometry(in);
    setInnerSizeTw(geo.width - in.frameWidthTw, geo.height - frameH);
    move(static_cast<int>(whole(geo.left / tpx)), static_cast<int>(whole(geo.top / tpy)));
    Form_Paint();

    // The background behind the board, and the cover the cells appear over.
    const QRect bgRect(0, static_cast<int>(whole(m_boardTop / tpy)), m_view->width(),
                       m_view->height() - static_cast<int>(whole(m_boardTop / tpy)));
    m_view->setCover(bgRect, true);
    const QString bgKey = ReadIniText(*m_p.ini, "Bmp", "Bmp_1", "", 519, m_paths.cfgIni);
    QCoreApplication::processEvents();
    QString bgFile = F_Exists(bgKey) != 0 ? bgKey : searchFile(bgKey, m_paths.progDir);
    std::optional<QImage> bg;
    if (!bgFile.isEmpty() && F_Exists(bgFile) != 0) bg = m_p.pictures->load(bgFile);
    if (!bg) {
        // No usable picture: one of the two start-button faces, drawn at the board's size.
        const int face = std::uniform_int_distribution<int>(0, 1)(*m_p.rng);
        bg = renderAssetImage(face == 0 ? "start_idle" : "start_running", bgRect.size() * dpr);
    }
    g.imgDef[14] = *bg;
    m_view->paintBackground(g.imgDef[14], bgRect);

    // Reveal the cells one by one over the cover.
    for (int i = 0; i < side * side; ++i) {
        showCell(i);
        if (i > 0) QCoreApplication::processEvents();
    }
    m_view->setCover(bgRect, false);

    // The game runs.
    m_score = 0;
    Score();
    m_seconds = 0;
    Tim_Pic();
    m_timer1_0->start();
    g.clockStoppedByStuck = false;
    m_image3[1]->show();
    m_image3[0]->hide();
    if (!m_timer1_1) {
        m_timer1_1 = new QTimer(this);
        m_timer1_1->setSingleShot(true);
        connect(m_timer1_1, &QTimer::timeout, this, [this] { Timer1_Timer(1); });
    }
    m_timer1_1->start(3000);
    m_oMenu[7]->setEnabled(true);
    g.history.reset();
    m_fMenu[1]->setEnabled(true);
    m_fMenu[0]->setText(QStringLiteral("GiveUp(&G)"));
}

void Form1::paletteSwitch() {
    TileGame& g = *m_game;
    BusyScope busy(m_busy);
    if (!g.palette.loaded()) C_Select();
    m_oMenu[10]->setChecked(!m_oMenu[10]->isChecked());
    const tiles::ColorPalette old = g.palette;
    C_Select();
    tiles::remapColours(g.board, old, g.palette);
    showBoard();
}

void Form1::Img1_MouseMove(int index) {
    if (index < 0 || index >= m_game->board.size()) return;
    setWindowTitle(kTitle + " - " +
                   QString::fromStdString(tiles::C_col(m_game->board, index, m_game->palette, m_game->pieceNames)));
}

void Form1::Img1_DblClick(int index) {
    TileGame& g = *m_game;
    if (m_playState != 0 || m_busy || index < 0 || index >= g.board.size()) return;
    m_playState = 2;

    tiles::Snapshot snapshot = tiles::takeSnapshot(g.board, g.palette, m_score);
    tiles::RemovalResult r;
    {
        BusyScope busy(m_busy);
        int32_t score = m_score;
        r = tiles::removeGroup(g.board, index, score);
        if (!r.removed) {
            m_playState = 0;
            return;
        }
        m_score = score;

        // Show the board after the fall, with its sounds, then close up column by column.
        const tiles::TileBoard final = g.board;
        g.board = r.afterFall;
        showBoard();
        play(tiles::SoundRemove);
        for (std::size_t k = 0; k < r.fallenColumns.size(); ++k) play(tiles::SoundFall);
        for (const tiles::CloseUpStep& step : r.closeUp) {
            tiles::applyCloseUpStep(g.board, step);
            showBoard();
            play(tiles::SoundCloseUp);
            QCoreApplication::processEvents();
        }
        g.board = final;
        showBoard();
        Score();
    }

    // The board has settled: the notices and the High Score window show the normal pointer.
    if (r.cleared) {
        m_playState = 0;
        clearedBoard();
    } else {
        stuckTest();
        g.history.push(std::move(snapshot));
    }
    m_playState = 0;
}

void Form1::stuckTest() {
    TileGame& g = *m_game;
    if (!tiles::isStuck(g.board, g.palette)) return;
    play(tiles::SoundStuck);
    m_p.dialogs->messageBox(QStringLiteral("手詰まりです") + "\r\r" + QStringLiteral("クリア率 ： ") +
                                QString::number(tiles::clearRate(g.board)) + " %",
                            mb::OKOnly | mb::Exclamation, "Mavrin");
    if (m_timer1_0->isActive()) g.clockStoppedByStuck = true;
    m_timer1_0->stop();
}

void Form1::undo() {
    TileGame& g = *m_game;
    // Not while a target is being chosen or a removal runs.
    if (m_playState != 0 || m_busy) return;
    auto snap = g.history.pop();
    if (!snap) return;
    tiles::restore(g.board, *snap, g.palette);
    m_score = snap->score;
    showBoard();
    Score();
    // The stuck notice had stopped the clock of a running game: it runs again.
    if (g.clockStoppedByStuck && m_fMenu[0]->text() != QStringLiteral("ｽﾀｰﾄ(&S)")) {
        g.clockStoppedByStuck = false;
        m_timer1_0->start();
    }
}

void Form1::endTargetChoice() {}
