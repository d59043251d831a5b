// The high-score file "Mavrin.dat": reading one table and storing both tables of a size.
#pragma once

#include "highscorelists.h"

#include <QString>

#include <string_view>

class IniFile;

class HighScoreFile {
public:
    HighScoreFile(IniFile& ini, QString path);

    // Records No1..No5 of "Score<n>" (points) or "Time<n>" with n = sizeMode + 1, exactly as
    // the file holds them (CP932 bytes, whole, however long); a missing file, section or key
    // gives def.
    scores::Table readTable(bool points, int sizeMode, std::string_view def) const;

    // All ten keys, the points table then the time table, No1..No5 each, in one replace of
    // the file: either all of them are stored or none is. Each record goes to the file as the
    // bytes it holds. False when nothing was stored (a read-only file, a folder in its place,
    // a file too large to read, a full disk).
    bool store(int sizeMode, const scores::HighScoreLists& lists) const;

    const QString& path() const { return m_path; }

private:
    IniFile& m_ini;
    QString m_path;
};

// A table as the window shows it: each record cut as a read with the record capacity cuts it,
// then decoded from CP932 (as UTF-8 text, for scores::tableText).
scores::Table shownTable(const scores::Table& records);
