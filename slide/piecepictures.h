// The pictures of the puzzle's board: the picture at the board's size, the cut pieces and the
// blank's face with the move count.
#pragma once

#include "piecegeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QSize>
#include <cstdint>
#include <vector>

// The loaded picture stretched over the board's inner area (averaged when it shrinks), at the
// screen's device pixels: innerPx × dpr pixels, shown at innerPx.
QImage boardPicture(const QImage& picture, QSize innerPx, qreal dpr = 1.0);

// Piece i's picture for i = 0..n*n-2 (the blank gets none): the source rectangle of piece i,
// in twips of the loaded picture, stretched over a picture of piecePx (at dpr device pixels to
// one). boardPic is the picture at the board's size; scaleX and scaleY turn picture twips into
// its pixels.
std::vector<QImage> cutPieces(const QImage& boardPic, const slide::CutPlan& plan, int n, double scaleX,
                              double scaleY, QSize piecePx, qreal dpr = 1.0);

// The blank's face: a sunken edge round it, a raised square inside, and the move count in blue
// in font, after a blank for the sign, centred. The font is made smaller when the count
// would not fit on the piece.
QImage blankFace(QSize piecePx, int32_t moves, const QFont& font, const QPalette& palette);
