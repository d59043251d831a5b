// Placeable Windows metafiles rendered through libwmf into a QImage.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace wmfrender {

// True when bytes open with the placeable-metafile key D7 CD C6 9A.
bool isPlaceable(const QByteArray& bytes);

// The picture's own size: the placeable header's rectangle at 96 dots per inch; nothing when
// the header is unusable. The size is read from the header alone, so an absurd one can be
// refused before anything is drawn.
std::optional<QSize> naturalSize(const QByteArray& bytes);

// The metafile drawn straight at size (stretched over it, as Windows stretches a metafile
// over any rectangle) on a white background; nothing when libwmf cannot read it.
std::optional<QImage> render(const QByteArray& bytes, QSize size);

// From now on metafiles are drawn in this process, not in a child of it: this process is itself
// the decoding of one picture, under its own limits. Loads the metafile module at once.
void drawInThisProcess();
// Makes the player the next metafile is drawn with, its fonts read now: a process that may no
// longer open files draws with it (once). False when the metafile module is missing.
bool prepareDrawing();

}  // namespace wmfrender
