// The pictures of the puzzle's board: the picture at the board's size, the cut pieces and the
// blank's face with the move count.
#include "piecepictures.h"

#include "textnum.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

namespace {

QSize devicePx(QSize logical, qreal dpr) {
    return QSize(qRound(logical.width() * dpr), qRound(logical.height() * dpr)).expandedTo(QSize(1, 1));
}

}  // namespace

QImage boardPicture(const QImage& picture, QSize innerPx, qreal dpr) {
    if (picture.isNull() || innerPx.isEmpty()) return QImage();
    if (!(dpr > 0)) dpr = 1.0;
    // At the screen's own pixels: on a screen scaled by two a photo keeps all the detail the
    // screen can show, not every pixel doubled.
    const QSize target = devicePx(innerPx, dpr);
    QImage src = picture.convertToFormat(QImage::Format_RGB32);
    if (src.size() != target) src = src.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    src.setDevicePixelRatio(dpr);
    return src;
}

std::vector<QImage> cutPieces(const QImage& boardPic, const slide::CutPlan& plan, int n, double scaleX,
                              double scaleY, QSize piecePx, qreal dpr) {
    std::vector<QImage> pieces;
    const int count = n * n - 1;
    pieces.reserve(static_cast<std::size_t>(count));
    if (!(dpr > 0)) dpr = 1.0;
    const QSize pieceDevicePx = devicePx(piecePx, dpr);
    const QRectF target(0, 0, pieceDevicePx.width(), pieceDevicePx.height());
    // The board picture's own pixels, whatever size it is shown at.
    QImage source = boardPic;
    source.setDevicePixelRatio(1.0);
    for (int i = 0; i < count; ++i) {
        QImage piece(pieceDevicePx, QImage::Format_RGB32);
        piece.fill(Qt::black);
        const slide::PieceCut& c = plan.cells[static_cast<std::size_t>(i)];
        const QRectF from(c.srcX * scaleX, c.srcY * scaleY, plan.srcW * scaleX, plan.srcH * scaleY);
        QPainter p(&piece);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, source, from);
        p.end();
        piece.setDevicePixelRatio(dpr);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

QImage blankFace(QSize piecePx, int32_t moves, const QFont& font, const QPalette& palette) {
    QImage face(piecePx, QImage::Format_RGB32);
    face.fill(palette.color(QPalette::Window));
    if (piecePx.isEmpty()) return face;
    QPainter p(&face);
    const int w = piecePx.width(), h = piecePx.height();
    auto whole = [](double v) { return static_cast<int>(textnum::whole(v)); };
    qDrawWinPanel(&p, QRect(0, 0, w, h), palette, true);
    const QRect inner(QPoint(whole(w / 6.0), whole(h / 6.0)), QPoint(whole(w * 5 / 6.0) - 1, whole(h * 5 / 6.0) - 1));
    if (inner.width() >= 4 && inner.height() >= 4) qDrawWinPanel(&p, inner, palette, false);

    const QString digits = QString::number(moves);
    const QString shown = QStringLiteral(" ") + digits;
    QFont f = font;
    // A count wider than the piece is drawn smaller rather than cut off.
    for (;;) {
        const QFontMetrics fm(f);
        if ((fm.horizontalAdvance(shown) <= w - 4 && fm.height() <= h - 4) || f.pointSizeF() <= 5) break;
        f.setPointSizeF(f.pointSizeF() - 1);
    }
    const QFontMetrics fm(f);
    const int x = whole(w - fm.horizontalAdvance(digits)) / 2 - fm.horizontalAdvance(QStringLiteral("I")) / 2;
    const int y = whole(h - fm.height()) / 2;
    p.setFont(f);
    p.setPen(QColor(0, 0, 255));
    p.drawText(QPoint(x, y + fm.ascent()), shown);
    return face;
}
