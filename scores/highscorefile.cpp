// Reading and writing the high-score tables through the INI service.
#include "highscorefile.h"

#include "inifile.h"
#include "scorekeys.h"

#include <utility>

HighScoreFile::HighScoreFile(IniFile& ini, QString path) : m_ini(ini), m_path(std::move(path)) {}

scores::Table HighScoreFile::readTable(bool points, int sizeMode, const QString& def) const
{
    const QString section =
        QString::fromStdString(points ? scores::scoreSection(sizeMode) : scores::timeSection(sizeMode));
    scores::Table table;
    for (int r = 1; r <= 5; ++r) {
        table[r - 1] = ReadIniText(m_ini, section, QString::fromStdString(scores::rankKey(r)), def,
                                   scores::kRecordCapacity, m_path)
                           .toStdString();
    }
    return table;
}

void HighScoreFile::store(int sizeMode, const scores::HighScoreLists& lists) const
{
    const auto writeTable = [&](const std::string& section, const scores::Table& records) {
        for (int r = 1; r <= 5; ++r) {
            WriteIniText(m_ini, QString::fromStdString(section), QString::fromStdString(scores::rankKey(r)),
                         QString::fromStdString(records[r - 1]), m_path);
        }
    };
    writeTable(scores::scoreSection(sizeMode), lists.scoreList);
    writeTable(scores::timeSection(sizeMode), lists.timeList);
}
