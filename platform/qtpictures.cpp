// Pictures by content: BMP (RLE too), ICO, CUR, PNG, JPEG through Qt; placeable WMF through libwmf.
#include "qtpictures.h"

#include "wmfrender.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

enum class Kind { Unknown, Bmp, Ico, Cur, Wmf, Png, Jpeg, Gif };

Kind sniff(const QByteArray& b) {
    auto at = [&b](int i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Kind::Bmp;
    if (b.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0) return Kind::Ico;
    if (b.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 2 && at(3) == 0) return Kind::Cur;
    if (wmfrender::isPlaceable(b)) return Kind::Wmf;
    if (b.size() >= 8 && b.startsWith("\x89PNG\r\n\x1a\n")) return Kind::Png;
    if (b.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return Kind::Jpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return Kind::Gif;
    return Kind::Unknown;
}

std::optional<QImage> readWithQt(const QByteArray& bytes, const char* format) {
    // The reader's own limit is in megabytes; ours is in pixels (at four bytes each).
    if (QImageReader::allocationLimit() < int(QtPictureLoader::kMaxPixels * 4 / (1024 * 1024)))
        QImageReader::setAllocationLimit(int(QtPictureLoader::kMaxPixels * 4 / (1024 * 1024)));

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > QtPictureLoader::kMaxPixels)
        return std::nullopt;
    QImage img = reader.read();
    if (img.isNull()) return std::nullopt;
    return img;
}

quint32 le32(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

int le16(const QByteArray& b, qsizetype at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }

// Qt's icon reader applies the AND mask to palette icons only; a 16- or 24-bit icon would show
// its masked corners opaque. The mask follows the colour rows of the first image.
QImage withIconMask(const QByteArray& bytes, QImage img) {
    if (bytes.size() < 6 + 16) return img;
    const qsizetype offset = le32(bytes, 6 + 12);
    if (offset < 0 || offset + 40 > bytes.size()) return img;
    const qint64 headerSize = le32(bytes, offset);
    const qint64 w = static_cast<qint32>(le32(bytes, offset + 4));
    const qint64 h = static_cast<qint32>(le32(bytes, offset + 8)) / 2;
    const int bits = le16(bytes, offset + 14);
    if ((bits != 16 && bits != 24) || w != img.width() || h != img.height() || headerSize < 40) return img;
    const qint64 colourStride = ((w * bits + 31) / 32) * 4;
    const qint64 maskStride = ((w + 31) / 32) * 4;
    const qint64 maskAt = offset + headerSize + colourStride * h;
    if (maskAt + maskStride * h > bytes.size()) return img;

    img = img.convertToFormat(QImage::Format_ARGB32);
    for (qint64 row = 0; row < h; ++row) {
        const qint64 y = h - 1 - row;   // rows are stored bottom-up
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
        for (qint64 x = 0; x < w; ++x) {
            const quint8 m = quint8(bytes[maskAt + row * maskStride + x / 8]);
            if (m & (0x80 >> (x % 8))) line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return img;
}

std::optional<QImage> readIcon(const QByteArray& bytes) {
    auto img = readWithQt(bytes, "ico");
    if (!img) return std::nullopt;
    return withIconMask(bytes, *img);
}

// Qt's icon reader only knows type 1; a cursor file differs in that word and in the hot
// spot stored where an icon keeps planes and bit count.
std::optional<QImage> readCursor(const QByteArray& bytes) {
    if (auto img = readIcon(bytes)) return img;
    QByteArray copy = bytes;
    copy[2] = 1;
    if (copy.size() >= 6) {
        const int count = static_cast<unsigned char>(copy[4]) | (static_cast<unsigned char>(copy[5]) << 8);
        for (int i = 0; i < count; ++i) {
            const int entry = 6 + i * 16;
            if (entry + 16 > copy.size()) break;
            // planes 1, bit count 0: let the reader take the bit count from the bitmap itself
            copy[entry + 4] = 1;
            copy[entry + 5] = 0;
            copy[entry + 6] = 0;
            copy[entry + 7] = 0;
        }
    }
    return readIcon(copy);
}

}  // namespace

std::optional<QImage> QtPictureLoader::loadBytes(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    switch (sniff(bytes)) {
    case Kind::Bmp: return readWithQt(bytes, "bmp");
    case Kind::Ico: return readIcon(bytes);
    case Kind::Cur: return readCursor(bytes);
    case Kind::Wmf: return wmfrender::render(bytes, kMaxPixels);
    case Kind::Png: return readWithQt(bytes, "png");
    case Kind::Jpeg: return readWithQt(bytes, "jpeg");
    case Kind::Gif: return readWithQt(bytes, "gif");
    case Kind::Unknown: break;
    }
    return std::nullopt;
}

std::optional<QImage> QtPictureLoader::load(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    return loadBytes(bytes);
}
