// The disk as the program sees it, counting the replaces and the keys of each.
#pragma once

#include "inifile.h"

#include <cstddef>
#include <vector>

class CountingIniFile : public DiskIniFile {
public:
    bool writeText(const QString& section, const QString& key, const QString& value, const QString& path) override
    {
        ++textWrites;
        return DiskIniFile::writeText(section, key, value, path);
    }
    bool writeRaw(const QString& path, const std::vector<IniWrite>& writes) override
    {
        rawWrites.push_back(writes.size());
        return DiskIniFile::writeRaw(path, writes);
    }
    int textWrites = 0;
    std::vector<std::size_t> rawWrites;   // the number of keys of each replace
};
