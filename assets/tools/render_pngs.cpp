// Build step: renders compiled-in SVG pictures to PNG at the pixel sizes the windows ask for on
// common screens, so the top bar and the window icon need no SVG drawing at start-up.
//
//   render_pngs <svg folder> <png folder> <name>:<width>x<height> ...
//
// Each picture is drawn exactly as the program draws an SVG it has no PNG for (assetpics.cpp).
#include "assetpics.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_pngs <svg folder> <png folder> <name>:<w>x<h> ...\n");
        return 2;
    }
    const QString svgDir = QString::fromLocal8Bit(argv[1]);
    const QString pngDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(pngDir);
    const QRegularExpression pattern(QStringLiteral("^([a-z0-9_]+):(\\d+)x(\\d+)$"));
    for (int i = 3; i < argc; ++i) {
        const auto m = pattern.match(QString::fromLocal8Bit(argv[i]));
        if (!m.hasMatch()) {
            std::fprintf(stderr, "render_pngs: bad picture %s\n", argv[i]);
            return 2;
        }
        const QSize size(m.captured(2).toInt(), m.captured(3).toInt());
        const QImage image = renderSvgFile(svgDir + QLatin1Char('/') + m.captured(1) + QStringLiteral(".svg"), size);
        const QString out = pngDir + QLatin1Char('/') + prerenderedName(m.captured(1), size);
        if (image.isNull() || !image.save(out, "PNG")) {
            std::fprintf(stderr, "render_pngs: cannot render %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
