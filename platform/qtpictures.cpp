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

// Qt's icon reader only knows type 1; a cursor file differs in that word and in the hot
// spot stored where an icon keeps planes and bit count.
std::optional<QImage> readCursor(const QByteArray& bytes) {
    if (auto img = readWithQt(bytes, "ico")) return img;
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
    return readWithQt(copy, "ico");
}

}  // namespace

std::optional<QImage> QtPictureLoader::loadBytes(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    switch (sniff(bytes)) {
    case Kind::Bmp: return readWithQt(bytes, "bmp");
    case Kind::Ico: return readWithQt(bytes, "ico");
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
