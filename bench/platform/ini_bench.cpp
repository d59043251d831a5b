// Figures for the INI files on disk: the 50 key reads of a deal from a 1 MiB and a 2 KB
// settings INI, and writing keys into the large one.
#include "inicore.h"
#include "inifile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<QString, QString>;

// What one deal reads from the settings INI: sounds, piece names and pictures, the
// background, and one palette.
std::vector<Key> dealKeys() {
    std::vector<Key> keys;
    const auto add = [&](const char* section, const QString& key) { keys.emplace_back(section, key); };
    for (int n = 1; n <= 7; ++n) add("Sound", QStringLiteral("Snd_1%1").arg(n));
    for (int n = 1; n <= 7; ++n) add("Sound", QStringLiteral("Snd_2%1").arg(n));
    for (int n = 3; n <= 7; ++n) add("Sound", QStringLiteral("Snd_%1").arg(n));
    for (int t = 1; t <= 7; ++t) add("Icon", QStringLiteral("Icon_%1").arg(t));
    for (int t = 1; t <= 7; ++t)
        for (int u = 1; u <= 2; ++u) add("Icon", QStringLiteral("Icon_%1%2").arg(t).arg(u));
    add("Bmp", QStringLiteral("Bmp_1"));
    for (int i = 1; i <= 9; ++i) add("Color1", QStringLiteral("%1C").arg(i));
    return keys;
}

// A settings INI of about 2 KB holding every key a deal reads.
QByteArray settingsText() {
    QByteArray b = "; Mavrin settings\r\n";
    for (const char* palette : {"Color1", "Color2"}) {
        b += QByteArray("[") + palette + "]\r\n";
        for (int i = 1; i <= 9; ++i) b += QByteArray::number(i) + "C=Colour " + QByteArray::number(i) + ";16711935\r\n";
    }
    b += "[Sound]\r\n";
    for (const Key& k : dealKeys())
        if (k.first == QLatin1String("Sound")) b += k.second.toLatin1() + "=C:\\Sound\\" + k.second.toLatin1() + ".wav\r\n";
    b += "[Icon]\r\n";
    for (int t = 1; t <= 7; ++t) {
        b += "Icon_" + QByteArray::number(t) + "=\x94\xF2\x8E\xD4\r\n";
        for (int u = 1; u <= 2; ++u)
            b += "Icon_" + QByteArray::number(t * 10 + u) + "=C:\\Pic\\p" + QByteArray::number(t * 10 + u) + ".bmp\r\n";
    }
    b += "[Bmp]\r\nBmp_1=C:\\Pic\\back.bmp\r\n";
    return b;
}

// The same keys behind empty lines, up to size bytes; 1 MiB is the largest file still read.
QByteArray largeSettingsText(int size = 1024 * 1024) {
    const QByteArray keys = settingsText();
    return QByteArray(size - keys.size(), '\n') + keys;
}

void setModified(const QString& path, time_t seconds) {
    const timespec t{seconds, 0};
    const timespec times[2] = {t, t};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// A settings file in a folder of its own. Its time is set a day back (a file that has been
// lying there) or an hour ahead (one the player has just saved: always young enough to be
// checked against its bytes).
class SettingsFile {
public:
    SettingsFile(const QByteArray& bytes, bool young) : m_path(m_dir.filePath(QStringLiteral("Mavrin.ini"))) {
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        f.close();
        setModified(m_path, std::time(nullptr) + (young ? 3600 : -86400));
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void readDeal(DiskIniFile& ini, const std::vector<Key>& keys, const QString& path) {
    for (const Key& k : keys) benchmark::DoNotOptimize(ReadIniText(ini, k.first, k.second, QString(), 519, path));
}

// range(0): 1 for the 1 MiB file, 0 for the 2 KB one; range(1): 1 for a young file.
void BM_DealReads(benchmark::State& state) {
    const SettingsFile file(state.range(0) ? largeSettingsText() : settingsText(), state.range(1) != 0);
    const std::vector<Key> keys = dealKeys();
    DiskIniFile ini;
    readDeal(ini, keys, file.path());
    for (auto _ : state) readDeal(ini, keys, file.path());
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_DealReads)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"large", "young"})->Unit(benchmark::kMicrosecond);

// The first deal after the file changed: read and parse it, then the 50 keys.
void BM_DealReadsFirstTime(benchmark::State& state) {
    const SettingsFile file(state.range(0) ? largeSettingsText() : settingsText(), false);
    const std::vector<Key> keys = dealKeys();
    for (auto _ : state) {
        DiskIniFile ini;
        readDeal(ini, keys, file.path());
    }
}
BENCHMARK(BM_DealReadsFirstTime)->Arg(0)->Arg(1)->ArgName("large")->Unit(benchmark::kMicrosecond);

std::vector<IniWrite> tenWrites(int round) {
    std::vector<IniWrite> writes;
    for (int i = 1; i <= 5; ++i) {
        const QByteArray v = QByteArray::number(round * 10 + i) + ",,Player";
        writes.push_back({QStringLiteral("Score1"), QStringLiteral("No%1").arg(i), v});
        writes.push_back({QStringLiteral("Time1"), QStringLiteral("No%1").arg(i), v});
    }
    return writes;
}

// Ten keys of two sections in one replace of a file of nearly 1 MiB (temporary file, then
// rename); room is left for the two new sections.
void BM_WriteTenKeysLarge(benchmark::State& state) {
    const SettingsFile file(largeSettingsText(1024 * 1024 - 4096), false);
    DiskIniFile ini;
    int round = 0;
    for (auto _ : state)
        if (!ini.writeRaw(file.path(), tenWrites(++round))) state.SkipWithError("the write was refused");
}
BENCHMARK(BM_WriteTenKeysLarge)->Unit(benchmark::kMillisecond);

// The text work of that write alone: one pass for all ten keys.
void BM_UpdateTenKeysInText(benchmark::State& state) {
    const QByteArray large = largeSettingsText();
    const std::string text(large.constData(), static_cast<std::size_t>(large.size()));
    std::vector<inicore::Assignment> writes;
    for (const IniWrite& w : tenWrites(1))
        writes.push_back({w.section.toStdString(), w.key.toStdString(), w.value.toStdString()});
    for (auto _ : state) benchmark::DoNotOptimize(inicore::updateMany(text, writes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * large.size());
}
BENCHMARK(BM_UpdateTenKeysInText)->Unit(benchmark::kMicrosecond);

}  // namespace
