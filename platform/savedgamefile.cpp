// A game in progress kept on disk in one atomic replace.
#include "savedgamefile.h"

#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Skips the disk when the text equals what this run last wrote, and otherwise replaces or removes
// the file. keep() and remove() maintain that memory in m_kept and m_known, while read() goes to
// the disk and leaves it untouched.
bool SavedGameFile::keep(const std::string& text) {
    if (m_path.isEmpty()) return true;
    if (m_known && text == m_kept) return true;
    if (text.empty()) {
        remove();
        return true;
    }
    // QSaveFile does not create missing folders, so open() would fail without this.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile out(m_path);
    const bool written = out.open(QIODevice::WriteOnly) &&
                         out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                         out.commit();
    // After a failure the next keep() writes again, even for a text equal to m_kept.
    m_known = written;
    if (written) m_kept = text;
    return written;
}

void SavedGameFile::remove() {
    if (m_path.isEmpty()) return;
    QFile::remove(m_path);
    m_kept.clear();
    // Known and empty: another keep() with an empty text returns early.
    m_known = true;
}

SavedGameFile::Contents SavedGameFile::read() const {
    Contents c;
    if (m_path.isEmpty() || !QFileInfo::exists(m_path)) return c;
    qint64 size = 0;
    const std::optional<QByteArray> bytes = readRegularFile(m_path, kMaxBytes, &size);
    if (!bytes || size > kMaxBytes) {
        c.state = Contents::Damaged;
        return c;
    }
    c.state = Contents::Text;
    c.text = bytes->toStdString();
    return c;
}
