// Checks on a player's picture bytes before a decoder sees them.
#include "pictureguard.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace pictureguard {

namespace {

// Compares exactly four bytes, as type points into the file's bytes with no terminating null.
bool kept(const char* type) {
    static constexpr std::array<const char*, 9> kKept{"IHDR", "PLTE", "IDAT", "IEND", "tRNS",
                                                      "gAMA", "cHRM", "sRGB", "sBIT"};
    for (const char* k : kKept)
        if (std::memcmp(type, k, 4) == 0) return true;
    return false;
}

}  // namespace

// Walks the chunks, copying the kept ones in file order. Gives nullopt on a wrong signature, a
// first chunk other than IHDR, or data that ends before IEND; bytes after IEND are dropped.
std::optional<QByteArray> pngPixelsOnly(const QByteArray& png) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 8 || std::memcmp(png.constData(), kSignature, 8) != 0) return std::nullopt;
    QByteArray out = png.left(8);
    qsizetype at = 8;
    bool first = true;
    while (true) {
        // Length, type, data, CRC: the whole chunk must lie within the file.
        if (png.size() - at < 12) return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        // The check above keeps this subtraction from going negative, and nothing is added to
        // length, so no sum can overflow.
        if (length > quint32(png.size() - at - 12)) return std::nullopt;
        const char* type = png.constData() + at + 4;
        if (first && std::memcmp(type, "IHDR", 4) != 0) return std::nullopt;
        first = false;
        // An IHDR with 13 bytes of data makes 25, moving at from 8 to 33.
        const qsizetype whole = 12 + qsizetype(length);
        // The CRC covers only its own chunk, so it still holds when neighbours are left out.
        if (kept(type)) out.append(png.constData() + at, whole);
        at += whole;
        if (std::memcmp(type, "IEND", 4) == 0) return out;
    }
}

bool svgReachesOutside(const QByteArray& svg) {
    qsizetype from = 0;
    while (true) {
        // Finds the end of xlink:href as well.
        const qsizetype at = svg.indexOf("href", from);
        if (at < 0) return false;
        from = at + 4;
        // An attribute: optional blanks, "=", optional blanks, a quoted value.
        qsizetype i = from;
        auto blank = [&svg](qsizetype k) {
            return k < svg.size() && (svg[k] == ' ' || svg[k] == '\t' || svg[k] == '\r' || svg[k] == '\n');
        };
        while (blank(i)) ++i;
        if (i >= svg.size() || svg[i] != '=') continue;
        ++i;
        while (blank(i)) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) continue;
        ++i;
        while (blank(i)) ++i;
        // Five bytes hold the longer prefix, data:, in either case; an empty value matches neither
        // and counts as outside.
        const QByteArray value = svg.mid(i, 5).toLower();
        if (value.startsWith('#') || value.startsWith("data:")) continue;
        return true;
    }
}

}  // namespace pictureguard
