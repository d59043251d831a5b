// A photo is shown as a photo viewer shows it: upright as its camera's orientation says.
#include "qtpictures.h"
#include "tempprogdir.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// A JPEG of 40 × 20 pixels as stored, red on the left half and blue on the right, whose EXIF
// orientation says the camera was turned: 6, the stored top is the upright right-hand side.
QByteArray turnedPhoto() {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(img);
    QByteArray jpeg = buffer.data();
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, orientation (0x0112) = 6.
    const QByteArray exif = QByteArray("\xFF\xE1\x00\x22" "Exif\0\0" "MM\x00\x2A\x00\x00\x00\x08"
                                       "\x00\x01" "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                       "\x00\x00\x00\x00", 4 + 6 + 8 + 2 + 12 + 4);
    return jpeg.insert(2, exif);
}

TEST(Photo, TurnedByItsCameraItIsShownUpright) {
    const QByteArray photo = turnedPhoto();
    {   // What the file says, read as it is stored.
        QBuffer in;
        in.setData(photo);
        in.open(QIODevice::ReadOnly);
        QImageReader stored(&in, "jpeg");
        ASSERT_EQ(stored.size(), QSize(40, 20));
        ASSERT_EQ(stored.transformation(), QImageIOHandler::TransformationRotate90);
    }
    TempProgDir dir;
    const QString path = dir.write(QStringLiteral("phone.jpg"), photo);
    QtPictureLoader loader;
    // Its own size is the upright one, at full size and brought within a smaller box alike.
    for (const QSize box : {QSize(100, 100), QSize(10, 10)}) {
        const auto fitted = loader.loadFitted(path, box);
        ASSERT_TRUE(fitted.has_value());
        EXPECT_EQ(fitted->ownSize, QSize(20, 40));
        const QImage& img = fitted->image;
        ASSERT_EQ(img.width() * 2, img.height()) << box.width();
        // The stored left half, red, is the upright top.
        const QColor top = img.pixelColor(img.width() / 2, img.height() / 8);
        const QColor bottom = img.pixelColor(img.width() / 2, img.height() * 7 / 8);
        EXPECT_GT(top.red(), 200) << box.width();
        EXPECT_LT(top.blue(), 60) << box.width();
        EXPECT_GT(bottom.blue(), 200) << box.width();
        EXPECT_LT(bottom.red(), 60) << box.width();
    }
}

}  // namespace
