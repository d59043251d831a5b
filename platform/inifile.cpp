// INI files on disk in CP932: reading with defaults and capacities, atomic writing.
#include "inifile.h"

#include "files.h"
#include "inicore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

// Settings files are a few kilobytes; anything far larger is not ours and is not read.
constexpr qint64 kMaxIniBytes = 16 * 1024 * 1024;

const char* const kCp932 = "windows-31j";

enum class FileState { Missing, Read, Unusable };

FileState readFileBytes(const QString& path, std::string& out) {
    out.clear();
    if (path.isEmpty()) return FileState::Missing;
    QFileInfo info(path);
    if (!info.exists()) return FileState::Missing;
    if (!info.isFile() || info.size() > kMaxIniBytes) return FileState::Unusable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return FileState::Unusable;
    const QByteArray bytes = f.read(kMaxIniBytes + 1);
    if (bytes.size() > kMaxIniBytes || f.error() != QFileDevice::NoError) return FileState::Unusable;
    out.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return FileState::Read;
}

std::optional<std::string> lookupInFile(const QString& section, const QString& key, const QString& path) {
    std::string bytes;
    if (readFileBytes(path, bytes) != FileState::Read) return std::nullopt;
    const QByteArray s = toCp932(section);
    const QByteArray k = toCp932(key);
    return inicore::lookup(bytes, s.toStdString(), k.toStdString());
}

}  // namespace

QByteArray toCp932(const QString& text) {
    QStringEncoder whole(kCp932);
    QByteArray out = whole.encode(text);
    if (!whole.hasError()) return out;

    // The converter puts FC FC where CP932 has no character; we want "?" as Windows writes.
    out.clear();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) len = 2;
        const QStringView ch = QStringView(text).mid(i, len);
        QStringEncoder enc(kCp932, QStringConverter::Flag::Stateless);
        const QByteArray b = enc.encode(ch);
        out += (enc.hasError() || b.isEmpty()) ? QByteArray("?") : b;
        i += len;
    }
    return out;
}

std::optional<QByteArray> toCp932Exact(const QString& text) {
    QStringEncoder enc(kCp932, QStringConverter::Flag::Stateless);
    const QByteArray bytes = enc.encode(text);
    if (enc.hasError() || fromCp932(bytes) != text) return std::nullopt;
    return bytes;
}

QString fromCp932(const QByteArray& bytes) {
    QStringDecoder dec(kCp932, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

IniRead DiskIniFile::readText(const QString& section, const QString& key, const QString& def,
                              int capacity, const QString& path) {
    IniRead r;
    if (capacity <= 0) return r;
    const auto found = lookupInFile(section, key, path);
    const std::string value = found ? *found : toCp932(def).toStdString();
    const std::string cut = inicore::cutCp932(value, static_cast<std::size_t>(capacity - 1));
    r.buffer = QByteArray(cut.data(), static_cast<qsizetype>(cut.size()));
    r.buffer.append(QByteArray(capacity - static_cast<int>(cut.size()), '\0'));
    r.length = static_cast<int>(cut.size());
    return r;
}

int DiskIniFile::readInt(const QString& section, const QString& key, int def, const QString& path) {
    const auto found = lookupInFile(section, key, path);
    // An empty value counts as missing; text that does not start with a number is 0.
    if (!found || found->empty()) return def;
    return inicore::leadingInt(*found, 0);
}

bool DiskIniFile::writeText(const QString& section, const QString& key, const QString& value,
                            const QString& path) {
    return writeRaw(path, {IniWrite{section, key, toCp932(value)}});
}

std::optional<QByteArray> DiskIniFile::readRaw(const QString& section, const QString& key, const QString& path) {
    const auto found = lookupInFile(section, key, path);
    if (!found) return std::nullopt;
    return QByteArray(found->data(), static_cast<qsizetype>(found->size()));
}

bool DiskIniFile::writeRaw(const QString& path, const std::vector<IniWrite>& writes) {
    if (path.isEmpty()) return false;
    std::string bytes;
    // A file we cannot read in full is never rewritten: that would throw away its other lines.
    if (readFileBytes(path, bytes) == FileState::Unusable) return false;
    // The file is replaced by a new one, which would slip past a read-only mark; refuse as Windows does.
    if (F_Exists(path) & 0x01) return false;

    std::string updated = std::move(bytes);
    for (const IniWrite& w : writes)
        updated = inicore::update(updated, toCp932(w.section).toStdString(), toCp932(w.key).toStdString(),
                                  w.value.toStdString());

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(updated.data(), static_cast<qint64>(updated.size())) != static_cast<qint64>(updated.size())) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString CutNul(const QByteArray& text, int n) {
    if (n > 0) return fromCp932(text.left(n));
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) return fromCp932(text.left(nul));
    // Only spaces are trimmed, not tabs or line breaks.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == ' ') ++from;
    while (to > from && text[to - 1] == ' ') --to;
    return fromCp932(text.mid(from, to - from));
}

QString ReadIniText(IniFile& ini, const QString& section, const QString& key, const QString& def,
                    int capacity, const QString& path) {
    const IniRead r = ini.readText(section, key, def, capacity, path);
    return CutNul(r.buffer, r.length);
}

int ReadIniInt(IniFile& ini, const QString& section, const QString& key, int def, const QString& path) {
    return ini.readInt(section, key, def, path);
}

bool WriteIniText(IniFile& ini, const QString& section, const QString& key, const QString& value,
                  const QString& path) {
    return ini.writeText(section, key, value, path);
}
