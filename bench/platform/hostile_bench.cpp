// Opening a player's picture as the puzzle does (at its own size), hostile
// files beside an ordinary photo: the time each open takes and the peak memory it adds. Each
// case runs in a process of its own, so its peak is its own.
//
//   mavrin_hostile_bench            makes the files in a temporary folder and runs every case
//   mavrin_hostile_bench <file>     (the child) opens one file and prints "<ms> <peak kB added>"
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

#include <cstdio>
#include <sys/stat.h>

namespace {

long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int child(const QString& path) {
    // Warm the readers the loader uses, so the figure is the picture's own cost.
    QtPictureLoader warm;
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    tiny.save(&buf, "PNG");
    (void)QtPictureLoader::loadBytes(png);
    const long before = peakKb();
    QtPictureLoader loader;
    QElapsedTimer t;
    t.start();
    const auto img = loader.load(path);
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%.1f %ld %s\n", ms, peakKb() - before,
                img ? qPrintable(QStringLiteral("%1x%2").arg(img->width()).arg(img->height())) : "refused");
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    // 10,000 dashed circles.
    QByteArray circles = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">";
    for (int i = 0; i < 10000; ++i)
        circles += "<circle cx=\"" + QByteArray::number(200 + i % 1600) + "\" cy=\"" + QByteArray::number(200 + i / 7 % 1600) +
                   "\" r=\"" + QByteArray::number(50 + i % 150) + "\" fill=\"none\" stroke=\"#345\" stroke-dasharray=\"1 1\"/>";
    circles += "</svg>";
    const QString dashed = put("dashed.svg", circles);
    // An SVG whose image is the 64-megapixel PNG beside it.
    const QString linked = put("linked.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                             "width=\"800\" height=\"600\"><image width=\"800\" height=\"600\" xlink:href=\"" +
                                                 QFile::encodeName(hugePng) + "\"/></svg>");
    const QString fifo = dir.filePath(QStringLiteral("fifo.bmp"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);

    const std::pair<const char*, QString> cases[] = {
        {"ordinary 1920x1080 JPEG photo", photoPath},
        {"FIFO as the picture", fifo},
        {"277-byte-class PNG, text chunk claims 1 GB", gigaText},
        {"SVG of 10,000 dashed circles", dashed},
        {"SVG naming a 64-Mpx PNG", linked},
        {"64-Mpx PNG (1 bit)", hugePng},
        {"64-Mpx JPEG", hugeJpeg},
        {"64-Mpx progressive JPEG", hugeProgressive},
    };
    std::printf("%-46s %10s %14s  %s\n", "picture", "time ms", "peak MB added", "result");
    for (const auto& [name, path] : cases) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {path});
        if (!p.waitForFinished(120000)) {
            p.kill();
            std::printf("%-46s %10s\n", name, "> 120 s");
            continue;
        }
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() < 3) {
            std::printf("%-46s   (failed: %s)\n", name, p.readAllStandardError().left(200).constData());
            continue;
        }
        std::printf("%-46s %10s %14.1f  %s\n", name, f[0].constData(), f[1].toDouble() / 1024.0, f[2].constData());
    }
    return 0;
}
