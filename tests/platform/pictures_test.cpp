// Pictures read by content: BMP (plain and RLE), ICO, CUR, PNG and placeable WMF, and bad files;
// decoding no larger than the size drawn, the cache of decoded pictures and the batch budget.
#include "picturechild.h"
#include "qtpictures.h"
#include "pictureguard.h"

#include "fakepictureloader.h"
#include "files.h"
#include "tempprogdir.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTest>
#include <sys/stat.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Little-endian writer for the file headers below.
class Bytes {
public:
    Bytes& u8(int v) { m_b.append(static_cast<char>(v & 0xFF)); return *this; }
    Bytes& u16(int v) { return u8(v).u8(v >> 8); }
    Bytes& u32(qint64 v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>((v >> 16) & 0xFFFF)); }
    Bytes& raw(const QByteArray& b) { m_b.append(b); return *this; }
    Bytes& raw(std::initializer_list<int> b) { for (int v : b) u8(v); return *this; }
    QByteArray bytes() const { return m_b; }
    int size() const { return static_cast<int>(m_b.size()); }

private:
    QByteArray m_b;
};

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

// BITMAPINFOHEADER (40 bytes) with the palette after it.
QByteArray infoHeader(int w, int h, int bits, int compression, int imageSize, const std::vector<QRgb>& palette) {
    Bytes b;
    b.u32(40).u32(w).u32(h).u16(1).u16(bits).u32(compression).u32(imageSize).u32(2835).u32(2835);
    b.u32(static_cast<qint64>(palette.size())).u32(0);
    for (QRgb c : palette) b.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    return b.bytes();
}

QByteArray bmpFile(int w, int h, int bits, int compression, const std::vector<QRgb>& palette, const QByteArray& pixels) {
    const QByteArray info = infoHeader(w, h, bits, compression, static_cast<int>(pixels.size()), palette);
    Bytes b;
    b.raw(QByteArray("BM")).u32(14 + info.size() + pixels.size()).u32(0).u32(14 + info.size());
    return b.raw(info).raw(pixels).bytes();
}

const std::vector<QRgb> kPalette{kRed, kGreen, kBlue};

// 2 x 2, 24 bits, rows bottom-up padded to 4 bytes: top row red, green; bottom row blue, white.
QByteArray bmp24() {
    Bytes px;
    px.raw({0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0});   // bottom: blue, white
    px.raw({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0});   // top: red, green
    return bmpFile(2, 2, 24, 0, {}, px.bytes());
}

// 4 x 2, RLE8: bottom row a run of four 1s; top row absolute 2,0,2 then a run of one 1.
QByteArray bmpRle8() {
    Bytes px;
    px.raw({4, 1, 0, 0, 0, 3, 2, 0, 2, 0, 1, 1, 0, 1});
    return bmpFile(4, 2, 8, 1, kPalette, px.bytes());
}

// 4 x 2, RLE4: bottom row a run of 1,2,1,2; top row absolute nibbles 0,1,2,0.
QByteArray bmpRle4() {
    Bytes px;
    px.raw({4, 0x12, 0, 0, 0, 4, 0x01, 0x20, 0, 0, 0, 1});
    return bmpFile(4, 2, 4, 2, kPalette, px.bytes());
}

// A 2 x 2 icon (type 1) or cursor (type 2): 24-bit colours red, green / blue, white
// (top row first) and an AND mask that makes the white pixel clear.
QByteArray iconFile(int type) {
    Bytes image;
    image.raw(infoHeader(2, 4, 24, 0, 0, {}));
    image.raw({0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0});   // bottom: blue, white
    image.raw({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0});   // top: red, green
    image.raw({0x40, 0, 0, 0});                               // mask bottom row: second pixel clear
    image.raw({0x00, 0, 0, 0});                               // mask top row
    Bytes b;
    b.u16(0).u16(type).u16(1);
    b.u8(2).u8(2).u8(0).u8(0);
    if (type == 1)
        b.u16(1).u16(24);
    else
        b.u16(1).u16(1);   // hot spot
    b.u32(image.size()).u32(6 + 16);
    return b.raw(image.bytes()).bytes();
}

// The logical window of a metafile and the red rectangle drawn from its top left corner.
struct WmfShape {
    int windowW = 100;
    int windowH = 50;
    int rectRight = 50;
    int rectBottom = 50;
    // The placeable header's rectangle and its units per inch.
    int headerRight = 100;
    int headerBottom = 50;
    int unitsPerInch = 100;
};

