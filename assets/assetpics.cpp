// The compiled-in pictures at the size a window asks for: a PNG drawn at build time when there is
// one of that size, else the SVG drawn now (through the image reader's SVG plugin, so the SVG
// library is loaded only when a picture needs it).
#include "assetpics.h"

#include <QFile>
#include <QImageReader>
#include <QtMath>

QString startSoundResource()
{
    return QStringLiteral(":/snd/start.wav");
}

QString assetPath(const QString& name)
{
    if (name.isEmpty())
        return {};
    return QStringLiteral(":/img/") + name + QStringLiteral(".svg");
}

bool hasAsset(const QString& name)
{
    return !name.isEmpty() && QFile::exists(assetPath(name));
}

QString prerenderedName(const QString& name, QSize pixelSize)
{
    return QStringLiteral("%1_%2x%3.png").arg(name).arg(pixelSize.width()).arg(pixelSize.height());
}

QImage renderSvgFile(const QString& path, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    QImageReader reader(path, "svg");
    // Pictures are stretched to the rectangle, as the board's cells and the button faces are.
    reader.setScaledSize(pixelSize);
    QImage image = reader.read();
    if (image.isNull() || image.size() != pixelSize)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage renderAssetImage(const QString& name, QSize pixelSize)
{
    if (pixelSize.isEmpty() || !hasAsset(name))
        return {};
    const QString png = QStringLiteral(":/png/") + prerenderedName(name, pixelSize);
    if (QFile::exists(png)) {
        QImage image(png, "PNG");
        if (image.size() == pixelSize)
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return renderSvgFile(assetPath(name), pixelSize);
}

QPixmap renderAsset(const QString& name, QSize logicalSize, qreal devicePixelRatio)
{
    if (!(devicePixelRatio > 0))
        devicePixelRatio = 1.0;
    const QSize pixels(qCeil(logicalSize.width() * devicePixelRatio),
                       qCeil(logicalSize.height() * devicePixelRatio));
    QImage image = renderAssetImage(name, pixels);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

QString digitAssetName(int d)
{
    if (d >= 0 && d <= 9)
        return QStringLiteral("digit_") + QString::number(d);
    if (d == 10)
        return QStringLiteral("digit_minus");
    return {};
}

QString pieceAssetName(int type, bool spent)
{
    if (type < 1 || type > 7)
        return {};
    return QStringLiteral("piece_%1_%2").arg(type).arg(spent ? QStringLiteral("spent")
                                                             : QStringLiteral("fresh"));
}
