// Checks that the pictures and the start chime are compiled in, render, and can be told apart.
#include "assetpics.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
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
