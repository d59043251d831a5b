// A picture loader that hands out pictures the test registered, by path, and records each request.
#pragma once

#include "pictures.h"

#include <QStringList>
#include <map>

class FakePictureLoader : public PictureLoader {
public:
    std::optional<QImage> load(const QString& path) override;
    // path loads as image from now on; any other path fails to load.
    void add(const QString& path, const QImage& image) { m_images[path] = image; }
    // A plain picture of the given size and colour under path.
    void add(const QString& path, int w, int h, QRgb colour);

    QStringList requests;

private:
    std::map<QString, QImage> m_images;
};
