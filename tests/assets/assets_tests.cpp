// Checks that the pictures and the start chime are compiled in, render, and can be told apart, and
// that the start faces make a quiet background for the board.
#include "assetpics.h"
#include "colorpalette.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// QPixmap needs a QGuiApplication; one lives for the whole run.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance())
            m_app = new QGuiApplication(m_argc, m_argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    int m_argc = 1;
    char m_name[16] = "assets_tests";
    char* m_argv[2] = {m_name, nullptr};
    QGuiApplication* m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment* const guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// The squares a piece is drawn on.
const QRgb kPalette[9] = {0xFF8080, 0x8080FF, 0xFFFFFF, 0xC0C0C0, 0xFFC080,
                          0xFFFF80, 0x80FF80, 0x80FFFF, 0xFF80FF};

std::vector<QString> allDigits()
{
    std::vector<QString> names;
    for (int d = 0; d <= 10; ++d)
        names.push_back(digitAssetName(d));
    return names;
}

std::vector<QString> allPieces(bool spent)
{
    std::vector<QString> names;
    for (int t = 1; t <= 7; ++t)
        names.push_back(pieceAssetName(t, spent));
    return names;
}

std::vector<QString> allPictures()
{
    std::vector<QString> names = allDigits();
    for (const char* n : {"start_idle", "start_running", "icon"})
        names.push_back(QString::fromLatin1(n));
    for (bool spent : {false, true})
        for (const QString& n : allPieces(spent))
            names.push_back(n);
    return names;
}

// Digits are 3 wide to 4 high; everything else is square.
QSize shapeFor(const QString& name, int height)
{
    return name.startsWith(QLatin1String("digit_")) ? QSize(height * 3 / 4, height)
                                                    : QSize(height, height);
}

QImage over(const QImage& picture, QColor background)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

int luma(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Share of pixels whose colour is far from the background's.
double shareStandingOut(const QImage& flat, QRgb background, int threshold)
{
    int count = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            if (std::abs(luma(flat.pixel(x, y)) - luma(background)) > threshold ||
                channelDistance(flat.pixel(x, y) | 0xFF000000u, background | 0xFF000000u) > threshold)
                ++count;
    return double(count) / (flat.width() * flat.height());
}

// Share of pixels where two same-sized pictures clearly differ.
double shareDiffering(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channelDistance(a.pixel(x, y), b.pixel(x, y)) > 48)
                ++count;
    return double(count) / (a.width() * a.height());
}

QImage rendered(const QString& name, QSize size)
{
    return renderAssetImage(name, size).convertToFormat(QImage::Format_ARGB32);
}

bool hasVisiblePixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return true;
    return false;
}

// ---------------------------------------------------------------------------------------

class EveryPicture : public ::testing::TestWithParam<QString> {};

TEST_P(EveryPicture, RendersVisiblySmallAndLarge)
{
    const QString name = GetParam();
    ASSERT_TRUE(hasAsset(name)) << assetPath(name).toStdString();
    for (int height : {24, 96}) {
        const QSize size = shapeFor(name, height);
        const QPixmap pixmap = renderAsset(name, size);
        ASSERT_FALSE(pixmap.isNull()) << height;
        EXPECT_EQ(pixmap.size(), size);
        const QImage image = rendered(name, size);
        ASSERT_EQ(image.size(), size);
        EXPECT_TRUE(hasVisiblePixels(image)) << "blank at " << height;
    }
}

TEST_P(EveryPicture, RendersSharpForHighDensityScreens)
{
    const QString name = GetParam();
    const QSize logical = shapeFor(name, 36);
    const QPixmap pixmap = renderAsset(name, logical, 2.0);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), logical * 2);
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), logical);
}

