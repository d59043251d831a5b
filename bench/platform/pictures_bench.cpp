// Figures for a deal's fifteen pictures (fourteen pieces and the background) loaded at the cell
// size: huge files and small ones, decoded the first time and taken from the cache the next.
#include "qtpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kPictures = 15;
const QSize kCell(64, 64);

// kPictures PNG files of side x side in a temporary folder: one picture, written under every
// name, so each file is decoded on its own. Blocks of colour with a fine grid over them, so the
// file is small (some hundred kilobytes at 8192 a side) but every row has detail to decode.
class PictureFolder {
public:
    explicit PictureFolder(int side) {
        QImage img(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < side; ++x)
                line[x] = (x % 16 == 0 || y % 16 == 0) ? qRgb(0, 0, 0) : qRgb((x / 64) & 255, (y / 64) & 255, 128);
        }
        const QString first = m_dir.filePath(QStringLiteral("p0.png"));
        img.save(first, "PNG");
        m_paths << first;
        for (int i = 1; i < kPictures; ++i) {
            const QString p = m_dir.filePath(QStringLiteral("p%1.png").arg(i));
            QFile::copy(first, p);
            m_paths << p;
        }
        m_fileBytes = QFile(first).size();
    }
    const QStringList& paths() const { return m_paths; }
    qint64 fileBytes() const { return m_fileBytes; }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
    qint64 m_fileBytes = 0;
};

const PictureFolder& huge() {
    static const PictureFolder folder(8192);
    return folder;
}

const PictureFolder& small() {
    static const PictureFolder folder(64);
    return folder;
}

int loadAll(QtPictureLoader& loader, const PictureFolder& folder, QSize size) {
    int loaded = 0;
    for (const QString& p : folder.paths()) {
        const auto img = loader.load(p, size);
        if (img) ++loaded;
        benchmark::DoNotOptimize(img);
    }
    return loaded;
}

void report(benchmark::State& state, const PictureFolder& folder, const QtPictureLoader& loader, int loaded) {
    state.counters["loaded"] = loaded;
    state.counters["decodes"] = loader.counters().decodes;
    state.counters["file_KB"] = double(folder.fileBytes()) / 1024;
}

// A fresh loader each time: every picture decoded, no budget (outside a deal).
void firstLoad(benchmark::State& state, const PictureFolder& folder) {
    int loaded = 0;
    std::unique_ptr<QtPictureLoader> loader;
    for (auto _ : state) {
        loader = std::make_unique<QtPictureLoader>();
        loaded = loadAll(*loader, folder, kCell);
    }
    report(state, folder, *loader, loaded);
}

// A loader that has loaded the folder once. Kept across runs: the library calls a benchmark
// several times while it settles the number of iterations, and the first loads are slow.
QtPictureLoader& warmed(const PictureFolder& folder) {
    static std::map<const PictureFolder*, std::unique_ptr<QtPictureLoader>> loaders;
    std::unique_ptr<QtPictureLoader>& loader = loaders[&folder];
    if (!loader) {
        loader = std::make_unique<QtPictureLoader>();
        loadAll(*loader, folder, kCell);
    }
    return *loader;
}

// The next deal: every picture unchanged, so all of them come from the cache.
void cachedLoad(benchmark::State& state, const PictureFolder& folder) {
    QtPictureLoader& loader = warmed(folder);
    int loaded = 0;
    for (auto _ : state) {
        const PictureLoader::Batch batch(loader);
        loaded = loadAll(loader, folder, kCell);
    }
    report(state, folder, loader, loaded);
}

// A first deal as the window runs it: one batch with the default budget.
void firstDeal(benchmark::State& state, const PictureFolder& folder) {
    int loaded = 0;
    std::unique_ptr<QtPictureLoader> loader;
    for (auto _ : state) {
        loader = std::make_unique<QtPictureLoader>();
        const PictureLoader::Batch batch(*loader);
        loaded = loadAll(*loader, folder, kCell);
    }
    report(state, folder, *loader, loaded);
}

void BM_HugeFirstLoad(benchmark::State& state) { firstLoad(state, huge()); }
void BM_HugeFirstDeal(benchmark::State& state) { firstDeal(state, huge()); }
void BM_HugeCachedLoad(benchmark::State& state) { cachedLoad(state, huge()); }
void BM_SmallFirstLoad(benchmark::State& state) { firstLoad(state, small()); }
void BM_SmallCachedLoad(benchmark::State& state) { cachedLoad(state, small()); }

// One huge picture decoded at its own size, as every picture of every deal once was.
void BM_HugeOneAtOwnSize(benchmark::State& state) {
    const QString path = huge().paths().front();
    for (auto _ : state) {
        QtPictureLoader loader;
        const auto img = loader.load(path);
        benchmark::DoNotOptimize(img);
        state.counters["loaded"] = img ? 1 : 0;
    }
}

BENCHMARK(BM_SmallFirstLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallCachedLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HugeFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HugeFirstDeal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HugeCachedLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HugeOneAtOwnSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
