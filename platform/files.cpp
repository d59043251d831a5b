// File attributes, the last-occurrence search, path helpers and the program's file search.
#include "files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Looks up paths by name and reads regular files within a size limit. searchFile and
// anyFileMatches go by name, while readRegularFile, openRegularFile and fileContentHash share
// openRegular, which opens first and then checks the descriptor, so the file checked is the file
// read. Descriptors are closed where they are used, except that openRegularFile hands its own to
// the caller.
short F_Exists(const QString& path) {
    if (path.isEmpty()) return 0;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return 0;
    // Whatever is not a folder gets 0x20, devices included, and stat follows links, so a link
    // reports its target. A read-only file gives 0x21.
    short bits = S_ISDIR(st.st_mode) ? 0x10 : 0x20;
    // Mode bits as well as access(): root may write anything, yet a file with no write bit
    // is what a user means by read-only.
    if (::access(native.constData(), W_OK) != 0 || (st.st_mode & 0222) == 0) bits |= 0x01;
    return bits;
}

int LastPos(const QString& text, const QString& find) {
    if (find.isEmpty() || text.isEmpty()) return 0;
    int result = 0;
    for (;;) {
        // result is both the 1-based answer and the 0-based start of the next search, one past the
        // last match. For "aa" in "aaa" it goes 0, 1, 2, and the search from 2 finds nothing, so
        // the answer is 2.
        const qsizetype at = text.indexOf(find, result);
        if (at < 0) return result;
        result = static_cast<int>(at) + 1;
    }
}

QString QelDelim(const QString& s) {
    return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/');
}

QString fileNameOf(const QString& path) {
    // A missing separator gives -1, so the later of the two wins: "a/b\c" gives "c". A path ending
    // in a separator gives an empty name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString searchFile(const QString& name, const QString& progDir) {
    if (name.isEmpty()) return QString();
    const QFileInfo direct(name);
    // An absolute name is taken or refused as it stands; the folders below are never tried for it.
    if (direct.isAbsolute()) return direct.isFile() ? QDir::cleanPath(direct.absoluteFilePath()) : QString();

    QStringList folders;
    if (!progDir.isEmpty()) folders << progDir;
    folders << QDir::currentPath();
    const QString pathVar = qEnvironmentVariable("PATH");
    for (const QString& p : pathVar.split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << p;

    // The first match wins, so a file in the program folder hides one of the same name in the
    // current folder or PATH.
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), name);
        if (candidate.isFile()) return QDir::cleanPath(candidate.absoluteFilePath());
    }
    return QString();
}

bool anyFileMatches(const QString& path) {
    if (path.isEmpty()) return false;
    const QString pattern = fileNameOf(path);
    const bool wild = pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
    if (!wild) return QFileInfo(path).isFile();
    // Wildcards count in the last part only. The folder keeps its separator, and is empty for a
    // bare pattern, which then searches the current folder.
    const QString folder = path.left(path.size() - pattern.size());
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    return !dir.entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

namespace {

// A regular file opened read-only, and its size; -1 for anything else. O_NONBLOCK: opening a FIFO
// with no writer, or a device, returns at once instead of waiting.
int openRegular(const QString& path, qint64& size) {
    if (path.isEmpty()) return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    // The check uses the open descriptor, not the path, so swapping the file after the open cannot
    // change the outcome.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

}  // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, qint64* fileSize) {
    if (maxBytes < 0) return std::nullopt;
    qint64 size = 0;
    const int fd = openRegular(path, size);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> out;
    // The one byte beyond the limit tells the caller that the file is too large: with maxBytes 10,
    // a file of 25 bytes gives 11 and one of 4 gives 4. The size at opening also bounds the
    // buffer.
    const qint64 want = std::min<qint64>(maxBytes + 1, size);
    QByteArray bytes(static_cast<qsizetype>(want), Qt::Uninitialized);
    qint64 got = 0;
    bool failed = false;
    while (got < want) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(want - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        // An early end is no failure: a file that shrank gives the bytes there were, while
        // fileSize still reports the size at opening. After a read error fileSize is left
        // untouched.
        if (n <= 0) break;
        got += n;
    }
    if (!failed) {
        bytes.truncate(static_cast<qsizetype>(got));
        out = std::move(bytes);
        if (fileSize) *fileSize = size;
    }
    ::close(fd);
    return out;
}

int openRegularFile(const QString& path, qint64 maxBytes) {
    if (maxBytes < 0) return -1;
    qint64 size = 0;
    const int fd = openRegular(path, size);
    if (fd >= 0 && size > maxBytes) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string fileContentHash(const QString& path, qint64 maxBytes, const std::atomic<bool>* stop) {
    const int fd = openRegularFile(path, maxBytes);
    if (fd < 0) return {};
    // A piece at a time: hashing a large picture holds a megabyte of it, not the whole file.
    constexpr qint64 kPiece = 1024 * 1024;
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 total = 0;
    bool whole = false;
    // Only reaching the end of the file sets whole, so a stop, a read error or an excess of bytes
    // never yields the hash of a part. An empty file does reach its end and gives a proper hash,
    // not an empty string.
    while (!(stop && stop->load())) {
        const ssize_t n = ::read(fd, piece.data(), std::size_t(kPiece));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (n == 0) {
            whole = true;
            break;
        }
        total += n;
        // The size check at opening cannot see later growth, so the bytes are counted again as
        // they are read.
        if (total > maxBytes) break;   // grown since it was opened
        hash.addData(QByteArrayView(piece.constData(), n));
    }
    ::close(fd);
    if (!whole) return {};
    return hash.result().toHex().toStdString();
}
