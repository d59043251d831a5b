// Opening a player's picture as the puzzle does (fitted to a 1920 × 1080 work area), hostile
// files beside an ordinary photo: the time each open takes, the peak memory it adds to the
// program, and the peak of the decoding helper when one ran. Each case runs in a process of its
// own, so its peak is its own.
//
//   mavrin_hostile_bench            makes the files in a temporary folder and runs every case
//   mavrin_hostile_bench <file>     (the child) opens one file and prints
//                                   "<ms> <peak kB added> <helper peak kB> <result>"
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
    const auto fitted = loader.loadFitted(path, QSize(1920, 1080));
    const double ms = t.nsecsElapsed() / 1e6;
    rusage helpers{};
    ::getrusage(RUSAGE_CHILDREN, &helpers);
    std::printf("%.1f %ld %ld %s\n", ms, peakKb() - before, helpers.ru_maxrss,
                fitted ? qPrintable(QStringLiteral("%1x%2").arg(fitted->image.width()).arg(fitted->image.height()))
                       : "refused");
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
        {"SVG of 100,000 dashed circles", manyDashed},
        {"SVG of groups used 10x, 8 deep", fanOutSvg},
    };
    std::printf("%-46s %10s %14s %14s  %s\n", "picture", "time ms", "peak MB added", "helper peak MB", "result");
    for (const auto& [name, path] : cases) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {path});
        if (!p.waitForFinished(120000)) {
            p.kill();
            std::printf("%-46s %10s\n", name, "> 120 s");
            continue;
        }
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() < 4) {
            std::printf("%-46s   (failed: %s)\n", name, p.readAllStandardError().left(200).constData());
            continue;
        }
        const double helperMb = f[2].toDouble() / 1024.0;
        std::printf("%-46s %10s %14.1f %14s  %s\n", name, f[0].constData(), f[1].toDouble() / 1024.0,
                    helperMb > 0 ? qPrintable(QString::number(helperMb, 'f', 1)) : "-", f[3].constData());
    }
    return 0;
}
