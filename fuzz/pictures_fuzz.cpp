// Any bytes as a picture file: the loader decides by content and either gives a picture of
// sane size or fails; it never crashes.
#include "qtpictures.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QImage> img = QtPictureLoader::loadBytes(bytes);
    if (img && (img->isNull() || static_cast<qint64>(img->width()) * img->height() > QtPictureLoader::kMaxPixels))
        std::abort();
    return 0;
}
