// Pictures by content: BMP (RLE too), ICO, CUR, PNG, JPEG, GIF, SVG through Qt's readers; placeable
// WMF through libwmf;
// decoded at the size they are drawn at and kept while their file stays the same.
#include "qtpictures.h"

#include "files.h"
#include "picturechild.h"
#include "pictureguard.h"
#include "wmfrender.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

enum class Kind { Unknown, Bmp, Ico, Cur, Wmf, Png, Jpeg, Gif, Svg };

// An SVG document: markup from the first byte (after a byte-order mark and blanks) with an
// <svg element near the start.
bool looksLikeSvg(const QByteArray& b) {
    qsizetype i = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
    if (i >= b.size() || b[i] != '<') return false;
    return b.left(4096).indexOf("<svg") >= 0;
}

Kind sniff(const QByteArray& b) {
    auto at = [&b](int i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Kind::Bmp;
    if (b.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0) return Kind::Ico;
    if (b.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 2 && at(3) == 0) return Kind::Cur;
    if (wmfrender::isPlaceable(b)) return Kind::Wmf;
    if (b.size() >= 8 && b.startsWith("\x89PNG\r\n\x1a\n")) return Kind::Png;
    if (b.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return Kind::Jpeg;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return Kind::Gif;
    if (looksLikeSvg(b)) return Kind::Svg;
    return Kind::Unknown;
}

// What a decoder gives back: a picture, or nothing, and the size the file itself gives.
struct Outcome {
    std::optional<QImage> image;
    QSize own;
    // Failed for no fault of the file (no helper could run): not to be remembered as a bad file.
    bool notTheFile = false;
    // Failed for its cost in the helper.
    bool tooCostly = false;
    // Drawn from a placeable metafile, straight at the size wanted.
    bool metafile = false;
};

// The size asked for: within box, each side cut on its own or the whole picture scaled down
// keeping its shape. An empty box asks for the picture's own size.
struct Want {
    QSize box;
    bool keepAspect = false;
};

qint64 pixelBytes(QSize s) { return static_cast<qint64>(s.width()) * s.height() * 4; }

bool withinLimits(QSize s) {
    return s.width() > 0 && s.height() > 0 && s.width() <= QtPictureLoader::kMaxSide &&
           s.height() <= QtPictureLoader::kMaxSide &&
           static_cast<qint64>(s.width()) * s.height() <= QtPictureLoader::kMaxPixels;
}

// The size a picture of own is brought to; nothing grows.
QSize targetSize(QSize own, const Want& want) {
    const QSize& box = want.box;
    if (box.isEmpty() || (own.width() <= box.width() && own.height() <= box.height())) return own;
    if (!want.keepAspect) return QSize(std::min(own.width(), box.width()), std::min(own.height(), box.height()));
    return own.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Averages each block of source pixels into one. The source is widened to 32 bits a few rows
// at a time, so a palette picture of 64 megapixels never becomes 256 MB on the way down.
QImage shrink(const QImage& src, QSize to) {
    const int sw = src.width(), sh = src.height(), tw = to.width(), th = to.height();
    const bool alpha = src.hasAlphaChannel();
    QImage out(to, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull()) return out;
    std::vector<int> left(std::size_t(tw) + 1);
    for (int x = 0; x <= tw; ++x) left[std::size_t(x)] = static_cast<int>(qint64(x) * sw / tw);
    std::vector<quint64> sum(std::size_t(tw) * 4);
    constexpr int kRowsAtOnce = 32;
    QImage rows;
    int rowsFrom = 0;
    for (int ty = 0; ty < th; ++ty) {
        const int top = static_cast<int>(qint64(ty) * sh / th);
        const int bottom = static_cast<int>(qint64(ty + 1) * sh / th);
        std::fill(sum.begin(), sum.end(), 0);
        for (int y = top; y < bottom; ++y) {
            if (rows.isNull() || y >= rowsFrom + rows.height()) {
                rowsFrom = y;
                rows = src.copy(0, y, sw, std::min(kRowsAtOnce, sh - y))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                if (rows.isNull()) return QImage();
            }
            const auto* line = reinterpret_cast<const QRgb*>(rows.constScanLine(y - rowsFrom));
            for (int tx = 0; tx < tw; ++tx) {
                quint64* s = &sum[std::size_t(tx) * 4];
                for (int x = left[std::size_t(tx)]; x < left[std::size_t(tx) + 1]; ++x) {
                    const QRgb p = line[x];
                    s[0] += quint64(qRed(p));
                    s[1] += quint64(qGreen(p));
                    s[2] += quint64(qBlue(p));
                    s[3] += quint64(qAlpha(p));
                }
            }
        }
        auto* outLine = reinterpret_cast<QRgb*>(out.scanLine(ty));
        for (int tx = 0; tx < tw; ++tx) {
            const quint64 n = quint64(bottom - top) * quint64(left[std::size_t(tx) + 1] - left[std::size_t(tx)]);
            const quint64* s = &sum[std::size_t(tx) * 4];
            auto avg = [n](quint64 v) { return static_cast<int>((v + n / 2) / n); };
            outLine[tx] = qRgba(avg(s[0]), avg(s[1]), avg(s[2]), alpha ? avg(s[3]) : 255);
        }
    }
    return out;
}

// A decoded picture brought within the wanted size, for readers that cannot decode smaller.
Outcome fitted(Outcome d, const Want& want) {
    if (!d.image) return d;
    const QSize to = targetSize(d.image->size(), want);
    if (to == d.image->size()) return d;
    QImage small = shrink(*d.image, to);
    if (small.isNull()) return {};
    d.image = std::move(small);
    return d;
}

// Reads with Qt's reader for format; the size the header gives is checked before decoding.
// When the reader can decode straight at a smaller size, it decodes at scaleTo.
Outcome readWithQt(const QByteArray& bytes, const char* format, const Want& want) {
    // The reader's own limit is in megabytes; ours is in pixels (at four bytes each).
    if (QImageReader::allocationLimit() < int(QtPictureLoader::kMaxPixels * 4 / (1024 * 1024)))
        QImageReader::setAllocationLimit(int(QtPictureLoader::kMaxPixels * 4 / (1024 * 1024)));

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize stored = reader.size();
    if (!withinLimits(stored)) return {};
    // A photo is shown the way up its camera says (EXIF orientation), as a photo viewer shows
    // it: the picture and its own size are the upright ones, and so are the zoom and the cutting.
    reader.setAutoTransform(true);
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize size = turned ? stored.transposed() : stored;
    // Qt's PNG and JPEG readers decode a 32-bit picture straight at a smaller size, without
    // holding it whole. Any other they decode whole and then scale with QImage::scaled, which
    // (Qt 6.4) turns a large one-bit picture black: those we decode whole and shrink ourselves.
    const QSize target = targetSize(size, want);
    const QImage::Format decoded = reader.imageFormat();
    const bool readerShrinks = decoded == QImage::Format_RGB32 || decoded == QImage::Format_ARGB32 ||
                               decoded == QImage::Format_ARGB32_Premultiplied;
    // The reader scales the picture as the file stores it, then turns it.
    if (target != size && readerShrinks && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(turned ? target.transposed() : target);
    QImage img = reader.read();
    // A reader may size its picture from another header than the one it reported (an icon's).
    if (img.isNull() || !withinLimits(img.size())) return {};
    return {std::move(img), size};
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

Outcome readIcon(const QByteArray& bytes) {
    Outcome d = readWithQt(bytes, "ico", Want());
    if (d.image) d.image = withIconMask(bytes, *d.image);
    return d;
}

// Qt's icon reader only knows type 1; a cursor file differs in that word and in the hot
// spot stored where an icon keeps planes and bit count.
Outcome readCursor(const QByteArray& bytes) {
    Outcome d = readIcon(bytes);
    if (d.image) return d;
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

// A metafile is drawn straight at the size wanted; its header's own size is only checked.
Outcome readMetafile(const QByteArray& bytes, const Want& want) {
    const std::optional<QSize> own = wmfrender::naturalSize(bytes);
    if (!own || !withinLimits(*own)) return {};
    Outcome d{wmfrender::render(bytes, targetSize(*own, want)), *own};
    d.metafile = true;
    return d;
}

const char* readerFormat(Kind kind) {
    switch (kind) {
    case Kind::Bmp: return "bmp";
    case Kind::Ico:
    case Kind::Cur: return "ico";
    case Kind::Png: return "png";
    case Kind::Jpeg: return "jpeg";
    case Kind::Gif: return "gif";
    case Kind::Svg: return "svg";
    case Kind::Wmf:
    case Kind::Unknown: break;
    }
    return nullptr;
}

Outcome fromHelper(picturechild::Outcome out, const Want& want) {
    if (out.failure == picturechild::Failure::Machine) return {std::nullopt, QSize(), true};
    if (out.failure == picturechild::Failure::Cost) return {std::nullopt, QSize(), false, true};
    std::optional<picturechild::Result>& r = out.result;
    if (!r || !withinLimits(r->image.size()) || !withinLimits(r->own)) return {};
    // What comes back must be what was asked for: within the box, and no larger than the picture.
    const QSize expected = targetSize(r->own, want);
    if (r->image.size() != expected) return {};
    Outcome d{std::move(r->image), r->own};
    d.metafile = out.metafile;
    return d;
}

// Our own first look at the bytes, in the helper before any decoder: a file no decoder may see
// is refused here; otherwise the bytes the decoder is to get (a PNG's pixel chunks only).
std::optional<QByteArray> firstFilter(const QByteArray& bytes) {
    if (bytes.size() > QtPictureLoader::kMaxFileBytes) return std::nullopt;
    const Kind kind = sniff(bytes);
    if (kind == Kind::Unknown) return std::nullopt;
    // Only the chunks the pixels need reach the PNG decoder, and none that claims more than the file.
    if (kind == Kind::Png) return pictureguard::pngPixelsOnly(bytes);
    // An SVG that names a file outside itself is refused: the reader would open that file itself.
    if (kind == Kind::Svg && pictureguard::svgReachesOutside(bytes)) return std::nullopt;
    return bytes;
}

// The decoding itself, in whatever process runs it.
Outcome decodeHere(const QByteArray& bytes, const Want& want) {
    const std::optional<QByteArray> input = firstFilter(bytes);
    if (!input) return {};
    switch (sniff(*input)) {
    case Kind::Wmf: return readMetafile(*input, want);
    case Kind::Ico: return fitted(readIcon(*input), want);
    case Kind::Cur: return fitted(readCursor(*input), want);
    case Kind::Unknown: return {};
    default: return fitted(readWithQt(*input, readerFormat(sniff(*input)), want), want);
    }
}

}  // namespace

std::optional<QImage> QtPictureLoader::loadBytes(const QByteArray& bytes, QSize maxSize) {
    // Filtered in the helper, as a file is.
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    return fromHelper(picturechild::decode(bytes, maxSize, false), {maxSize}).image;
}

std::optional<QtPictureLoader::Decoded> QtPictureLoader::decodeHere(const QByteArray& bytes, QSize box,
                                                                    bool keepAspect) {
    Outcome d = ::decodeHere(bytes, {box, keepAspect});
    if (!d.image) return std::nullopt;
    return Decoded{std::move(*d.image), d.own, d.metafile};
}

QtPictureLoader::~QtPictureLoader() {
    for (const auto& [ticket, w] : m_waiting)
        if (w.helperTicket) picturechild::cancel(w.helperTicket);
}

std::optional<QImage> QtPictureLoader::load(const QString& path, QSize maxSize) {
    const Entry* e = loadEntry(path, maxSize, false);
    if (!e || !e->image) return std::nullopt;
    return e->image;
}

std::optional<PictureLoader::Fitted> QtPictureLoader::loadFitted(const QString& path, QSize box) {
    const Entry* e = loadEntry(path, box, true);
    if (!e || !e->image) return std::nullopt;
    return Fitted{*e->image, e->own};
}

std::optional<QtPictureLoader::Entry> QtPictureLoader::keyFor(const QString& path, QSize maxSize, bool keepAspect) {
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
    Entry key;
    key.path = info.absoluteFilePath();
    key.fileSize = info.size();
    key.modified = info.lastModified().toMSecsSinceEpoch();
    key.maxSize = maxSize.isEmpty() ? QSize() : maxSize;
    key.keepAspect = keepAspect && !key.maxSize.isEmpty();
    return key;
}

const QtPictureLoader::Entry* QtPictureLoader::find(const Entry& key) {
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->path != key.path || it->maxSize != key.maxSize || it->keepAspect != key.keepAspect) continue;
        if (it->fileSize == key.fileSize && it->modified == key.modified) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            ++m_counters.cacheHits;
            return &m_cache.front();
        }
        // The file has changed since: what was kept of it is of no more use.
        m_cacheBytes -= it->bytes;
        m_cache.erase(it);
        break;
    }
    return nullptr;
}

bool QtPictureLoader::spent(const std::shared_ptr<BatchBudget>& batch) {
    return batch && (batch->cpuMillisLeft <= 0 || batch->bytesLeft <= 0);
}

const QtPictureLoader::Entry* QtPictureLoader::settle(Entry key, picturechild::Outcome out,
                                                      const std::shared_ptr<BatchBudget>& batch) {
    if (batch) batch->cpuMillisLeft -= out.cpuMillis;
    m_counters.helperPeakKb = std::max(m_counters.helperPeakKb, out.peakKb);
    Outcome d = fromHelper(std::move(out), {key.maxSize, key.keepAspect});
    const bool metafile = d.metafile;
    // Not kept: the same file may well load once the machine can run the helper.
    if (d.notTheFile) {
        m_lastFailure = Failure::Machine;
        return nullptr;
    }
    if (d.image && batch) {
        // A reader walks every pixel of the file, however small the result; a metafile is drawn
        // straight at the size asked for.
        const qint64 cost = metafile ? pixelBytes(d.image->size()) : pixelBytes(d.own);
        if (cost > batch->bytesLeft) {
            // Not kept either: the next batch may well afford it.
            ++m_counters.overBudget;
            m_lastFailure = Failure::Cost;
            return nullptr;
        }
        batch->bytesLeft -= cost;
    }
    const Failure failure = d.image ? Failure::None : d.tooCostly ? Failure::Cost : Failure::Content;
    return store(std::move(key), std::move(d.image), d.own, failure);
}

const QtPictureLoader::Entry* QtPictureLoader::store(Entry key, std::optional<QImage> image, QSize own,
                                                     Failure failure) {
    m_lastFailure = failure;
    key.failure = failure;
    key.image = std::move(image);
    key.own = own;
    key.bytes = key.image ? key.image->sizeInBytes() : 0;
    if (key.bytes > kCacheBytes) {
        m_uncached = std::move(key);
        return &m_uncached;
    }
    while (!m_cache.empty() &&
           (m_cacheBytes + key.bytes > kCacheBytes || static_cast<int>(m_cache.size()) >= kCacheEntries)) {
        m_cacheBytes -= m_cache.back().bytes;
        m_cache.pop_back();
    }
    m_cacheBytes += key.bytes;
    m_cache.push_front(std::move(key));
    return &m_cache.front();
}

const QtPictureLoader::Entry* QtPictureLoader::loadEntry(const QString& path, QSize maxSize, bool keepAspect) {
    m_lastFailure = Failure::Content;
    std::optional<Entry> key = keyFor(path, maxSize, keepAspect);
    if (!key) return nullptr;
    if (const Entry* e = find(*key)) {
        m_lastFailure = e->failure;
        return e;
    }
    m_lastFailure = Failure::Content;

    // Checked again once open: the name may have been given to a FIFO or a device since. The
    // helper is handed the open file and reads it itself.
    const int file = openRegularFile(path, kMaxFileBytes);
    if (file < 0) return nullptr;
    ++m_counters.decodes;
    if (spent(m_batch)) {
        ::close(file);
        ++m_counters.overBudget;
        m_lastFailure = Failure::Cost;
        return nullptr;
    }
    picturechild::Outcome out = picturechild::decodeFile(file, key->maxSize, key->keepAspect);
    return settle(std::move(*key), std::move(out), m_batch);
}

PictureLoader::Ticket QtPictureLoader::request(const QString& path, QSize box, bool keepAspect, Arrived done) {
    const Ticket ticket = ++m_lastTicket;
    m_waiting[ticket] = Waiting{std::move(done), 0, m_batch};
    std::optional<Entry> key = keyFor(path, box, keepAspect);
    if (!key) {
        answerLater(ticket, nullptr);
        return ticket;
    }
    if (const Entry* e = find(*key)) {
        answerLater(ticket, e);
        return ticket;
    }
    // The window's thread never reads a picture: the file is opened here without waiting (a FIFO
    // or a device named as a picture is refused at once), and the helper reads, filters and
    // decodes it.
    const int file = openRegularFile(path, kMaxFileBytes);
    if (file < 0) {
        answerLater(ticket, nullptr);
        return ticket;
    }
    ++m_counters.decodes;
    if (spent(m_batch)) {
        ::close(file);
        ++m_counters.overBudget;
        answerLater(ticket, nullptr, Failure::Cost);
        return ticket;
    }
    m_waiting[ticket].helperTicket = picturechild::submitFile(
        file, key->maxSize, key->keepAspect, [this, ticket, key = std::move(*key)](picturechild::Outcome out) mutable {
            auto it = m_waiting.find(ticket);
            if (it == m_waiting.end()) return;
            const std::shared_ptr<BatchBudget> batch = it->second.batch;
            const Entry* e = settle(std::move(key), std::move(out), batch);
            answer(ticket, e);
            // The batch has spent its budget: what it still waits for is refused, not kept.
            if (spent(batch)) {
                std::vector<Ticket> over;
                for (const auto& [t, w] : m_waiting)
                    if (w.batch == batch) over.push_back(t);
                for (Ticket t : over) {
                    picturechild::cancel(m_waiting[t].helperTicket);
                    ++m_counters.overBudget;
                    answerLater(t, nullptr, Failure::Cost);
                }
            }
        });
    return ticket;
}

std::optional<PictureLoader::Fitted> QtPictureLoader::kept(const QString& path, QSize box, bool keepAspect) {
    const std::optional<Entry> key = keyFor(path, box, keepAspect);
    if (!key) return std::nullopt;
    const Entry* e = find(*key);
    if (!e || !e->image) return std::nullopt;
    return Fitted{*e->image, e->own};
}

PictureLoader::Ticket QtPictureLoader::requestHash(const QString& path, Hashed done) {
    const Ticket ticket = ++m_lastTicket;
    m_hashes.hash(ticket, path, kMaxFileBytes, std::move(done));
    return ticket;
}

void QtPictureLoader::cancel(Ticket ticket) {
    m_hashes.cancel(ticket);
    auto it = m_waiting.find(ticket);
    if (it == m_waiting.end()) return;
    if (it->second.helperTicket) picturechild::cancel(it->second.helperTicket);
    m_waiting.erase(it);
}

void QtPictureLoader::answer(Ticket ticket, const Entry* e) {
    auto it = m_waiting.find(ticket);
    if (it == m_waiting.end()) return;
    Arrived done = std::move(it->second.done);
    m_waiting.erase(it);
    if (!done) return;
    if (e && e->image) done(Fitted{*e->image, e->own}, Failure::None);
    else done(std::nullopt, e ? e->failure : m_lastFailure);
}

void QtPictureLoader::answerLater(Ticket ticket, const Entry* e, Failure failure) {
    // Answered from the loop, never from within request; the picture is taken now, while the
    // entry still stands.
    std::optional<Fitted> picture;
    if (e && e->image) picture = Fitted{*e->image, e->own};
    if (e) failure = e->failure;
    auto it = m_waiting.find(ticket);
    if (it == m_waiting.end()) return;
    it->second.helperTicket = 0;
    QMetaObject::invokeMethod(
        &m_context,
        [this, ticket, failure, picture = std::move(picture)] {
            auto w = m_waiting.find(ticket);
            if (w == m_waiting.end()) return;
            Arrived done = std::move(w->second.done);
            m_waiting.erase(w);
            if (done) done(picture, picture ? Failure::None : failure);
        },
        Qt::QueuedConnection);
}

void QtPictureLoader::beginBatch(qint64 budgetBytes) {
    m_batch = std::make_shared<BatchBudget>(BatchBudget{std::max<qint64>(budgetBytes, 0), kBatchCpuMillis});
}

void QtPictureLoader::endBatch() { m_batch.reset(); }

void QtPictureLoader::clearCache() {
    m_cache.clear();
    m_cacheBytes = 0;
}