// A placeable metafile of 1 x 0.5 inch (96 x 48 pixels) with a red rectangle (by default its
// left half), then the records that extra() adds.
QByteArray wmfWith(const std::function<void(Bytes&)>& extra, const WmfShape& shape = {}) {
    Bytes records;
    auto rec = [&records](int function, std::initializer_list<int> params) {
        records.u32(3 + static_cast<qint64>(params.size())).u16(function);
        for (int p : params) records.u16(p);
    };
    rec(0x020B, {0, 0});                 // SetWindowOrg
    rec(0x020C, {shape.windowH, shape.windowW});   // SetWindowExt (height, width)
    rec(0x02FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect: solid, COLORREF 0x000000FF (red)
    rec(0x012D, {0});                    // SelectObject brush
    rec(0x02FA, {5, 0, 0, 0, 0});        // CreatePenIndirect: null pen
    rec(0x012D, {1});                    // SelectObject pen
    rec(0x041B, {shape.rectBottom, shape.rectRight, 0, 0});   // Rectangle: bottom, right, top, left
    extra(records);
    rec(0x0000, {});                     // end of file

    Bytes header;
    const int words = (18 + records.size()) / 2;
    header.u16(1).u16(9).u16(0x0300).u32(words).u16(3).u32(40).u16(0);

    Bytes placeable;
    placeable.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(shape.headerRight).u16(shape.headerBottom);
    placeable.u16(shape.unitsPerInch).u32(0);
    const QByteArray p = placeable.bytes();
    int checksum = 0;
    for (int i = 0; i < 20; i += 2) checksum ^= qFromLittleEndian<quint16>(p.constData() + i);
    placeable.u16(checksum);
    return placeable.raw(header.bytes()).raw(records.bytes()).bytes();
}

QByteArray wmfFile() {
    return wmfWith([](Bytes&) {});
}

// The window is twice the header's size in logical units: it still spans the whole picture,
// so a rectangle over half the window covers the left half.
QByteArray wmfWideWindow() {
    return wmfWith([](Bytes&) {}, WmfShape{200, 100, 100, 100});
}

// A font, then a TextOut whose character count runs far past its record: libwmf reads
// beyond its buffer on such a record and dies.
QByteArray wmfWithRunawayText() {
    return wmfWith([](Bytes& r) {
        Bytes f;
        f.u16(-30).u16(0).u16(0).u16(0).u16(700).raw({0, 0, 0, 0, 0, 0, 0, 0}).raw(QByteArray("Times New Roman", 16));
        r.u32(3 + f.size() / 2).u16(0x02FB).raw(f.bytes());   // CreateFontIndirect
        r.u32(4).u16(0x012D).u16(2);                           // SelectObject font
        r.u32(3 + 5).u16(0x0521).u16(30000).raw(QByteArray("MMMM")).u16(5).u16(5);   // TextOut
    });
}

// A metafile whose header says 8000 x 8000 pixels (at 96 units per inch) in about a hundred
// bytes; its window is stretched over the picture, the left half red.
QByteArray wmfOf8000() {
    WmfShape shape;
    shape.headerRight = 8000;
    shape.headerBottom = 8000;
    shape.unitsPerInch = 96;
    return wmfWith([](Bytes&) {}, shape);
}

// One row of RLE8 runs: count pixels of palette index, in runs of at most 255.
void rle8Run(Bytes& px, int count, int index) {
    for (; count > 0; count -= 255) px.u8(std::min(count, 255)).u8(index);
}

// A side x side RLE8 picture, the left half red and the right half blue, in a small file.
QByteArray bmpRle8Halves(int side) {
    Bytes px;
    for (int y = 0; y < side; ++y) {
        rle8Run(px, side / 2, 0);
        rle8Run(px, side - side / 2, 2);
        px.u8(0).u8(0);   // end of line
    }
    px.u8(0).u8(1);   // end of bitmap
    return bmpFile(side, side, 8, 1, kPalette, px.bytes());
}

// A w x h 24-bit picture in one colour.
QByteArray bmpPlain(int w, int h, QRgb c) {
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray row(stride, '\0');
    for (int x = 0; x < w; ++x) {
        row[x * 3] = char(qBlue(c));
        row[x * 3 + 1] = char(qGreen(c));
        row[x * 3 + 2] = char(qRed(c));
    }
    return bmpFile(w, h, 24, 0, {}, row.repeated(h));
}

// A side x side PNG of 24 bits a pixel: red left, blue right, a green line along the top.
QByteArray pngRgbHalves(int side) {
    QImage img(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.setPixel(x, y, y < side / 64 ? kGreen : x < side / 2 ? kRed : kBlue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// A side x side PNG of one bit a pixel, the left half red and the right half blue: 8192 a side
// is a file of a few kilobytes that makes 64 megapixels.
QByteArray pngHalves(int side) {
    QImage img(side, side, QImage::Format_Mono);
    img.setColorTable({kRed, kBlue});
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.setPixel(x, y, x < side / 2 ? 0 : 1);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// The same huge pictures serve several cases; they are made once.
const QByteArray& hugePng() {
    static const QByteArray png = pngHalves(8192);
    return png;
}

const QByteArray& hugeRle8() {
    static const QByteArray bmp = bmpRle8Halves(8192);
    return bmp;
}

class PictureTest : public ::testing::Test {
protected:
    TempProgDir dir;
    QtPictureLoader loader;
    std::optional<QImage> loadBytes(const QByteArray& bytes, const QString& name = QStringLiteral("pic.dat")) {
        return loader.load(dir.write(name, bytes));
    }
    std::optional<QImage> loadAt(const QByteArray& bytes, QSize maxSize, const QString& name = QStringLiteral("pic.dat")) {
        return loader.load(dir.write(name, bytes), maxSize);
    }
    // Sets a file's modification time, so a test can tell changes apart without waiting.
    static void setModified(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    static QDateTime modified(const QString& path) { return QFileInfo(path).lastModified(); }
};

struct PixelCheck {
    int x, y;
    QRgb rgba;
};

struct PictureCase {
    const char* what;
    QByteArray (*make)();
    QString fileName;   // the ending says nothing about the content
    QSize size;
    std::vector<PixelCheck> pixels;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.what; }

class PictureTable : public PictureTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureTable, LoadsByContent) {
    const auto& c = GetParam();
    const auto img = loadBytes(c.make(), c.fileName);
    ASSERT_TRUE(img.has_value());
    ASSERT_EQ(img->size(), c.size);
    for (const PixelCheck& p : c.pixels)
        EXPECT_EQ(img->pixel(p.x, p.y), p.rgba) << "at " << p.x << "," << p.y << " got " << std::hex << img->pixel(p.x, p.y);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureTable,
    ::testing::Values(
        PictureCase{"plain BMP", bmp24, QStringLiteral("a.bmp"), QSize(2, 2),
                    {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kWhite}}},
        PictureCase{"RLE8 in a .rle file", bmpRle8, QStringLiteral("a.rle"), QSize(4, 2),
                    {{0, 0, kBlue}, {1, 0, kRed}, {2, 0, kBlue}, {3, 0, kGreen}, {0, 1, kGreen}, {3, 1, kGreen}}},
        PictureCase{"RLE4 with a wrong ending", bmpRle4, QStringLiteral("a.wmf"), QSize(4, 2),
                    {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}, {3, 0, kRed}, {0, 1, kGreen}, {1, 1, kBlue}}},
        PictureCase{"icon with mask", [] { return iconFile(1); }, QStringLiteral("a.ico"), QSize(2, 2),
                    {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, 0x00000000}}},
        PictureCase{"cursor", [] { return iconFile(2); }, QStringLiteral("a.cur"), QSize(2, 2),
                    {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, 0x00000000}}},
        PictureCase{"placeable metafile on white", wmfFile, QStringLiteral("a.bmp"), QSize(96, 48),
                    {{5, 5, kRed}, {40, 40, kRed}, {60, 5, kWhite}, {90, 40, kWhite}}},
        PictureCase{"metafile window stretched over the picture", wmfWideWindow, QStringLiteral("b.wmf"), QSize(96, 48),
                    {{5, 5, kRed}, {40, 40, kRed}, {60, 5, kWhite}, {90, 40, kWhite}}}));

// Qt writes no GIF: a 6 x 4 one, red left half and green right half, its LZW codes each after a
// clear code so the code width stays at three bits.
QByteArray gifFile() {
    Bytes b;
    b.raw(QByteArray("GIF89a")).u16(6).u16(4).u8(0x80).u8(0).u8(0);
    b.raw({0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00});  // two colours
    b.u8(0x2C).u16(0).u16(0).u16(6).u16(4).u8(0).u8(2);
    QByteArray data;
    unsigned acc = 0;
    int bits = 0;
    auto put = [&](unsigned code) {
        acc |= code << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            put(4);  // clear
            put(x < 3 ? 0 : 1);
        }
    put(5);  // end
    if (bits > 0) data.append(static_cast<char>(acc & 0xFF));
    b.u8(static_cast<int>(data.size())).raw(data).u8(0).u8(0x3B);
    return b.bytes();
}

// Photos and drawings open by what they hold, whatever their name says.
struct EncodedCase {
    const char* what;
    const char* format;  // what QImage writes; "GIF" and null (SVG) are made by hand
    QString fileName;
};

void PrintTo(const EncodedCase& c, std::ostream* os) { *os << c.what; }

class EncodedPictures : public PictureTest, public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedPictures, LoadByContentWhateverTheirName) {
    const auto& c = GetParam();
    QByteArray bytes;
    if (c.format && QByteArray(c.format) == "GIF") {
        bytes = gifFile();
    } else if (c.format) {
        QImage src(6, 4, QImage::Format_RGB32);
        src.fill(kGreen);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 4; ++y) src.setPixel(x, y, kRed);
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buf, c.format, 100));
    } else {
        bytes = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"4\">"
                "<rect x=\"0\" y=\"0\" width=\"3\" height=\"4\" fill=\"#ff0000\"/>"
                "<rect x=\"3\" y=\"0\" width=\"3\" height=\"4\" fill=\"#00ff00\"/></svg>";
    }
    const auto img = loadBytes(bytes, c.fileName);
    ASSERT_TRUE(img.has_value());
    ASSERT_EQ(img->size(), QSize(6, 4));
    // JPEG is lossy: near enough.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    EXPECT_TRUE(near(img->pixel(0, 1), kRed)) << std::hex << img->pixel(0, 1);
    EXPECT_TRUE(near(img->pixel(5, 2), kGreen)) << std::hex << img->pixel(5, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, EncodedPictures,
    ::testing::Values(EncodedCase{"PNG named .bmp", "PNG", QStringLiteral("x.bmp")},
                      EncodedCase{"JPEG named .png", "JPEG", QStringLiteral("photo.png")},
                      EncodedCase{"JPEG with no ending", "JPEG", QStringLiteral("photo")},
                      EncodedCase{"GIF named .jpg", "GIF", QStringLiteral("anim.jpg")},
                      EncodedCase{"SVG named .wmf", nullptr, QStringLiteral("drawing.wmf")}));

