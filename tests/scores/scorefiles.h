// Score files for the tests: records no decoding gives back, and files that cannot be written.
#pragma once

#include "inifile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <ostream>
#include <string>

namespace scorefiles {

// The CP932 bytes of a text written here in UTF-8.
inline std::string cp(const char* utf8) { return toCp932(QString::fromUtf8(utf8)).toStdString(); }

// A lead byte without its trail byte, bytes that stand for no character (A0, FD, FE, FF), and
// a double-byte code CP932 leaves unassigned.
inline const std::string kLoneLead = "500,,Ab\x81";
inline const std::string kNoCharBytes = "400,,\xA0\xFD\xFE\xFF";
inline const std::string kUnassigned = "300,,\x85\x40";
// Longer than a read with the record capacity (999) hands back.
inline const std::string kLong = "300,," + std::string(1500, '\x82') + "\xA0";

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A score file the program cannot write, made at path over the given content.
struct Unwritable {
    const char* name;
    std::function<void(const QString& path, const QByteArray& content)> make;
};

inline void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.name; }

inline const Unwritable kReadOnly{"ReadOnly", [](const QString& path, const QByteArray& content) {
                                      writeFile(path, content);
                                      QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup |
                                                                      QFile::ReadOther);
                                  }};
inline const Unwritable kFolder{"Folder", [](const QString& path, const QByteArray&) { QDir().mkpath(path); }};
// Beyond any size the settings code reads.
inline const Unwritable kOversized{"Oversized", [](const QString& path, const QByteArray& content) {
                                       writeFile(path, content + QByteArray(17 * 1024 * 1024, 'x'));
                                   }};

}  // namespace scorefiles