INSTANTIATE_TEST_SUITE_P(Assets, EveryPicture, ::testing::ValuesIn(allPictures()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(AssetNames, EveryDigitAndPieceNameHasAPicture)
{
    for (int d = 0; d <= 10; ++d)
        EXPECT_TRUE(hasAsset(digitAssetName(d))) << d;
    EXPECT_EQ(digitAssetName(7), "digit_7");
    EXPECT_EQ(digitAssetName(10), "digit_minus");
    for (int t = 1; t <= 7; ++t) {
        EXPECT_TRUE(hasAsset(pieceAssetName(t, false))) << t;
        EXPECT_TRUE(hasAsset(pieceAssetName(t, true))) << t;
    }
    EXPECT_EQ(pieceAssetName(4, true), "piece_4_spent");
    EXPECT_EQ(pieceAssetName(6, false), "piece_6_fresh");
}

TEST(AssetNames, OutOfRangeAndUnknownGiveNothing)
{
    EXPECT_TRUE(digitAssetName(-1).isEmpty());
    EXPECT_TRUE(digitAssetName(11).isEmpty());
    EXPECT_TRUE(pieceAssetName(0, false).isEmpty());
    EXPECT_TRUE(pieceAssetName(8, true).isEmpty());
    for (const QString& name : {QString(), QStringLiteral("no_such_picture"), QStringLiteral("../snd/start")}) {
        EXPECT_FALSE(hasAsset(name)) << name.toStdString();
        EXPECT_TRUE(renderAsset(name, QSize(24, 24)).isNull()) << name.toStdString();
        EXPECT_TRUE(renderAssetImage(name, QSize(24, 24)).isNull()) << name.toStdString();
    }
    EXPECT_TRUE(renderAsset(QStringLiteral("icon"), QSize(0, 24)).isNull());
    EXPECT_TRUE(renderAssetImage(QStringLiteral("icon"), QSize(24, -1)).isNull());
}

// The digits stand in a white box for the score and in a black one for the time.
class DigitContrast : public ::testing::TestWithParam<int> {};

TEST_P(DigitContrast, ReadsOnWhiteAndOnBlack)
{
    const QImage digit = rendered(digitAssetName(GetParam()), QSize(24, 32));
    ASSERT_FALSE(digit.isNull());
    const double onWhite = shareStandingOut(over(digit, Qt::white), 0xFFFFFF, 100);
    // On black the panel's rim alone must not pass: the lit segments have to shine.
    const double onBlack = shareStandingOut(over(digit, Qt::black), 0x000000, 140);
    EXPECT_GT(onWhite, 0.5) << "on white";
    EXPECT_GT(onBlack, 0.03) << "on black";
}

INSTANTIATE_TEST_SUITE_P(Assets, DigitContrast, ::testing::Range(0, 11));

TEST(DigitPictures, AllElevenDiffer)
{
    const std::vector<QString> names = allDigits();
    std::vector<QImage> images;
    for (const QString& n : names)
        images.push_back(rendered(n, QSize(24, 32)));
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GT(shareDiffering(images[i], images[j]), 0.03)
                << names[i].toStdString() << " vs " << names[j].toStdString();
}

TEST(PiecePictures, FreshTypesDifferFromEachOther)
{
    const std::vector<QString> names = allPieces(false);
    std::vector<QImage> images;
    for (const QString& n : names)
        images.push_back(rendered(n, QSize(48, 48)));
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GT(shareDiffering(images[i], images[j]), 0.05)
                << names[i].toStdString() << " vs " << names[j].toStdString();
}

class PieceType : public ::testing::TestWithParam<int> {};

TEST_P(PieceType, SpentLooksDifferentFromFresh)
{
    const QImage fresh = rendered(pieceAssetName(GetParam(), false), QSize(48, 48));
    const QImage spent = rendered(pieceAssetName(GetParam(), true), QSize(48, 48));
    EXPECT_GT(shareDiffering(fresh, spent), 0.1);
}

// A piece is stretched over its coloured square: the square must show around it, and the
// piece must stand out on every colour of the palette.
TEST_P(PieceType, LeavesMarginAndReadsOnEverySquareColour)
{
    for (bool spent : {false, true}) {
        const QString name = pieceAssetName(GetParam(), spent);
        const QImage piece = rendered(name, QSize(48, 48));
        int edge = 0, clearEdge = 0;
        for (int i = 0; i < 48; ++i)
            for (QPoint p : {QPoint(i, 0), QPoint(i, 47), QPoint(0, i), QPoint(47, i)}) {
                ++edge;
                if (qAlpha(piece.pixel(p)) < 32)
                    ++clearEdge;
            }
        EXPECT_GT(double(clearEdge) / edge, 0.9) << name.toStdString();
        for (QRgb square : kPalette)
            EXPECT_GT(shareStandingOut(over(piece, QColor::fromRgb(square)), square, 80), 0.1)
                << name.toStdString() << " on " << std::hex << square;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, PieceType, ::testing::Range(1, 8));

TEST(StartButton, IdleAndRunningFacesDiffer)
{
    const QImage idle = rendered(QStringLiteral("start_idle"), QSize(36, 36));
    const QImage running = rendered(QStringLiteral("start_running"), QSize(36, 36));
    EXPECT_GT(shareDiffering(idle, running), 0.2);
}

// ---------------------------------------------------------------------------------------
// With no background picture the board is drawn over one of the two start faces stretched to the
// board. An emptied square must then never look like a tile, and the field must stay quiet.

// Every colour a tile is likely to have: both built-in palettes, and the sixteen classic colours
// most palettes players write for themselves are made of.
std::vector<QRgb> tileColours()
{
    std::vector<QRgb> colours;
    for (const tiles::ColorPalette& palette : {tiles::ColorPalette::vivid(), tiles::ColorPalette::pale()})
        for (const tiles::PaletteEntry& e : palette.entries()) {
            const int v = e.color;  // 0x00BBGGRR
            colours.push_back(qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
        }
    for (QRgb c : {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0xC0C0C0u,
                   0x808080u, 0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
        colours.push_back(c | 0xFF000000u);
    return colours;
}

// How far (Euclidean, in RGB) a background pixel must stay from every tile colour. At 60 even a
// neutral grey differs from the nearest grey tile by 35 on each channel, which a glance tells
// apart on any screen; nearer than that a flat patch of background passes for a dim tile. The
// classic greys (0, 128, 192, 255) leave only dark, muted tones this far from all of them, which
// is what a quiet background should be made of anyway.
constexpr double kTileDistance = 60.0;

double rgbDistance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return std::sqrt(double(dr * dr + dg * dg + db * db));
}

struct NearestTile {
    double distance = 1e9;
    QRgb tile = 0;
};

NearestTile nearestTile(QRgb pixel, const std::vector<QRgb>& tiles)
{
    NearestTile best;
    for (QRgb t : tiles)
        if (const double d = rgbDistance(pixel, t); d < best.distance)
            best = {d, t};
    return best;
}

double lumaOf(QRgb c)
{
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

struct LumaSpread {
    double sd = 0;
    double range = 0;
};

LumaSpread lumaSpread(const std::vector<double>& values)
{
    LumaSpread s;
    if (values.empty())
        return s;
    double sum = 0, sum2 = 0;
    for (double v : values) {
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / values.size();
    s.sd = std::sqrt(std::max(0.0, sum2 / values.size() - mean * mean));
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    s.range = *hi - *lo;
    return s;
}

QString hexColour(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

const char* const kStartFaces[] = {"start_idle", "start_running"};

struct BoardCase {
    const char* face;
    QSize size;
};

std::vector<BoardCase> boardCases()
{
    // The background fills the window below the top bar: about square for a board wider than
    // the top bar, wider than high when the top bar sets the width, and large on a big screen.
    std::vector<BoardCase> cases;
    for (const char* face : kStartFaces)
        for (QSize size : {QSize(400, 400), QSize(600, 400), QSize(900, 860)})
            cases.push_back({face, size});
    return cases;
}

void PrintTo(const BoardCase& c, std::ostream* os)
{
    *os << c.face << " at " << c.size.width() << " x " << c.size.height();
}

class StartFaceBehindBoard : public ::testing::TestWithParam<BoardCase> {
protected:
    QImage face() const { return rendered(QString::fromLatin1(GetParam().face), GetParam().size); }
    // What the player sees: the face painted over the window's own background.
    static QImage shown(const QImage& face)
    {
        return over(face, QGuiApplication::palette().color(QPalette::Window));
    }
};

// A see-through pixel would show the window's light grey, as near to the white tiles as can be.
TEST_P(StartFaceBehindBoard, CoversTheBoardAndNeverLooksLikeATile)
{
    const QImage image = face();
    ASSERT_EQ(image.size(), GetParam().size);
    const QImage onScreen = shown(image);
    const std::vector<QRgb> tiles = tileColours();
    QHash<QRgb, NearestTile> seen;
    NearestTile worst;
    QPoint worstAt;
    QRgb worstPixel = 0;
    int seeThrough = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < 255)
                ++seeThrough;
            const QRgb px = onScreen.pixel(x, y);
            auto it = seen.find(px);
            if (it == seen.end())
                it = seen.insert(px, nearestTile(px, tiles));
            if (it->distance < worst.distance) {
                worst = *it;
                worstAt = QPoint(x, y);
                worstPixel = px;
            }
        }
    EXPECT_EQ(seeThrough, 0) << "pixels not fully opaque";
    EXPECT_GT(worst.distance, kTileDistance)
        << "pixel " << worstAt.x() << "," << worstAt.y() << " " << hexColour(worstPixel).toStdString()
        << " is " << worst.distance << " from the tile colour " << hexColour(worst.tile).toStdString();
}

// Gentle shading only: the disc, its rim and the mark are a few shades apart, not a picture
// with bright and dark parts that draw the eye away from the tiles.
TEST_P(StartFaceBehindBoard, ShadingStaysGentle)
{
    const QImage image = face();
    ASSERT_FALSE(image.isNull());
    const QImage onScreen = shown(image);
    std::vector<double> luma;
    luma.reserve(size_t(onScreen.width()) * onScreen.height());
    for (int y = 0; y < onScreen.height(); ++y)
        for (int x = 0; x < onScreen.width(); ++x)
            luma.push_back(lumaOf(onScreen.pixel(x, y)));
    const LumaSpread spread = lumaSpread(luma);
    // At most a quarter of the scale from darkest to lightest, and most of it close to the mean.
    EXPECT_LE(spread.range, 64.0);
    EXPECT_LE(spread.sd, 16.0);
}

INSTANTIATE_TEST_SUITE_P(Assets, StartFaceBehindBoard, ::testing::ValuesIn(boardCases()),
                         [](const auto& info) {
                             return std::string(info.param.face) + "_" + std::to_string(info.param.size.width()) +
                                    "x" + std::to_string(info.param.size.height());
                         });

// The same faces on the button: the main window's 36 px and the puzzle window's 33 px.
class StartFaceOnButton : public ::testing::TestWithParam<int> {};

// Inside the disc the mark has to read: a tenth of the middle at least this far from another tenth.
TEST_P(StartFaceOnButton, MarkStandsOutOnTheDisc)
{
    const int side = GetParam();
    for (const char* name : kStartFaces) {
        const QImage image = rendered(QString::fromLatin1(name), QSize(side, side));
        ASSERT_FALSE(image.isNull()) << name;
        const double r = side * 0.28, c = side / 2.0;
        std::vector<double> middle;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::hypot(x + 0.5 - c, y + 0.5 - c) <= r)
                    middle.push_back(lumaOf(image.pixel(x, y)));
        std::sort(middle.begin(), middle.end());
        const double low = middle[middle.size() / 10];
        const double high = middle[middle.size() * 9 / 10];
        EXPECT_GE(high - low, 28.0) << name << " at " << side << " px";
    }
}

// Idle and running must be told apart at a glance: on average every pixel changes.
TEST_P(StartFaceOnButton, IdleAndRunningDifferAllOver)
{
    const int side = GetParam();
    const QImage idle = rendered(QStringLiteral("start_idle"), QSize(side, side));
    const QImage running = rendered(QStringLiteral("start_running"), QSize(side, side));
    ASSERT_FALSE(idle.isNull());
    ASSERT_EQ(idle.size(), running.size());
    double sum = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QRgb a = idle.pixel(x, y), b = running.pixel(x, y);
            sum += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))) / 3.0;
        }
    EXPECT_GE(sum / (side * side), 10.0) << "mean difference per pixel and channel";
}

INSTANTIATE_TEST_SUITE_P(Assets, StartFaceOnButton, ::testing::Values(36, 33));

// ---------------------------------------------------------------------------------------

struct WavInfo {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray samples;
};

std::optional<WavInfo> readWav(const QByteArray& file)
{
    if (file.size() < 12 || file.left(4) != "RIFF" || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(file.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(file.constData() + at); };
    if (u32(4) + 8 != quint32(file.size()))
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false, haveData = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        if (body + size > file.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            info.format = u16(body);
            info.channels = u16(body + 2);
            info.rate = int(u32(body + 4));
            info.bits = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            info.samples = file.mid(body, size);
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    return info;
}

TEST(StartChime, IsAShortAudiblePcmWave)
{
    QFile file(startSoundResource());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << startSoundResource().toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_LT(bytes.size(), 100 * 1024);
    const std::optional<WavInfo> wav = readWav(bytes);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->format, 1);  // PCM
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
    const qsizetype count = wav->samples.size() / 2;
    const double seconds = double(count) / wav->rate;
    EXPECT_GE(seconds, 0.2);
    EXPECT_LE(seconds, 2.0);
    int peak = 0;
    double energy = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int s = qFromLittleEndian<qint16>(wav->samples.constData() + 2 * i);
        peak = std::max(peak, std::abs(s));
        energy += double(s) * s;
    }
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(std::sqrt(energy / std::max<qsizetype>(count, 1)), 300.0);
}

}  // namespace
