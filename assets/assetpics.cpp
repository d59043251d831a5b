// Renders the compiled-in SVG pictures at the size a window asks for.
#include "assetpics.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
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

QImage renderAssetImage(const QString& name, QSize pixelSize)
{
    if (pixelSize.isEmpty() || !hasAsset(name))
        return {};
    QSvgRenderer renderer(assetPath(name));
    if (!renderer.isValid())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())  // too large to allocate
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pictures are stretched to the rectangle, as the board's cells and the button faces are.
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    painter.end();
    return image;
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
