// The statistics file in the per-user data folder: read once at start, replaced whole at each save.
#pragma once

#include "statistics.h"

#include <QString>

class IniFile;

class StatisticsFile {
public:
    StatisticsFile(IniFile& ini, QString path);

    // The statistics the file holds; zeros when there is no file yet. A file we did not write,
    // or cannot trust to replace (a value that is not a plain decimal integer, figures that
    // contradict each other, NUL bytes, over the size limit, unreadable, read-only, a folder)
    // also gives zeros, and from then on usable() is false.
    tiles::Statistics load();

    // Every key in one replace of the file. False, with the file untouched, when the file is
    // not usable (or has turned bad since it was read), or the write failed.
    bool save(const tiles::Statistics& stats);

    // False once the file was found damaged: it is then kept as it is for the rest of the run.
    bool usable() const { return m_usable; }
    const QString& path() const { return m_path; }

private:
    enum class State { Missing, Sound, Damaged };
    State inspect(tiles::Statistics* stats);

    IniFile& m_ini;
    QString m_path;
    bool m_usable = true;
};
