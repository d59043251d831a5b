// The temporary program folder.
#include "tempprogdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Gives a test its own folder and resolves every name against it, so write and read agree on the
// file.
TempProgDir::TempProgDir() = default;

QString TempProgDir::path() const {
    QString p = m_dir.path();
    // file joins by plain appending and relies on this slash.
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

QString TempProgDir::file(const QString& name) const { return path() + name; }

QString TempProgDir::write(const QString& name, const QByteArray& bytes) const {
    const QString full = file(name);
    // Lets name hold subfolders, as in "a/b.txt"; opening the file would not create them.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return full;
}

QByteArray TempProgDir::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}
