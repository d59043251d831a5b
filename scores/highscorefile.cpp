// Reading and writing the high-score tables through the INI service.
#include "highscorefile.h"

#include "inifile.h"
#include "record.h"
#include "scorekeys.h"

#include <optional>
#include <utility>
#include <vector>

HighScoreFile::HighScoreFile(IniFile& ini, QString path) : m_ini(ini), m_path(std::move(path)) {}

scores::Table HighScoreFile::readTable(bool points, int sizeMode, std::string_view def) const
{
    const QString section =
        QString::fromStdString(points ? scores::scoreSection(sizeMode) : scores::timeSection(sizeMode));
    scores::Table table;
    for (int r = 1; r <= 5; ++r) {
        const std::optional<QByteArray> raw =
            m_ini.readRaw(section, QString::fromStdString(scores::rankKey(r)), m_path);
        table[r - 1] = raw ? raw->toStdString() : std::string(def);
    }
    return table;
}

bool HighScoreFile::store(int sizeMode, const scores::HighScoreLists& lists) const
{
    // One replace for both tables: a crash or a full disk half way can never leave a table
    // with the new entry in and one of the old records out.
    std::vector<IniWrite> writes;
    writes.reserve(10);
    const auto addTable = [&](const std::string& section, const scores::Table& records) {
        for (int r = 1; r <= 5; ++r) {
            writes.push_back({QString::fromStdString(section), QString::fromStdString(scores::rankKey(r)),
                              QByteArray::fromStdString(records[r - 1])});
        }
    };
    addTable(scores::scoreSection(sizeMode), lists.scoreList);
    addTable(scores::timeSection(sizeMode), lists.timeList);
    return m_ini.writeRaw(m_path, writes);
}

scores::Table shownTable(const scores::Table& records)
{
    scores::Table shown;
    for (std::size_t i = 0; i < records.size(); ++i)
        shown[i] = fromCp932(QByteArray::fromStdString(scores::shownPart(records[i]))).toStdString();
    return shown;
}
