// The high-score file "Mavrin.dat": reading one table and storing both tables of a size.
#pragma once

#include "highscorelists.h"

#include <QString>

class IniFile;

class HighScoreFile {
public:
    HighScoreFile(IniFile& ini, QString path);

    // Records No1..No5 of "Score<n>" (points) or "Time<n>" with n = sizeMode + 1; a missing
    // file, section or key gives def. Values are cut to 998 bytes of CP932.
    scores::Table readTable(bool points, int sizeMode, const QString& def) const;

    // All ten keys: the points table, then the time table, No1..No5 each. Characters the
    // file's code page cannot hold are stored as "?".
    void store(int sizeMode, const scores::HighScoreLists& lists) const;

    const QString& path() const { return m_path; }

private:
    IniFile& m_ini;
    QString m_path;
};
