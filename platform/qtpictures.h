// The picture loader on Qt's image readers and libwmf, the format read from the content.
#pragma once

#include "pictures.h"

#include <QByteArray>

class QtPictureLoader : public PictureLoader {
public:
    std::optional<QImage> load(const QString& path) override;

    // The same for bytes already in memory.
    static std::optional<QImage> loadBytes(const QByteArray& bytes);

    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
};
