// Loading pictures from files: BMP (RLE too), ICO, CUR by content, WMF through libwmf.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // An unreadable or oversized picture is a failed load, never a crash.
    virtual std::optional<QImage> load(const QString& path) = 0;
};