TEST_F(PictureTest, SvgIsDrawnAtTheSizeWantedNotItsOwn) {
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4000 2000\" width=\"4000\" height=\"2000\">"
                           "<rect width=\"2000\" height=\"2000\" fill=\"#0000ff\"/></svg>";
    const auto img = loadAt(svg, QSize(40, 20), QStringLiteral("big.svg"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->size(), QSize(40, 20));
    EXPECT_EQ(img->pixel(5, 10), kBlue);
}

// No decoder of a player's picture runs in the program: without a helper to run, a picture of
// every format fails to load, and loads once the helper is there.
TEST_F(PictureTest, NoPlayersPictureIsDecodedInTheProgram) {
    const QList<QPair<QByteArray, QString>> files = {
        {bmp24(), QStringLiteral("a.bmp")},
        {wmfFile(), QStringLiteral("a.wmf")},
        {gifFile(), QStringLiteral("a.gif")},
        {iconFile(1), QStringLiteral("a.ico")},
        {pngRgbHalves(16), QStringLiteral("a.png")},
        {QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"), QStringLiteral("a.svg")}};
    picturechild::useHelperForTests(dir.file(QStringLiteral("no-such-helper")));
    for (const auto& [bytes, name] : files) EXPECT_FALSE(loadBytes(bytes, name).has_value()) << qPrintable(name);
    picturechild::useHelperForTests({});
    for (const auto& [bytes, name] : files) EXPECT_TRUE(loadBytes(bytes, name).has_value()) << qPrintable(name);
}

struct BadCase {
    const char* what;
    QByteArray bytes;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadPictures : public PictureTest, public ::testing::WithParamInterface<BadCase> {};

// Whatever size is asked for: a small one must not let an absurd header through.
TEST_P(BadPictures, FailWithoutCrashing) {
    EXPECT_FALSE(loadBytes(GetParam().bytes).has_value());
    EXPECT_FALSE(loadAt(GetParam().bytes, QSize(64, 64), QStringLiteral("cell.dat")).has_value());
}

QByteArray hugeBmpHeader() {
    // 30000 x 30000 claims 900 million pixels in a file of a few bytes.
    return bmpFile(30000, 30000, 24, 0, {}, QByteArray(16, '\0'));
}

// A one-pixel PNG whose header is rewritten, checksum and all, to claim w x h.
QByteArray pngClaiming(int w, int h) {
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(kRed);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    one.save(&buf, "PNG");
    qToBigEndian<quint32>(quint32(w), png.data() + 16);
    qToBigEndian<quint32>(quint32(h), png.data() + 20);
    // The chunk's checksum covers its type and data: IHDR from byte 12, 17 bytes.
    quint32 crc = 0xFFFFFFFF;
    for (int i = 12; i < 12 + 17; ++i) {
        crc ^= quint8(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    qToBigEndian<quint32>(~crc, png.data() + 29);
    return png;
}

QByteArray wmfClaimingAHugeSize() {
    QByteArray w = wmfFile();
    w[10] = char(0xFF);   // right = 32767 ...
    w[11] = char(0x7F);
    w[14] = 1;            // ... units per inch = 1: a picture of 3 million pixels a side
    w[15] = 0;
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictures,
    ::testing::Values(BadCase{"empty file", QByteArray()}, BadCase{"text", QByteArray("hello, world")},
                      BadCase{"BMP signature only", QByteArray("BM")},
                      BadCase{"truncated BMP header", bmp24().left(30)},
                      BadCase{"BMP without its pixels", bmp24().left(54)},
                      BadCase{"header claiming a huge BMP", hugeBmpHeader()},
                      BadCase{"BMP wider than the longest side we take", bmpPlain(20000, 1, kRed)},
                      BadCase{"PNG claiming 20000 x 20000", pngClaiming(20000, 20000)},
                      BadCase{"truncated icon", iconFile(1).left(30)},
                      BadCase{"icon directory only", iconFile(1).left(6)},
                      BadCase{"truncated cursor", iconFile(2).left(25)},
                      BadCase{"metafile key only", wmfFile().left(4)},
                      BadCase{"metafile header only", wmfFile().left(22)},
                      BadCase{"metafile claiming a huge size", wmfClaimingAHugeSize()},
                      BadCase{"metafile key then garbage", wmfFile().left(22) + QByteArray(64, '\xAB')},
                      BadCase{"metafile record running past the end", wmfFile().left(wmfFile().size() - 8)},
                      BadCase{"metafile text that crashes its reader", wmfWithRunawayText()}));

TEST_F(PictureTest, MissingFileFolderAndEmptyNameFail) {
    EXPECT_FALSE(loader.load(dir.file(QStringLiteral("missing.bmp"))).has_value());
    EXPECT_FALSE(loader.load(dir.path()).has_value());
    EXPECT_FALSE(loader.load(QString()).has_value());
}

TEST_F(PictureTest, FileOverTheSizeLimitIsRefused) {
    const QString path = dir.write(QStringLiteral("big.bmp"), bmp24());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(QtPictureLoader::kMaxFileBytes + 1));
    }
    EXPECT_FALSE(loader.load(path).has_value());
}

// Decoding at the size drawn: a picture is never larger than the size asked for, each side cut
// on its own, and a smaller one keeps its own size (the window stretches it anyway).
struct SizedCase {
    const char* what;
    std::function<QByteArray()> make;
    QSize maxSize;
    QSize size;
    std::vector<PixelCheck> pixels;
};

void PrintTo(const SizedCase& c, std::ostream* os) { *os << c.what; }

class SizedPictures : public PictureTest, public ::testing::WithParamInterface<SizedCase> {};

TEST_P(SizedPictures, DecodeNoLargerThanAsked) {
    const auto& c = GetParam();
    const auto img = loadAt(c.make(), c.maxSize);
    ASSERT_TRUE(img.has_value());
    ASSERT_EQ(img->size(), c.size);
    for (const PixelCheck& p : c.pixels)
        EXPECT_EQ(img->pixel(p.x, p.y), p.rgba) << "at " << p.x << "," << p.y << " got " << std::hex << img->pixel(p.x, p.y);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizedPictures,
    ::testing::Values(
        SizedCase{"PNG of 8192 x 8192 into a cell", hugePng, QSize(64, 64), QSize(64, 64),
                  {{0, 0, kRed}, {31, 63, kRed}, {32, 0, kBlue}, {63, 63, kBlue}}},
        SizedCase{"24-bit PNG decoded straight at the cell", [] { return pngRgbHalves(2048); }, QSize(64, 64),
                  QSize(64, 64), {{0, 0, kGreen}, {63, 0, kGreen}, {0, 8, kRed}, {31, 63, kRed}, {32, 8, kBlue}, {63, 63, kBlue}}},
        SizedCase{"RLE8 BMP of 8192 x 8192 into a cell", hugeRle8, QSize(64, 64), QSize(64, 64),
                  {{0, 0, kRed}, {31, 63, kRed}, {32, 0, kBlue}, {63, 63, kBlue}}},
        SizedCase{"RLE8 BMP of 8192 x 8192 onto a board", hugeRle8, QSize(1000, 700), QSize(1000, 700),
                  {{0, 0, kRed}, {499, 699, kRed}, {500, 0, kBlue}, {999, 699, kBlue}}},
        SizedCase{"metafile of 8000 x 8000 drawn at the cell", wmfOf8000, QSize(64, 64), QSize(64, 64),
                  {{2, 2, kRed}, {29, 61, kRed}, {35, 2, kWhite}, {61, 61, kWhite}}},
        SizedCase{"metafile drawn stretched at a size of other proportions", wmfFile, QSize(20, 40), QSize(20, 40),
                  {{1, 1, kRed}, {8, 38, kRed}, {12, 1, kWhite}, {18, 38, kWhite}}},
        SizedCase{"picture within the size keeps its own", bmp24, QSize(64, 64), QSize(2, 2),
                  {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kWhite}}},
        SizedCase{"only the longer side is cut", [] { return bmpPlain(200, 20, kGreen); }, QSize(64, 64), QSize(64, 20),
                  {{0, 0, kGreen}, {63, 19, kGreen}}},
        SizedCase{"both sides cut, each on its own", [] { return bmpPlain(300, 100, kBlue); }, QSize(50, 50),
                  QSize(50, 50), {{0, 0, kBlue}, {49, 49, kBlue}}},
        // 4 x 2 palette picture: top blue, red, blue, green; bottom four greens. Each half is
        // the mean of its four pixels.
        SizedCase{"a palette picture is averaged block by block", bmpRle8, QSize(2, 1), QSize(2, 1),
                  {{0, 0, qRgb(64, 128, 64)}, {1, 0, qRgb(0, 191, 64)}}},
        SizedCase{"an empty size asks for the own size", wmfFile, QSize(), QSize(96, 48), {{5, 5, kRed}}}));

struct FittedCase {
    const char* what;
    std::function<QByteArray()> make;
    QSize box;
    QSize size;   // as decoded
    QSize own;
    std::vector<PixelCheck> pixels;
};

void PrintTo(const FittedCase& c, std::ostream* os) { *os << c.what; }

class FittedPictures : public PictureTest, public ::testing::WithParamInterface<FittedCase> {};

TEST_P(FittedPictures, KeepTheirShapeAndTellTheirOwnSize) {
    const auto& c = GetParam();
    const auto fitted = loader.loadFitted(dir.write(QStringLiteral("pic.dat"), c.make()), c.box);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_EQ(fitted->ownSize, c.own);
    ASSERT_EQ(fitted->image.size(), c.size);
    for (const PixelCheck& p : c.pixels)
        EXPECT_EQ(fitted->image.pixel(p.x, p.y), p.rgba) << "at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FittedPictures,
    ::testing::Values(
        // 64 megapixels: decoded by the helper, straight at the screen's size.
        FittedCase{"PNG of 8192 x 8192 onto a screen", hugePng, QSize(1280, 1024), QSize(1024, 1024), QSize(8192, 8192),
                   {{0, 0, kRed}, {511, 1023, kRed}, {512, 0, kBlue}, {1023, 1023, kBlue}}},
        FittedCase{"square RLE8 BMP onto a wide screen", [] { return bmpRle8Halves(2048); }, QSize(800, 600),
                   QSize(600, 600), QSize(2048, 2048), {{0, 0, kRed}, {299, 599, kRed}, {300, 0, kBlue}}},
        FittedCase{"24-bit PNG narrower than the screen", [] { return pngRgbHalves(512); }, QSize(800, 600),
                   QSize(512, 512), QSize(512, 512), {{0, 0, kGreen}, {0, 100, kRed}, {300, 100, kBlue}}},
        FittedCase{"SVG drawn at the fitted size", [] {
                       return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" height=\"1000\">"
                                         "<rect width=\"2000\" height=\"1000\" fill=\"#ff0000\"/>"
                                         "<rect x=\"2000\" width=\"2000\" height=\"1000\" fill=\"#0000ff\"/></svg>");
                   }, QSize(800, 600), QSize(800, 200), QSize(4000, 1000), {{10, 100, kRed}, {790, 100, kBlue}}}));

// Drawing this SVG takes far longer than the helper is given (about a minute: each layer blends
// a gradient over the whole picture): it is stopped, and the picture fails to load as an
// unreadable one does. The same document with few layers loads.
TEST_F(PictureTest, AnSvgTooCostlyToDrawIsRefused) {
    auto layers = [](int count) {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">"
                         "<linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
                         "stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>";
        for (int i = 0; i < count; ++i)
            svg += "<rect x=\"" + QByteArray::number(i % 7) +
                   "\" width=\"2000\" height=\"2000\" fill=\"url(#g)\" fill-opacity=\"0.5\"/>";
        return svg + "</svg>";
    };
    EXPECT_TRUE(loadAt(layers(10), QSize(1000, 1000), QStringLiteral("few.svg")).has_value());
    EXPECT_FALSE(loadAt(layers(100000), QSize(1000, 1000), QStringLiteral("many.svg")).has_value());
}

TEST(PictureBytes, LoadBytesHonoursTheSizeToo) {
    const auto img = QtPictureLoader::loadBytes(bmpPlain(300, 100, kBlue), QSize(30, 10));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->size(), QSize(30, 10));
    EXPECT_EQ(img->pixel(15, 5), kBlue);
    ASSERT_TRUE(QtPictureLoader::loadBytes(bmpPlain(300, 100, kBlue)).has_value());
    EXPECT_EQ(QtPictureLoader::loadBytes(bmpPlain(300, 100, kBlue))->size(), QSize(300, 100));
}

// The cache: an unchanged file at the same size is decoded once; a change of size, time or
// the size asked for reads it again.
using PictureCache = PictureTest;

TEST_F(PictureCache, UnchangedFileComesFromTheCache) {
    const QString path = dir.write(QStringLiteral("queen.bmp"), bmpPlain(100, 100, kRed));
    const auto first = loader.load(path, QSize(32, 32));
    const auto second = loader.load(path, QSize(32, 32));
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(loader.counters().decodes, 1);
    EXPECT_EQ(loader.counters().cacheHits, 1);
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(second->size(), QSize(32, 32));
}

TEST_F(PictureCache, AnotherSizeDecodesAgain) {
    const QString path = dir.write(QStringLiteral("queen.bmp"), bmpPlain(100, 100, kRed));
    EXPECT_EQ(loader.load(path, QSize(32, 32))->size(), QSize(32, 32));
    EXPECT_EQ(loader.load(path, QSize(48, 48))->size(), QSize(48, 48));
    EXPECT_EQ(loader.load(path)->size(), QSize(100, 100));
    EXPECT_EQ(loader.counters().decodes, 3);
    // Each size is kept on its own.
    EXPECT_EQ(loader.load(path, QSize(32, 32))->size(), QSize(32, 32));
    EXPECT_EQ(loader.counters().decodes, 3);
}

TEST_F(PictureCache, FileOfTheSameLengthWithANewTimeIsReadAgain) {
    const QString path = dir.write(QStringLiteral("queen.bmp"), bmpPlain(4, 4, kRed));
    const QDateTime before = modified(path);
    EXPECT_EQ(loader.load(path, QSize(32, 32))->pixel(0, 0), kRed);
    dir.write(QStringLiteral("queen.bmp"), bmpPlain(4, 4, kBlue));
    setModified(path, before.addSecs(10));
    EXPECT_EQ(loader.load(path, QSize(32, 32))->pixel(0, 0), kBlue);
    EXPECT_EQ(loader.counters().decodes, 2);
}

TEST_F(PictureCache, FileOfAnotherLengthWithTheSameTimeIsReadAgain) {
    const QString path = dir.write(QStringLiteral("queen.bmp"), bmpPlain(4, 4, kRed));
    const QDateTime before = modified(path);
    EXPECT_EQ(loader.load(path, QSize(32, 32))->size(), QSize(4, 4));
    dir.write(QStringLiteral("queen.bmp"), bmpPlain(6, 4, kGreen));
    setModified(path, before);
    ASSERT_EQ(modified(path), before);
    const auto img = loader.load(path, QSize(32, 32));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->size(), QSize(6, 4));
    EXPECT_EQ(img->pixel(5, 3), kGreen);
    EXPECT_EQ(loader.counters().decodes, 2);
}

