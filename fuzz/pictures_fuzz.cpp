// Any bytes as a picture file: the decoding (as the decoding helper runs it, all in one process)
// decides by content and either gives a picture of sane size or fails; it never crashes.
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
    const auto d = QtPictureLoader::decodeHere(bytes, QSize(), false);
    if (d && (d->image.isNull() || static_cast<qint64>(d->image.width()) * d->image.height() > QtPictureLoader::kMaxPixels))
        std::abort();
    return 0;
}
