// Opening a player's picture as the puzzle does (fitted to a 1920 × 1080 work area, while the
// event loop runs), hostile files beside an ordinary photo and the default theme's background:
// the time until the answer, the longest the loop went without a turn meanwhile (what a window
// would be frozen for), the peak memory the picture adds to the program, the helper's peak for
// it, and the result. Each case runs in a process of its own, so its peak is its own.
// Then whole deals as the tile game asks for them (14 pieces at the cell size and a background,
// in one batch): an ordinary one, and deals naming 15 files a picture may just be.
//
//   mavrin_hostile_bench            makes the files in a temporary folder and runs every case
//   mavrin_hostile_bench <file>     (the child) opens one file and prints
//                                   "<ms> <longest gap ms> <peak kB added> <helper peak kB> <result>"
//   mavrin_hostile_bench --deal <15 files>
//                                   (the child) deals them and prints the same, the result being
//                                   how many pictures came
#include "qtpictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Warms the helper, so that a figure is the pictures' own cost.
void warmHelper() {
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    tiny.save(&buf, "PNG");
    (void)QtPictureLoader::loadBytes(png);
}

// The longest the event loop goes without a turn, as a timer of 5 ms sees it.
class GapWatch {
public:
    GapWatch() {
        m_clock.start();
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { turn(); });
        m_ticker.start();
    }
    qint64 longest() {
        turn();
        return m_longest;
    }
    double ms() const { return m_clock.nsecsElapsed() / 1e6; }

private:
    void turn() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0, m_longest = 0;
};

// One deal's pictures: 14 pieces at a cell's size, then the background at the board's, in one
// batch as the tile game asks for them.
int dealChild(const QStringList& paths) {
    QtPictureLoader loader;
    warmHelper();
    const long before = peakKb();
    GapWatch gaps;
    int shown = 0;
    {
        const PictureLoader::Batch batch(loader);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QSize box = i + 1 < paths.size() ? QSize(40, 40) : QSize(640, 480);
            loader.request(paths[i], box, false, [&shown](std::optional<PictureLoader::Fitted> f, PictureLoader::Failure) { shown += f ? 1 : 0; });
        }
    }
    while (loader.waiting() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = gaps.ms();
    std::printf("%.1f %lld %ld %d %d/%d\n", ms, static_cast<long long>(gaps.longest()), peakKb() - before,
                loader.counters().helperPeakKb, shown, int(paths.size()));
    return 0;
}

int child(const QString& path) {
    QtPictureLoader loader;
    warmHelper();
    const long before = peakKb();

    GapWatch gaps;
    std::optional<PictureLoader::Fitted> fitted;
    PictureLoader::Failure failure = PictureLoader::Failure::None;
    bool answered = false;
    double ms = 0;
    loader.request(path, QSize(1920, 1080), true, [&](std::optional<PictureLoader::Fitted> f, PictureLoader::Failure why) {
        fitted = std::move(f);
        failure = why;
        answered = true;
        ms = gaps.ms();
    });
    while (!answered) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 longestGap = gaps.longest();
    const char* why = "refused";
    switch (failure) {
    case PictureLoader::Failure::Cost: why = "too-costly"; break;
    case PictureLoader::Failure::Machine: why = "no-helper"; break;
    default: break;
    }
    std::printf("%.1f %lld %ld %d %s\n", ms, static_cast<long long>(longestGap), peakKb() - before,
                loader.counters().helperPeakKb,
                fitted ? qPrintable(QStringLiteral("%1x%2").arg(fitted->image.width()).arg(fitted->image.height())) : why);
    return 0;
}

QByteArray encoded(const QImage& img, const char* format, bool progressive = false) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    if (progressive) w.setProgressiveScanWrite(true);
    w.setQuality(85);
    w.write(img);
    return out;
}

QByteArray be32(quint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }

