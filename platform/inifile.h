// Private-profile INI files: CP932 on disk, read and written the Windows way.
#pragma once

#include <QByteArray>
#include <QString>

// What ReadIniText hands back: the value bytes (CP932) cut to capacity - 1 and
// padded with NULs to the capacity, and the count of value bytes copied.
struct IniRead {
    QByteArray buffer;
    int length = 0;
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
};

// The real files on disk.
class DiskIniFile : public IniFile {
public:
    IniRead readText(const QString& section, const QString& key, const QString& def, int capacity,
                     const QString& path) override;
    int readInt(const QString& section, const QString& key, int def, const QString& path) override;
    bool writeText(const QString& section, const QString& key, const QString& value,
                   const QString& path) override;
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
QString fromCp932(const QByteArray& bytes);
