// mavrin-decode: decodes the pictures the program sends it, each within limits of its own and in
// a sandbox (see picturechild.h).
#include "picturechild.h"
#include "qtpictures.h"
#include "wmfrender.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <initializer_list>

namespace {

QByteArray written(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(img);
    return bytes;
}

// A placeable metafile: a red rectangle and a line of text in each of the three faces a metafile
// names most, so that libwmf's fonts are in before the sandbox closes.
QByteArray sampleMetafile() {
    QByteArray records;
    auto u16 = [&records](int v) {
        records.append(char(v & 0xFF));
        records.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [&u16](quint32 v) {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    };
    auto rec = [&](int function, std::initializer_list<int> params) {
        u32(3 + quint32(params.size()));
        u16(function);
        for (int p : params) u16(p);
    };
    rec(0x020B, {0, 0});
    rec(0x020C, {100, 100});
    rec(0x02FC, {0, 0x00FF, 0x0000, 0});
    rec(0x012D, {0});
    rec(0x041B, {50, 50, 0, 0});
    int object = 1;
    for (const char* face : {"Times New Roman", "Arial", "Courier New", "Symbol"}) {
        QByteArray name(face);
        name.resize(32, '\0');
        for (int weight : {400, 700}) {
            u32(3 + 9 + 16);
            u16(0x02FB);   // CreateFontIndirect
            for (int v : {-12, 0, 0, 0, weight}) u16(v);
            records.append(QByteArray(8, '\0'));
            records.append(name);
            rec(0x012D, {object});
            rec(0x0521, {2, 'A' | ('b' << 8), 10, 10});   // TextOut "Ab"
            rec(0x01F0, {object});   // DeleteObject
        }
        ++object;
    }
    rec(0x0000, {});
    QByteArray header;
    auto h16 = [&header](int v) {
        header.append(char(v & 0xFF));
        header.append(char((v >> 8) & 0xFF));
    };
    const int words = (18 + int(records.size())) / 2;
    for (int v : {1, 9, 0x0300, words & 0xFFFF, words >> 16, 6, 40, 0, 0}) h16(v);
    QByteArray placeable;
    auto p16 = [&placeable](int v) {
        placeable.append(char(v & 0xFF));
        placeable.append(char((v >> 8) & 0xFF));
    };
    for (int v : {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0}) p16(v);
    int checksum = 0;
    for (int i = 0; i < 20; i += 2) checksum ^= quint8(placeable[i]) | quint8(placeable[i + 1]) << 8;
    p16(checksum);
    return placeable + header + records;
}

// Every decoder and the fonts they draw text with, loaded while files can still be opened.
void warm() {
    QImage sample(8, 8, QImage::Format_ARGB32);
    sample.fill(qRgba(10, 200, 30, 128));
    QList<QByteArray> samples;
    for (const char* format : {"png", "jpeg", "bmp", "ico"}) samples.append(written(sample, format));
    // A 1 x 1 GIF.
    samples.append(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
    QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\"><rect width=\"64\" height=\"32\" fill=\"#0f0\"/>";
    for (const char* family : {"sans-serif", "serif", "monospace"})
        svg += QByteArray("<text x=\"1\" y=\"20\" font-family=\"") + family + "\">Ab\xe3\x81\x82\xe6\xbc\xa2</text>" +
               "<text x=\"1\" y=\"20\" font-weight=\"bold\" font-family=\"" + family + "\">Ab</text>";
    samples.append(svg + "</svg>");
    samples.append(sampleMetafile());
    for (const QByteArray& bytes : samples) {
        (void)QtPictureLoader::decodeHere(bytes, QSize(), false);
        (void)QtPictureLoader::decodeHere(bytes, QSize(4, 4), true);
    }
    // The metafile player each picture's process draws with, its fonts read.
    wmfrender::prepareDrawing();
    // Text in the program's own face too.
    QImage text(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&text);
    painter.drawText(2, 20, QStringLiteral("Ab\u3042"));
}

}  // namespace

int main(int argc, char** argv) {
    // Text in an SVG needs the fonts, and those a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt has to say here is of no use to the player; a picture that fails is the program's to report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    wmfrender::drawInThisProcess();
    return picturechild::serve(argc, argv, [](const QByteArray& bytes, QSize box, bool keepAspect)
                                               -> std::optional<picturechild::Result> {
        std::optional<QtPictureLoader::Decoded> d = QtPictureLoader::decodeHere(bytes, box, keepAspect);
        if (!d) return std::nullopt;
        return picturechild::Result{std::move(d->image), d->own, d->metafile};
    }, warm);
}
