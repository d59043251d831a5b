// Private-profile INI files: CP932 on disk, read and written the Windows way.
#pragma once

#include "inicache.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// What ReadIniText hands back: the value bytes (CP932) cut to capacity - 1 and
// padded with NULs to the capacity, and the count of value bytes copied.
struct IniRead {
    QByteArray buffer;
    int length = 0;
};

// One key to set, its value in the file's own bytes (CP932), written as they are.
struct IniWrite {
    QString section;
    QString key;
    QByteArray value;
};

class IniFile {
public:
    virtual ~IniFile() = default;
    virtual IniRead readText(const QString& section, const QString& key, const QString& def,
                             int capacity, const QString& path) = 0;
    virtual int readInt(const QString& section, const QString& key, int def, const QString& path) = 0;
    // Creates file, section and key as needed; replaces the file atomically.
    virtual bool writeText(const QString& section, const QString& key, const QString& value,
                           const QString& path) = 0;
    // The value of a key exactly as the file holds it (no capacity, no decoding), or nothing.
    virtual std::optional<QByteArray> readRaw(const QString& section, const QString& key, const QString& path) = 0;
    // Several keys in one replace of the file: all of them are stored or none is. False when
    // nothing was written (a file that cannot be read in full, read-only, a folder, a full disk).
    // Writes that would leave every byte as it is do not touch the file, and count as stored.
    virtual bool writeRaw(const QString& path, const std::vector<IniWrite>& writes) = 0;
};

// The real files on disk. Each file is parsed once and kept until its size, time or inode
// changes; a file over IniCache::kMaxBytes reads as missing and is never rewritten.
class DiskIniFile : public IniFile {
public:
    IniRead readText(const QString& section, const QString& key, const QString& def, int capacity,
                     const QString& path) override;
    int readInt(const QString& section, const QString& key, int def, const QString& path) override;
    bool writeText(const QString& section, const QString& key, const QString& value,
                   const QString& path) override;
    std::optional<QByteArray> readRaw(const QString& section, const QString& key, const QString& path) override;
    bool writeRaw(const QString& path, const std::vector<IniWrite>& writes) override;

private:
    std::optional<std::string> lookup(const QString& section, const QString& key, const QString& path);
    IniCache m_cache;
};

// Turns what readText returned into the value (first n bytes when n > 0, else the
// text before the first NUL, or the whole text trimmed when it holds none).
QString CutNul(const QByteArray& text, int n);

// The usual pair: readText then CutNul with the returned length.
QString ReadIniText(IniFile& ini, const QString& section, const QString& key, const QString& def,
                    int capacity, const QString& path);
int ReadIniInt(IniFile& ini, const QString& section, const QString& key, int def, const QString& path);
bool WriteIniText(IniFile& ini, const QString& section, const QString& key, const QString& value,
                  const QString& path);

// CP932 (Shift-JIS as Windows has it) both ways; characters it cannot hold become "?".
QByteArray toCp932(const QString& text);
// The CP932 bytes of a text that CP932 holds whole (it reads back the same), else nothing.
std::optional<QByteArray> toCp932Exact(const QString& text);
QString fromCp932(const QByteArray& bytes);
