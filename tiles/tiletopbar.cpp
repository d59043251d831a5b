// The score display, the start button and the time display above the board.
#include "tiletopbar.h"

#include "assetpics.h"
#include "digitbox.h"
#include "startface.h"
#include "twips.h"
#include "windowplacement.h"

namespace {
// This has to match the line width set in DigitBox, whose cells start inside that frame. If only
// one changes, the box no longer fits its digits.
constexpr double kBoxBorderPx = 2;   // the sunken border of each digit box, per side
}  // namespace

TileTopBar::TileTopBar(QWidget* parent) {
    for (int i = 0; i < 2; ++i) {
        m_boxes[i] = new DigitBox(i == 0 ? 8 : 5, i == 0 ? Qt::white : Qt::black, parent);
        m_boxes[i]->setObjectName(i == 0 ? "Picture1_0" : "Picture1_1");
        m_faces[i] = new StartFace(i, parent);
        m_faces[i]->setObjectName(i == 0 ? "Image3_0" : "Image3_1");
    }
    m_faces[1]->hide();
}

void TileTopBar::layOut(const Twips& tw, const WindowPlacement& place, qreal dpr) {
    const double tpx = tw.tppX(), tpy = tw.tppY();
    m_top = 3 * tpy;
    const double digitH = m_height - 2 * kBoxBorderPx * tpy;
    // Digits are three quarters as wide as high. At 15 twips per pixel, digitH is 540 - 60 = 480
    // and digitW is 360.
    const double digitW = digitH / 4 * 3;
    const QSize digitPx = tw.sizePx(digitW, digitH);
    for (int d = 0; d <= 10; ++d) m_digits[d] = renderAsset(digitAssetName(d), digitPx, dpr);
    const QSize facePx = tw.sizePx(m_faceWidth, m_height);
    m_facePictures[0] = renderAsset("start_idle", facePx, dpr);
    m_facePictures[1] = renderAsset("start_running", facePx, dpr);
    for (int i = 0; i < 2; ++i) {
        // The box keeps the address of m_digits, not a copy, so this object must stay in place for
        // as long as the boxes can paint.
        m_boxes[i]->setGlyphs(&m_digits);
        m_boxes[i]->setCellSize(digitPx);
        m_boxes[i]->showAll(0);
        m_faces[i]->setPixmap(m_facePictures[i]);
    }
    // Each box fitted round its digits; the start button between them.
    m_scoreWidth = 2 * kBoxBorderPx * tpx + 8 * digitW + 10;
    m_faceLeft = m_scoreWidth;
    m_timeLeft = m_faceLeft + m_faceWidth;
    m_timeWidth = 2 * kBoxBorderPx * tpx + 5 * digitW + 10;
    place.place(m_boxes[0], 0, m_top, m_scoreWidth, m_height);
    place.place(m_faces[0], m_faceLeft, m_top, m_faceWidth, m_height);
    place.place(m_faces[1], m_faceLeft, m_top, m_faceWidth, m_height);
    place.place(m_boxes[1], m_timeLeft, m_top, m_timeWidth, m_height);
}

void TileTopBar::showScore(const QString& text) { m_boxes[0]->showText(text); }

void TileTopBar::showTime(const QString& text) { m_boxes[1]->showText(text); }

void TileTopBar::showRunning(bool running) {
    // Both faces lie on the same rectangle, so exactly one may be visible.
    m_faces[0]->setVisible(!running);
    m_faces[1]->setVisible(running);
}

void TileTopBar::setStartEnabled(bool enabled) {
    // Both faces are set, so the state still holds when showRunning swaps them.
    for (StartFace* f : m_faces) f->setEnabled(enabled);
}
