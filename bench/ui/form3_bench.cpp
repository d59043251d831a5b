// The puzzle's pictures: a 1920 × 1080 picture brought to the board and cut into 49 pieces.
#include "piecepictures.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Times two steps of the puzzle's picture work apart: bringing a picture to the board's size, and
// cutting that board picture into pieces with the blank face drawn besides. The source is
// computed, so no image file is needed, and the cutting benchmark prepares its board picture once,
// before the clock starts.
QImage photo() {
    QImage img(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] = qRgb(x * 255 / 1920, y * 255 / 1080, (x ^ y) & 255);
    }
    return img;
}

void BM_CutAndFace49(benchmark::State& state) {
    const QImage src = photo();
    // 1920 × 1080 pixels at 15 twips each, on a 1024 × 576 pixel board.
    const QImage board = boardPicture(src, QSize(1024, 576));
    const slide::CutPlan plan = slide::cutPlan(7, 28800, 16200, 15360, 8640);
    // A seventh of the board rounded up: 1024 / 7 is 146.3 and 576 / 7 is 82.3.
    const QSize piecePx(147, 83);
    const QFont font(QStringLiteral("Times New Roman"), 18, QFont::Bold, true);
    for (auto _ : state) {
        std::vector<QImage> pieces = cutPieces(board, plan, 7, 1024.0 / 28800, 576.0 / 16200, piecePx);
        pieces.push_back(blankFace(piecePx, 123, font, QPalette()));
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_CutAndFace49)->Unit(benchmark::kMillisecond);

void BM_BoardPicture(benchmark::State& state) {
    const QImage src = photo();
    for (auto _ : state) benchmark::DoNotOptimize(boardPicture(src, QSize(1024, 576)).constBits());
}
BENCHMARK(BM_BoardPicture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