quint32 crc32(const QByteArray& data) {
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// An icon file of one entry holding png.
QByteArray iconHolding(const QByteArray& png) {
    return le16(0) + le16(1) + le16(1) + QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(1, 0) +
           le16(1) + le16(32) + le32(quint32(png.size())) + le32(22) + png;
}

// The PNG with its pixel data cut into chunks of `piece` bytes each.
QByteArray idatCut(const QByteArray& png, int piece) {
    QByteArray head = png.left(8), pixels, tail;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 len = (quint8(png[at]) << 24) | (quint8(png[at + 1]) << 16) | (quint8(png[at + 2]) << 8) | quint8(png[at + 3]);
        const QByteArray type = png.mid(at + 4, 4);
        const QByteArray chunk = png.mid(at, 12 + qsizetype(len));
        if (type == "IDAT") pixels += png.mid(at + 8, len);
        else if (pixels.isEmpty()) head += chunk;
        else tail += chunk;
        at += 12 + qsizetype(len);
    }
    for (qsizetype i = 0; i < pixels.size(); i += piece) {
        const QByteArray body = "IDAT" + pixels.mid(i, piece);
        head += be32(quint32(body.size() - 4)) + body + be32(crc32(body));
    }
    return head + tail;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--deal") {
        QStringList paths;
        for (int i = 2; i < argc; ++i) paths.append(QString::fromLocal8Bit(argv[i]));
        return dealChild(paths);
    }
    if (argc == 2) return child(QString::fromLocal8Bit(argv[1]));

    QTemporaryDir dir;
    auto put = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    std::printf("making the pictures...\n");
    // An ordinary photo: 1920 × 1080 of gradients and grain, as JPEG.
    QImage photo(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const int n = int(QRandomGenerator::global()->bounded(24));
            photo.setPixel(x, y, qRgb((x * 255 / 1920 + n) & 255, (y * 255 / 1080 + n) & 255, (x + y + n) & 255));
        }
    const QString photoPath = put("photo.jpg", encoded(photo, "JPEG"));
    // 64 megapixels in each format the loader takes whole.
    QImage huge(8192, 8192, QImage::Format_RGB32);
    for (int y = 0; y < huge.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(huge.scanLine(y));
        for (int x = 0; x < huge.width(); ++x) line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    QImage hugeMono = huge.convertToFormat(QImage::Format_Mono);
    const QString hugePng = put("huge.png", encoded(hugeMono, "PNG"));
    const QString hugeJpeg = put("huge.jpg", encoded(huge, "JPEG"));
    const QString hugeProgressive = put("huge-progressive.jpg", encoded(huge, "JPEG", true));
    huge = QImage();
    // A 16 × 16 PNG whose text chunk claims a gigabyte.
    QByteArray small = encoded(QImage(16, 16, QImage::Format_RGB32), "PNG");
    const QByteArray claim = be32(1u << 30) + "tEXtComment" + QByteArray(1, '\0') + "x" + QByteArray(4, '\0');
    const QString gigaText = put("gigatext.png", small.left(33) + claim + small.mid(33));
    // Dashed circles, 10,000 and 100,000 of them.
    auto circles = [](int count) {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">";
        for (int i = 0; i < count; ++i)
            svg += "<circle cx=\"" + QByteArray::number(200 + i % 1600) + "\" cy=\"" + QByteArray::number(200 + i / 7 % 1600) +
                   "\" r=\"" + QByteArray::number(50 + i % 150) + "\" fill=\"none\" stroke=\"#345\" stroke-dasharray=\"1 1\"/>";
        return svg + "</svg>";
    };
    const QString dashed = put("dashed.svg", circles(10000));
    const QString manyDashed = put("many-dashed.svg", circles(100000));
    // An SVG whose image is the 64-megapixel PNG beside it.
    const QString linked = put("linked.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                             "width=\"800\" height=\"600\"><image width=\"800\" height=\"600\" xlink:href=\"" +
                                                 QFile::encodeName(hugePng) + "\"/></svg>");
    // Groups used ten times over, eight deep: 10^8 circles from a few hundred bytes.
    QByteArray fanOut = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "width=\"800\" height=\"600\"><defs><g id=\"g0\"><circle r=\"5\" fill=\"red\"/></g>";
    for (int level = 1; level <= 8; ++level) {
        fanOut += "<g id=\"g" + QByteArray::number(level) + "\">";
        for (int k = 0; k < 10; ++k)
            fanOut += "<use xlink:href=\"#g" + QByteArray::number(level - 1) + "\" x=\"" + QByteArray::number(k) + "\"/>";
        fanOut += "</g>";
    }
    fanOut += "</defs><use xlink:href=\"#g8\"/></svg>";
    const QString fanOutSvg = put("fanout.svg", fanOut);
    // An icon whose entry is the PNG with the gigabyte text chunk, and one whose entry is a
    // 16384 × 4096 PNG.
    const QString iconBomb = put("bomb.ico", iconHolding(small.left(33) + claim + small.mid(33)));
    const QString iconWide = put("wide.ico", iconHolding(encoded(QImage(16384, 4096, QImage::Format_Mono), "PNG")));
    // A 16 × 16 JPEG carrying 1,000 comment markers of 64 KB.
    const QByteArray tinyJpeg = encoded(QImage(16, 16, QImage::Format_RGB32), "JPEG");
    QByteArray comments = tinyJpeg.left(2);
    for (int i = 0; i < 1000; ++i) comments += QByteArray("\xFF\xFE\xFF\xFF") + QByteArray(65533, 'c');
    const QString commentJpeg = put("comments.jpg", comments + tinyJpeg.mid(2));
    // A 2048 × 2048 RLE8 BMP of 15 million delta escapes that move nowhere.
    QByteArray rle;
    rle.reserve(15'000'000 * 4 + 2);
    for (int i = 0; i < 15'000'000; ++i) rle += QByteArray("\x00\x02\x00\x00", 4);
    rle += QByteArray("\x00\x01", 2);
    const QByteArray bmpInfo = le32(40) + le32(2048) + le32(2048) + le16(1) + le16(8) + le32(1) + le32(quint32(rle.size())) +
                               le32(2835) + le32(2835) + le32(256) + le32(0);
    const quint32 pixelsAt = 14 + 40 + 1024;
    const QString rleBmp = put("deltas.bmp", "BM" + le32(pixelsAt + quint32(rle.size())) + le32(0) + le32(pixelsAt) + bmpInfo +
                                                 QByteArray(1024, 0) + rle);
    rle = QByteArray();
    // A 30 MB placeable metafile of random lines.
    QByteArray records;
    auto* rng = QRandomGenerator::global();
    while (records.size() < 30 * 1024 * 1024)
        records += le32(5) + le16(records.size() % 20 ? 0x0213 : 0x0214) + le16(int(rng->bounded(2000))) +
                   le16(int(rng->bounded(2000)));
    records += le32(3) + le16(0);
    const quint32 words = quint32(18 + records.size()) / 2;
    QByteArray placeable = le32(0x9AC6CDD7) + le16(0) + le16(0) + le16(0) + le16(2000) + le16(2000) + le16(96) + le32(0);
    int checksum = 0;
    for (int i = 0; i < 20; i += 2) checksum ^= quint8(placeable[i]) | quint8(placeable[i + 1]) << 8;
    placeable += le16(checksum);
    const QString lines = put("lines.wmf", placeable + le16(1) + le16(9) + le16(0x0300) + le32(words) + le16(0) + le32(5) +
                                               le16(0) + records);
    records = QByteArray();
    // A 2048 × 2048 16-bit PNG with its pixel data cut into 10-byte chunks.
    QImage deep(2048, 2048, QImage::Format_RGBA64);
    for (int y = 0; y < deep.height(); ++y)
        for (int x = 0; x < deep.width(); ++x) deep.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 31), quint16(y * 29), quint16(x ^ y), 65535));
    const QString cutPng = put("cut.png", idatCut(encoded(deep, "PNG"), 10));
    deep = QImage();
    // The default theme's background, as the first deal reads it.
    const QString themeBackground = QCoreApplication::applicationDirPath() + QStringLiteral("/../theme/background.bmp");
    const QString fifo = dir.filePath(QStringLiteral("fifo.bmp"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);

    const std::pair<const char*, QString> cases[] = {
        {"ordinary 1920x1080 JPEG photo", photoPath},
        {"default theme background (first deal)", themeBackground},
        {"ICO holding the text-chunk PNG", iconBomb},
        {"ICO holding a 16384x4096 PNG", iconWide},
        {"16x16 JPEG, 1,000 64-KB comments", commentJpeg},
        {"2048x2048 RLE8 BMP, 15 M empty deltas", rleBmp},
        {"30 MB WMF of random lines", lines},
        {"2048x2048 16-bit PNG, IDAT in 10 B", cutPng},
        {"FIFO as the picture", fifo},
        {"277-byte-class PNG, text chunk claims 1 GB", gigaText},
        {"SVG of 10,000 dashed circles", dashed},
        {"SVG naming a 64-Mpx PNG", linked},
        {"64-Mpx PNG (1 bit)", hugePng},
        {"64-Mpx JPEG", hugeJpeg},
        {"64-Mpx progressive JPEG", hugeProgressive},
        {"SVG of 100,000 dashed circles", manyDashed},
        {"SVG of groups used 10x, 8 deep", fanOutSvg},
    };
    std::printf("%-42s %9s %9s %9s %9s  %s\n", "picture", "time ms", "gap ms", "prog MB", "helper MB", "result");
    auto run = [](const char* name, const QStringList& args) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), args);
        if (!p.waitForFinished(300000)) {
            p.kill();
            std::printf("%-46s %10s\n", name, "> 300 s");
            return;
        }
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() < 5) {
            std::printf("%-42s   (failed: %s)\n", name, p.readAllStandardError().left(200).constData());
            return;
        }
        std::printf("%-42s %9s %9s %9.1f %9.1f  %s\n", name, f[0].constData(), f[1].constData(), f[2].toDouble() / 1024.0,
                    f[3].toDouble() / 1024.0, f[4].constData());
    };
    for (const auto& [name, path] : cases) run(name, {path});

    // Whole deals: 15 pictures each, every file a different one, so that none comes from the cache.
    std::printf("making the deals...\n");
    QStringList ordinary;
    for (int i = 0; i < 14; ++i) {
        QImage piece(32, 32, QImage::Format_RGB32);
        piece.fill(qRgb(i * 17, 255 - i * 11, (i * 53) & 255));
        ordinary.append(put(qPrintable(QStringLiteral("piece%1.bmp").arg(i)), encoded(piece, "BMP")));
    }
    ordinary.append(themeBackground);
    // 4000 × 4000 BMPs of 32 bits: 64,000,054 bytes each, just within what a picture file may be.
    QStringList big;
    {
        QByteArray bmp = "BM" + le32(54 + 64'000'000u) + le32(0) + le32(54) + le32(40) + le32(4000) + le32(4000) + le16(1) +
                         le16(32) + le32(0) + le32(64'000'000u) + le32(2835) + le32(2835) + le32(0) + le32(0);
        bmp.append(QByteArray(64'000'000, '\x55'));
        for (int i = 0; i < 15; ++i) {
            bmp[60] = char(i);   // a pixel of its own, so every file is another
            big.append(put(qPrintable(QStringLiteral("big%1.bmp").arg(i)), bmp));
        }
    }
    // PNGs of 5 million empty chunks of a kind no decoder knows between the header and the pixels.
    QStringList chunky;
    {
        const QByteArray tiny = encoded(QImage(16, 16, QImage::Format_RGB32), "PNG");
        const QByteArray empty = be32(0) + "zzZz" + be32(crc32("zzZz"));
        QByteArray many;
        many.reserve(5'000'000 * 12);
        for (int i = 0; i < 5'000'000; ++i) many += empty;
        QByteArray png = tiny.left(33) + many + tiny.mid(33);
        many = QByteArray();
        for (int i = 0; i < 15; ++i) {
            png[40] = char(i);   // the first chunk's kind differs, so every file is another
            chunky.append(put(qPrintable(QStringLiteral("chunky%1.png").arg(i)), png));
        }
    }
    run("deal: 14 pieces of 32x32 + background", QStringList{QStringLiteral("--deal")} + ordinary);
    run("deal: 15 different 64 MB BMPs", QStringList{QStringLiteral("--deal")} + big);
    run("deal: 15 PNGs of 5 M empty chunks", QStringList{QStringLiteral("--deal")} + chunky);
    return 0;
}
