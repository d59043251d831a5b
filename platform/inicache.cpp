// The kept copies of INI files and their atomic replacement.
#include "inicache.h"

#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file changed twice within one tick of the file system's clock keeps its time; a copy read
// this soon after the file's time is checked against the bytes again. FAT's clock is the
// coarsest we may meet: two seconds.
constexpr std::int64_t kSameTickNs = 2'000'000'000;

// The program reads a handful of files: the shared INI, the settings INI, the score file and
// the per-user file.
constexpr std::size_t kMaxEntries = 8;

std::int64_t wallClockNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

IniFileStamp stampOf(const struct stat& st) {
    return {static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_dev)};
}

// The whole file, or false when it cannot be opened, is too large, or changed while it was read.
bool readWhole(const QByteArray& native, std::string& out, IniFileStamp& stamp) {
    // O_NONBLOCK: should the path have become a pipe since it was looked at, open must not hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat before {};
    bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && before.st_size <= IniCache::kMaxBytes;
    if (ok) {
        const auto expected = static_cast<std::size_t>(before.st_size);
        out.resize(expected + 1);   // one byte more shows a file that grew
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        struct stat after {};
        ok = ok && got == expected && ::fstat(fd, &after) == 0 && stampOf(before) == stampOf(after);
        out.resize(got);
        stamp = stampOf(before);
    }
    ::close(fd);
    return ok;
}

}  // namespace

IniLoad IniCache::load(const QString& path) {
    if (path.isEmpty()) return {};
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int err = errno;
        forget(path);
        return {(err == ENOENT || err == ENOTDIR) ? IniFileState::Missing : IniFileState::Unusable, nullptr};
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxBytes) {
        forget(path);
        return {IniFileState::Unusable, nullptr};
    }
    const IniFileStamp now = stampOf(st);
    std::shared_ptr<const IniText> kept;
    if (Entry* e = entryFor(path); e && e->stamp == now) {
        e->lastUse = ++m_uses;
        if (e->stamp.mtimeNs + kSameTickNs < e->readAtNs) return {IniFileState::Read, e->text};
        kept = e->text;
    }

    const std::int64_t readAt = wallClockNs();
    std::string bytes;
    IniFileStamp read{};
    if (!readWhole(native, bytes, read)) {
        forget(path);
        return {IniFileState::Unusable, nullptr};
    }
    // The bytes of a young copy are usually still the same: its index is kept.
    std::shared_ptr<const IniText> text = (kept && kept->bytes == bytes) ? kept : parse(std::move(bytes));
    keep(path, read, readAt, text);
    return {IniFileState::Read, text};
}

bool IniCache::replace(const QString& path, const std::string& bytes) {
    if (path.isEmpty() || static_cast<std::int64_t>(bytes.size()) > kMaxBytes) return false;
    // The file is replaced by a new one, which would slip past a read-only mark; refuse as Windows does.
    const short attributes = F_Exists(path);
    if (attributes & (0x01 | 0x10)) return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;

    const std::int64_t writtenAt = wallClockNs();
    // QSaveFile follows a symbolic link and replaces its target, keeping the target's permissions.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        forget(path);
        return false;
    }

    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size == static_cast<off_t>(bytes.size())) {
        keep(path, stampOf(st), writtenAt, parse(bytes));
    } else {
        forget(path);
    }
    return true;
}

IniCache::Entry* IniCache::entryFor(const QString& path) {
    for (Entry& e : m_entries)
        if (e.path == path) return &e;
    return nullptr;
}

void IniCache::forget(const QString& path) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.path == path; });
}

void IniCache::keep(const QString& path, const IniFileStamp& stamp, std::int64_t readAtNs,
                    std::shared_ptr<const IniText> text) {
    Entry* e = entryFor(path);
    if (!e) {
        if (m_entries.size() >= kMaxEntries) {
            auto oldest = m_entries.begin();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
                if (it->lastUse < oldest->lastUse) oldest = it;
            m_entries.erase(oldest);
        }
        m_entries.push_back({});
        e = &m_entries.back();
        e->path = path;
    }
    e->stamp = stamp;
    e->readAtNs = readAtNs;
    e->lastUse = ++m_uses;
    e->text = std::move(text);
}

std::shared_ptr<const IniText> IniCache::parse(std::string bytes) const {
    auto text = std::make_shared<IniText>();
    text->bytes = std::move(bytes);
    if (m_skipUtf8Bom && text->bytes.starts_with("\xEF\xBB\xBF")) text->bodyStart = 3;
    text->index = inicore::Index(text->body());
    text->holdsNul = text->bytes.find('\0') != std::string::npos;
    return text;
}
