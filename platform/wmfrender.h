// Placeable Windows metafiles rendered through libwmf into a QImage.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace wmfrender {

// True when bytes open with the placeable-metafile key D7 CD C6 9A.
bool isPlaceable(const QByteArray& bytes);

// The metafile drawn at 96 dots per inch on a white background; nothing when libwmf
// cannot read it or the picture would exceed maxPixels.
std::optional<QImage> render(const QByteArray& bytes, qint64 maxPixels);

}  // namespace wmfrender