TEST_F(PictureCache, FailedFileFailsFromTheCacheUntilItChanges) {
    const QString path = dir.write(QStringLiteral("bad.bmp"), QByteArray("BM not a picture"));
    const QDateTime before = modified(path);
    EXPECT_FALSE(loader.load(path, QSize(32, 32)).has_value());
    EXPECT_FALSE(loader.load(path, QSize(32, 32)).has_value());
    EXPECT_EQ(loader.counters().decodes, 1);
    EXPECT_EQ(loader.counters().cacheHits, 1);
    dir.write(QStringLiteral("bad.bmp"), bmp24());
    setModified(path, before.addSecs(10));
    EXPECT_TRUE(loader.load(path, QSize(32, 32)).has_value());
}

TEST_F(PictureCache, ClearedCacheDecodesAgain) {
    const QString path = dir.write(QStringLiteral("queen.bmp"), bmp24());
    ASSERT_TRUE(loader.load(path, QSize(32, 32)).has_value());
    loader.clearCache();
    ASSERT_TRUE(loader.load(path, QSize(32, 32)).has_value());
    EXPECT_EQ(loader.counters().decodes, 2);
}

TEST_F(PictureCache, RemovedFileIsNotServedFromTheCache) {
    const QString path = dir.write(QStringLiteral("queen.bmp"), bmp24());
    ASSERT_TRUE(loader.load(path, QSize(32, 32)).has_value());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(loader.load(path, QSize(32, 32)).has_value());
}

