// The registered-pictures loader.
#include "fakepictureloader.h"

std::optional<QImage> FakePictureLoader::load(const QString& path) {
    requests << path;
    const auto it = m_images.find(path);
    if (it == m_images.end()) return std::nullopt;
    return it->second;
}

void FakePictureLoader::add(const QString& path, int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    m_images[path] = img;
}
