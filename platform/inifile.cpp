// INI files on disk in CP932: reading with defaults and capacities, atomic writing.
#include "inifile.h"

#include "inicore.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

const char* const kCp932 = "windows-31j";

std::string cp932Name(const QString& name) { return toCp932(name).toStdString(); }

// Printable ASCII and tabs are the same bytes in CP932. (Not every control character: the
// converter swaps 0x1A, 0x1C and 0x7F, and those keep going through it.)
bool isPlainAscii(char16_t c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; }

bool isPlainAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isPlainAscii(c.unicode()); });
}

bool isPlainAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return isPlainAscii(static_cast<char16_t>(static_cast<unsigned char>(c))); });
}

}  // namespace

QByteArray toCp932(const QString& text) {
    // Most names and values are plain ASCII, and a converter is costly to open.
    if (isPlainAscii(text)) return text.toLatin1();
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
    if (isPlainAscii(bytes)) return QString::fromLatin1(bytes);
    QStringDecoder dec(kCp932, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

IniRead DiskIniFile::readText(const QString& section, const QString& key, const QString& def,
                              int capacity, const QString& path) {
    IniRead r;
    if (capacity <= 0) return r;
    const auto found = lookup(section, key, path);
    const std::string value = found ? *found : toCp932(def).toStdString();
    const std::string cut = inicore::cutCp932(value, static_cast<std::size_t>(capacity - 1));
    r.buffer = QByteArray(cut.data(), static_cast<qsizetype>(cut.size()));
    r.buffer.append(QByteArray(capacity - static_cast<int>(cut.size()), '\0'));
    r.length = static_cast<int>(cut.size());
    return r;
}

int DiskIniFile::readInt(const QString& section, const QString& key, int def, const QString& path) {
    const auto found = lookup(section, key, path);
    // An empty value counts as missing; text that does not start with a number is 0.
    if (!found || found->empty()) return def;
    return inicore::leadingInt(*found, 0);
}

bool DiskIniFile::writeText(const QString& section, const QString& key, const QString& value,
                            const QString& path) {
    return writeRaw(path, {IniWrite{section, key, toCp932(value)}});
}

std::optional<QByteArray> DiskIniFile::readRaw(const QString& section, const QString& key, const QString& path) {
    const auto found = lookup(section, key, path);
    if (!found) return std::nullopt;
    return QByteArray(found->data(), static_cast<qsizetype>(found->size()));
}

bool DiskIniFile::writeRaw(const QString& path, const std::vector<IniWrite>& writes) {
    if (path.isEmpty()) return false;
    const IniLoad file = m_cache.load(path);
    // A file we cannot read in full is never rewritten: that would throw away its other lines.
    if (file.state == IniFileState::Unusable) return false;

    std::vector<inicore::Assignment> assignments;
    assignments.reserve(writes.size());
    for (const IniWrite& w : writes)
        assignments.push_back({cp932Name(w.section), cp932Name(w.key), w.value.toStdString()});
    const std::string_view before = file.text ? std::string_view(file.text->bytes) : std::string_view();
    std::string updated = inicore::updateMany(before, assignments);
    // Nothing to change: the file is left as it is, not even touched.
    if (file.text && updated == before) return true;
    return m_cache.replace(path, updated);
}

std::optional<std::string> DiskIniFile::lookup(const QString& section, const QString& key, const QString& path) {
    const IniLoad file = m_cache.load(path);
    if (!file.text) return std::nullopt;
    const auto found = file.text->find(cp932Name(section), cp932Name(key));
    if (!found) return std::nullopt;
    return std::string(*found);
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