// The budget of a batch: the pixels a batch decodes (four bytes each, at the size the decoder
// works at) are counted; a picture beyond the budget fails and is not remembered as failed.
using PictureBudget = PictureTest;

constexpr qint64 k100x100Bytes = 100 * 100 * 4;

TEST_F(PictureBudget, PictureBeyondTheBudgetFails) {
    const QString a = dir.write(QStringLiteral("a.bmp"), bmpPlain(100, 100, kRed));
    const QString b = dir.write(QStringLiteral("b.bmp"), bmpPlain(100, 100, kBlue));
    loader.beginBatch(k100x100Bytes + k100x100Bytes / 2);
    EXPECT_TRUE(loader.load(a, QSize(10, 10)).has_value());
    EXPECT_FALSE(loader.load(b, QSize(10, 10)).has_value());
    EXPECT_EQ(loader.counters().overBudget, 1);
    loader.endBatch();
    // Outside a batch, and not remembered as a failure.
    const auto later = loader.load(b, QSize(10, 10));
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->pixel(5, 5), kBlue);
}

TEST_F(PictureBudget, EachBatchStartsAfresh) {
    const QString a = dir.write(QStringLiteral("a.bmp"), bmpPlain(100, 100, kRed));
    const QString b = dir.write(QStringLiteral("b.bmp"), bmpPlain(100, 100, kBlue));
    loader.beginBatch(k100x100Bytes);
    EXPECT_TRUE(loader.load(a, QSize(10, 10)).has_value());
    EXPECT_FALSE(loader.load(b, QSize(10, 10)).has_value());
    loader.beginBatch(k100x100Bytes);
    // a comes from the cache at no cost, so b fits.
    EXPECT_TRUE(loader.load(a, QSize(10, 10)).has_value());
    EXPECT_TRUE(loader.load(b, QSize(10, 10)).has_value());
    loader.endBatch();
}

