// Pictures read by content: BMP (plain and RLE), ICO, CUR, PNG and placeable WMF, and bad files.
#include "qtpictures.h"

#include "tempprogdir.h"

#include <QBuffer>
#include <QFile>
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
    placeable.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(50).u16(100).u32(0);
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

class PictureTest : public ::testing::Test {
protected:
    TempProgDir dir;
    QtPictureLoader loader;
    std::optional<QImage> loadBytes(const QByteArray& bytes, const QString& name = QStringLiteral("pic.dat")) {
        return loader.load(dir.write(name, bytes));
    }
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

TEST_F(PictureTest, PngIsReadByContentToo) {
    QImage src(3, 2, QImage::Format_RGB32);
    src.fill(kGreen);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(src.save(&buf, "PNG"));
    const auto img = loadBytes(png, QStringLiteral("x.bmp"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->size(), QSize(3, 2));
    EXPECT_EQ(img->pixel(2, 1), kGreen);
}

struct BadCase {
    const char* what;
    QByteArray bytes;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadPictures : public PictureTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPictures, FailWithoutCrashing) { EXPECT_FALSE(loadBytes(GetParam().bytes).has_value()); }

QByteArray hugeBmpHeader() {
    // 30000 x 30000 claims 900 million pixels in a file of a few bytes.
    return bmpFile(30000, 30000, 24, 0, {}, QByteArray(16, '\0'));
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

}  // namespace
