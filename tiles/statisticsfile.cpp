// The statistics file in the per-user data folder: read once at start, replaced whole at each save.
#include "statisticsfile.h"

#include "files.h"
#include "inicache.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kSection = QStringLiteral("Statistics");

// The bytes on disk are a text file we may read and, later, replace.
bool replaceableText(const QString& path)
{
    const QFileInfo info(path);
    // A folder, a pipe or a device in the file's place, or a link to nothing.
    if (!info.isFile())
        return false;
    if (info.size() > IniCache::kMaxBytes)
        return false;
    if (F_Exists(path) & 0x01)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(IniCache::kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > IniCache::kMaxBytes)
        return false;
    // No text file of ours holds a NUL; a binary file almost always does.
    return !bytes.contains('\0');
}

} // namespace

StatisticsFile::StatisticsFile(IniFile& ini, QString path) : m_ini(ini), m_path(std::move(path)) {}

StatisticsFile::State StatisticsFile::inspect(tiles::Statistics* stats)
{
    if (m_path.isEmpty())
        return State::Damaged;
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return State::Missing;
    if (!replaceableText(m_path))
        return State::Damaged;

    std::map<std::string, std::string> values;
    for (const std::string& key : tiles::Statistics::keys()) {
        if (const auto raw = m_ini.readRaw(kSection, QString::fromStdString(key), m_path))
            values.emplace(key, raw->toStdString());
    }
    const std::optional<tiles::Statistics> read = tiles::Statistics::fromKeyValues(values);
    if (!read)
        return State::Damaged;
    if (stats)
        *stats = *read;
    return State::Sound;
}

tiles::Statistics StatisticsFile::load()
{
    tiles::Statistics stats;
    m_usable = inspect(&stats) != State::Damaged;
    if (!m_usable)
        stats = tiles::Statistics{};
    return stats;
}

bool StatisticsFile::save(const tiles::Statistics& stats)
{
    if (!m_usable)
        return false;
    // Something else may have written the file since it was read; one that turned bad is kept.
    if (inspect(nullptr) == State::Damaged) {
        m_usable = false;
        return false;
    }
    std::vector<IniWrite> writes;
    for (const auto& [key, value] : stats.toKeyValues())
        writes.push_back({kSection, QString::fromStdString(key), QByteArray::fromStdString(value)});
    return m_ini.writeRaw(m_path, writes);
}
