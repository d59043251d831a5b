// Access to the pictures and the start chime compiled into the program's resources.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// Resource path of the start chime, playable by QSoundEffect as QUrl("qrc" + startSoundResource()).
QString startSoundResource();

// Resource path of a picture, ":/img/<name>.svg"; empty when name is empty.
QString assetPath(const QString& name);

// Whether a picture of that name is compiled in.
bool hasAsset(const QString& name);

// Renders a picture sharp for a screen with the given device pixel ratio: the pixmap has
// logicalSize × devicePixelRatio pixels and says so, so it paints at logicalSize.
// A null pixmap for an unknown name or an empty size.
QPixmap renderAsset(const QString& name, QSize logicalSize, qreal devicePixelRatio = 1.0);

// Renders a picture onto a transparent image of exactly pixelSize pixels (premultiplied ARGB):
// the PNG drawn at build time for that size when there is one, else the SVG.
// A null image for an unknown name or an empty size.
QImage renderAssetImage(const QString& name, QSize pixelSize);

// An SVG file drawn stretched onto a transparent image of exactly pixelSize pixels (premultiplied
// ARGB); a null image when it cannot be read or the size is empty.
QImage renderSvgFile(const QString& path, QSize pixelSize);

// The file name a picture drawn at build time has for that size: "<name>_<w>x<h>.png".
QString prerenderedName(const QString& name, QSize pixelSize);

// "digit_0" ... "digit_9" for 0 ... 9, "digit_minus" for 10; empty for anything else.
QString digitAssetName(int d);

// "piece_<type>_fresh" before the piece's ability is used, "piece_<type>_spent" after;
// empty for a type outside 1 ... 7.
QString pieceAssetName(int type, bool spent);