TEST_F(PictureBudget, RasterCostsItsOwnSizeAMetafileTheSizeDrawn) {
    const QString raster = dir.write(QStringLiteral("a.bmp"), bmpPlain(100, 100, kRed));
    const QString metafile = dir.write(QStringLiteral("a.wmf"), wmfOf8000());
    loader.beginBatch(k100x100Bytes - 1);
    // A reader walks every pixel of the file, however small the result.
    EXPECT_FALSE(loader.load(raster, QSize(10, 10)).has_value());
    // A metafile is drawn straight at the size asked for: 64 x 64 of its 8000 x 8000.
    EXPECT_TRUE(loader.load(metafile, QSize(64, 64)).has_value());
    EXPECT_FALSE(loader.load(metafile, QSize(100, 100)).has_value());
    loader.endBatch();
}

TEST_F(PictureBudget, FifteenHugePicturesCostOnePictureADeal) {
    QStringList paths;
    for (int i = 0; i < 15; ++i) paths << dir.write(QStringLiteral("p%1.png").arg(i), hugePng());
    auto dealOnce = [&] {
        const PictureLoader::Batch batch(loader);
        int loaded = 0;
        for (const QString& p : paths) loaded += loader.load(p, QSize(64, 64)).has_value() ? 1 : 0;
        return loaded;
    };
    EXPECT_EQ(dealOnce(), 1);
    EXPECT_EQ(dealOnce(), 2);   // the first from the cache, one more decoded
    EXPECT_EQ(loader.counters().decodes, 2 * 15 - 1);
    EXPECT_EQ(loader.counters().cacheHits, 1);
}

