// Checks on a player's picture bytes before a decoder sees them: what a decoder would trust
// that a hostile file can abuse.
#pragma once

#include <QByteArray>

#include <optional>

namespace pictureguard {

// A PNG reduced to what its pixels need: the chunks IHDR, PLTE, IDAT, IEND and those that say
// how to read the colours (tRNS, gAMA, cHRM, sRGB, sBIT). Text, colour profiles and chunks
// unknown here are left out: the decoder allocates what such a chunk claims, and inflates the
// compressed ones without a bound of ours. Nothing when a chunk claims more bytes than the file
// holds after it, or the chunks do not begin with IHDR and end with IEND.
std::optional<QByteArray> pngPixelsOnly(const QByteArray& png);

// True when an SVG document names something outside itself: an href (or xlink:href) that is
// neither a reference into the document ("#id") nor inline data ("data:"). The SVG reader
// would open such a file itself, without our checks: a FIFO, a device, a huge picture.
bool svgReachesOutside(const QByteArray& svg);

}  // namespace pictureguard
