// File tests and searches: attributes, last occurrence, folder delimiter, search path.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <string>

// 0 when nothing is at path, else attribute bits: 0x10 folder, 0x20 file, 0x01 read-only.
short F_Exists(const QString& path);

// 1-based position of the last occurrence of find in text (overlaps allowed), 0 when none.
int LastPos(const QString& text, const QString& find);

// s with the path delimiter "/" appended unless it already ends in one ("/" for "").
QString QelDelim(const QString& s);

// The part of a path after its last "\" or "/" (the whole path when it holds neither).
QString fileNameOf(const QString& path);

// The search for a file given without a path: the program folder, the current folder,
// then the folders of PATH. Empty when found nowhere.
QString searchFile(const QString& name, const QString& progDir);

// True when a plain file search for path finds at least one file (pictures are only
// loaded from names that match a file).
bool anyFileMatches(const QString& path);

// The first maxBytes + 1 bytes of the regular file at path (all of a smaller one), and its size
// in fileSize. The file is opened without blocking and checked once open, not by its name
// before: a FIFO, device, socket or folder, or one put in the file's place after a look at
// its name, gives nothing at once, as an unreadable file does.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, qint64* fileSize = nullptr);

// The regular file at path opened read-only, as readRegularFile opens it (without waiting, and
// checked once open: a FIFO, device, socket or folder gives -1 at once), and no larger than
// maxBytes; -1 when it cannot be opened. The caller closes the descriptor.
int openRegularFile(const QString& path, qint64 maxBytes);

// The hash of a regular file's whole content (BLAKE2b-256, 64 hex digits), read as
// openRegularFile opens it, a piece at a time; empty when the file cannot be read or is larger
// than maxBytes, and when stop is set before the end (looked at between pieces).
std::string fileContentHash(const QString& path, qint64 maxBytes, const std::atomic<bool>* stop = nullptr);