TEST(PictureBatch, OpensAndClosesAroundAScope) {
    FakePictureLoader fake;
    fake.add(QStringLiteral("big"), 100, 100, kRed);
    {
        const PictureLoader::Batch batch(fake, k100x100Bytes - 1);
        EXPECT_TRUE(fake.inBatch);
        EXPECT_FALSE(fake.load(QStringLiteral("big"), QSize(10, 10)).has_value());
    }
    EXPECT_FALSE(fake.inBatch);
    EXPECT_EQ(fake.batchBudgets, QList<qint64>{k100x100Bytes - 1});
    const auto img = fake.load(QStringLiteral("big"), QSize(10, 20));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->size(), QSize(10, 20));
    EXPECT_EQ(fake.requestedSizes, (QList<QSize>{QSize(10, 10), QSize(10, 20)}));
    {
        const PictureLoader::Batch batch(fake);
        EXPECT_EQ(fake.batchBudgets.back(), PictureLoader::kBatchBudgetBytes);
    }
}

// ---------------------------------------------------------------- what a decoder never sees

QByteArray chunk(const char* type, const QByteArray& data, quint32 claimed = 0xFFFFFFFF) {
    const quint32 length = claimed == 0xFFFFFFFF ? quint32(data.size()) : claimed;
    QByteArray c;
    for (int shift = 24; shift >= 0; shift -= 8) c.append(char((length >> shift) & 0xFF));
    c.append(type, 4);
    c.append(data);
    c.append("\0\0\0\0", 4);   // the CRC is the decoder's to check
    return c;
}

// A PNG split into its signature and chunks, to put others between them.
struct PngParts {
    QByteArray head;   // signature and IHDR
    QByteArray rest;   // the chunks after IHDR
};

PngParts splitPng(const QByteArray& png) {
    const qsizetype afterHeader = 8 + 12 + 13;
    return {png.left(afterHeader), png.mid(afterHeader)};
}

struct GuardCase {
    const char* name;
    std::function<QByteArray(const PngParts&)> make;
    bool kept;            // the guard passes the picture on
    bool textLeftOut;     // and without the text chunk
};

class PngGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(PngGuard, PassesOnlyChunksThatFitAndThePixelsNeed) {
    const PngParts png = splitPng(pngRgbHalves(16));
    const QByteArray bytes = GetParam().make(png);
    const std::optional<QByteArray> out = pictureguard::pngPixelsOnly(bytes);
    ASSERT_EQ(out.has_value(), GetParam().kept);
    if (!out) return;
    EXPECT_EQ(out->contains("tEXt"), !GetParam().textLeftOut);
    // What is left decodes to the same pixels.
    const QImage img = QImage::fromData(*out, "PNG");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(1, 8), kRed);
    EXPECT_EQ(img.pixel(14, 8), kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, PngGuard,
    ::testing::Values(
        GuardCase{"Plain", [](const PngParts& p) { return p.head + p.rest; }, true, true},
        GuardCase{"SmallText", [](const PngParts& p) { return p.head + chunk("tEXt", "Title\0Sea") + p.rest; }, true, true},
        GuardCase{"ProfileAndUnknown",
                  [](const PngParts& p) { return p.head + chunk("iCCP", "x\0\0junk") + chunk("xYzW", "1234") + p.rest; },
                  true, true},
        // A text chunk that claims a gigabyte, in a file of a few hundred bytes.
        GuardCase{"TextClaimsAGigabyte",
                  [](const PngParts& p) { return p.head + chunk("tEXt", "Comment\0x", 1u << 30) + p.rest; }, false, false},
        GuardCase{"CutShort", [](const PngParts& p) { return (p.head + p.rest).chopped(10); }, false, false},
        GuardCase{"NoHeaderFirst", [](const PngParts& p) { return p.head.left(8) + p.rest; }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, APngWhoseChunkClaimsAGigabyteIsRefused) {
    const PngParts png = splitPng(pngRgbHalves(16));
    const QByteArray hostile = png.head + chunk("tEXt", "Comment\0x", 1u << 30) + png.rest;
    EXPECT_LT(hostile.size(), 1024);
    EXPECT_FALSE(loadBytes(hostile, QStringLiteral("small.png")).has_value());
}

TEST(SvgGuard, FindsEveryReferenceOutsideTheDocument) {
    EXPECT_TRUE(pictureguard::svgReachesOutside("<svg><image xlink:href=\"/tmp/a.png\"/></svg>"));
    EXPECT_TRUE(pictureguard::svgReachesOutside("<svg><image href = 'other.svg' /></svg>"));
    EXPECT_TRUE(pictureguard::svgReachesOutside("<svg><image href=\"file:///dev/stdin\"/></svg>"));
    EXPECT_TRUE(pictureguard::svgReachesOutside("<svg><image href=\"&#x2F;dev/zero\"/></svg>"));
    EXPECT_FALSE(pictureguard::svgReachesOutside("<svg><use xlink:href=\"#dot\"/></svg>"));
    EXPECT_FALSE(pictureguard::svgReachesOutside("<svg><image href=\"DATA:image/png;base64,AAAA\"/></svg>"));
    EXPECT_FALSE(pictureguard::svgReachesOutside("<svg><rect width=\"1\" height=\"1\"/></svg>"));
}

// The SVG reader opens an <image>'s file itself: a FIFO there would wait for a writer for ever.
TEST_F(PictureTest, AnSvgNamingAFileOutsideItselfIsRefusedWithoutOpeningIt) {
    const QString fifo = dir.file(QStringLiteral("wait.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"40\" height=\"20\"><rect width=\"40\" height=\"20\" fill=\"#0000ff\"/>"
                           "<image width=\"10\" height=\"10\" xlink:href=\"" + QFile::encodeName(fifo) + "\"/></svg>";
    EXPECT_FALSE(loadBytes(svg, QStringLiteral("trap.svg")).has_value());
    // A FIFO chosen as the picture itself is refused as well.
    EXPECT_FALSE(loader.load(fifo).has_value());
}

// ---------------------------------------------------------------- requests while the loop runs

// Requests as a deal and the puzzle make them: the window's thread only opens each file, without
// waiting, and hands it to the helper, which reads, filters and decodes it.
class PictureRequests : public PictureTest {
protected:
    // Runs the loop until done holds, or a minute has gone.
    static bool runUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000) QTest::qWait(5);
        return done();
    }
    // The answer to one request.
    std::optional<PictureLoader::Fitted> await(const QString& path, QSize box, bool keepAspect = false) {
        std::optional<PictureLoader::Fitted> got;
        bool answered = false;
        loader.request(path, box, keepAspect, [&](std::optional<PictureLoader::Fitted> f, PictureLoader::Failure) {
            got = std::move(f);
            answered = true;
        });
        EXPECT_TRUE(runUntil([&] { return answered; })) << qPrintable(path);
        return got;
    }
    // What this process has read through read() and its kin so far (a helper not yet ended is
    // not counted in it).
    static qint64 bytesRead() {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
        return -1;
    }
};

TEST_F(PictureRequests, AFifoOrADeviceNamedInADealIsRefusedAtOnce) {
    const QString fifo = dir.file(QStringLiteral("piece.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString good = dir.write(QStringLiteral("good.bmp"), bmpPlain(40, 40, kRed));
    std::vector<std::optional<PictureLoader::Fitted>> got(3);
    int answered = 0;
    {
        const PictureLoader::Batch batch(loader);
        const QStringList paths{fifo, QStringLiteral("/dev/zero"), good};
        for (int i = 0; i < 3; ++i)
            loader.request(paths[i], QSize(20, 20), false, [&, i](std::optional<PictureLoader::Fitted> f, PictureLoader::Failure) {
                got[std::size_t(i)] = std::move(f);
                ++answered;
            });
    }
    ASSERT_TRUE(runUntil([&] { return answered == 3; }));
    EXPECT_FALSE(got[0].has_value());
    EXPECT_FALSE(got[1].has_value());
    ASSERT_TRUE(got[2].has_value());
    EXPECT_EQ(got[2]->image.pixel(10, 10), kRed);
    // Neither reached the helper.
    EXPECT_EQ(loader.counters().decodes, 1);
    EXPECT_EQ(loader.waiting(), 0);
}

// The bytes of a picture never pass through the program: a 6 MB picture asked for, as a deal or
// the puzzle asks, or loaded while the caller waits, adds no more to what the program has read
// than the few pixels that come back.
TEST_F(PictureRequests, TheProgramNeverReadsAPicturesBytes) {
    const QByteArray big = bmpPlain(1500, 1400, kBlue);
    ASSERT_GT(big.size(), 6'000'000);
    const QString asked = dir.write(QStringLiteral("asked.bmp"), big);
    const QString loaded = dir.write(QStringLiteral("loaded.bmp"), big);
    // The helper started and warm first: its own reading is not this process's.
    ASSERT_TRUE(loader.load(dir.write(QStringLiteral("warm.bmp"), bmpPlain(4, 4, kRed))).has_value());
    const qint64 before = bytesRead();
    ASSERT_GE(before, 0);
    const auto fitted = await(asked, QSize(30, 30), true);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_EQ(fitted->ownSize, QSize(1500, 1400));
    EXPECT_EQ(fitted->image.pixel(5, 5), kBlue);
    const auto plain = loader.load(loaded, QSize(30, 30));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->pixel(5, 5), kBlue);
    EXPECT_LT(bytesRead() - before, big.size() / 8);
}

// The chunk filter runs in the helper: a hostile PNG is still refused there, and one padded with
// chunks no decoder needs still shows.
struct HostilePngCase {
    const char* name;
    std::function<QByteArray(const PngParts&)> make;
    bool shown;
};

class HostilePngRequests : public PictureRequests, public ::testing::WithParamInterface<HostilePngCase> {};

TEST_P(HostilePngRequests, AreJudgedByTheHelper) {
    const QByteArray bytes = GetParam().make(splitPng(pngRgbHalves(16)));
    const auto got = await(dir.write(QStringLiteral("piece.png"), bytes), QSize(16, 16));
    ASSERT_EQ(got.has_value(), GetParam().shown);
    if (!got) {
        EXPECT_EQ(loader.lastFailure(), PictureLoader::Failure::Content);
        return;
    }
    EXPECT_EQ(got->image.pixel(1, 8), kRed);
    EXPECT_EQ(got->image.pixel(14, 8), kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, HostilePngRequests,
    ::testing::Values(
        HostilePngCase{"TextClaimsAGigabyte",
                       [](const PngParts& p) { return p.head + chunk("tEXt", "Comment\0x", 1u << 30) + p.rest; }, false},
        HostilePngCase{"NoHeaderFirst", [](const PngParts& p) { return p.head.left(8) + p.rest; }, false},
        HostilePngCase{"CutShort", [](const PngParts& p) { return (p.head + p.rest).chopped(10); }, false},
        HostilePngCase{"TwentyThousandEmptyChunks",
                       [](const PngParts& p) { return p.head + chunk("zzZz", {}).repeated(20000) + p.rest; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The content hash kept games compare is worked out off the window's thread and comes through the
// loop; one cancelled never comes.
TEST_F(PictureRequests, HashesComeThroughTheLoopAndACancelledOneNever) {
    const QString first = dir.write(QStringLiteral("first.bmp"), bmpPlain(300, 200, kRed));
    const QString second = dir.write(QStringLiteral("second.bmp"), bmpPlain(300, 200, kGreen));
    const QString fifo = dir.file(QStringLiteral("fifo.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::vector<std::pair<QString, std::string>> heard;
    auto ask = [&](const QString& path) {
        return loader.requestHash(path, [&heard, path](std::string h) { heard.emplace_back(path, std::move(h)); });
    };
    const PictureLoader::Ticket dropped = ask(first);
    ask(second);
    ask(fifo);
    loader.cancel(dropped);
    EXPECT_TRUE(heard.empty());   // never from within the request
    EXPECT_EQ(loader.waiting(), 2);
    ASSERT_TRUE(runUntil([&] { return loader.waiting() == 0; }));
    const std::vector<std::pair<QString, std::string>> expected{
        {second, fileContentHash(second, QtPictureLoader::kMaxFileBytes)}, {fifo, std::string()}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(heard[0].second.size(), 64u);
}

}  // namespace
