// A temporary program folder, removed with its contents at the end of the test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempProgDir {
public:
    TempProgDir();
    bool isValid() const { return m_dir.isValid(); }
    // The folder, ending in "/".
    QString path() const;
    // path() followed by name.
    QString file(const QString& name) const;
    // Writes bytes to name (creating folders on the way); returns the full path.
    QString write(const QString& name, const QByteArray& bytes) const;
    // The bytes of name, empty when it cannot be read.
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
