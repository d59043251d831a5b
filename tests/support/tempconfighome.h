// Points XDG_CONFIG_HOME at a temporary folder so a test never touches the real settings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempConfigHome {
public:
    // Sets XDG_CONFIG_HOME to a fresh temporary folder; the variable gets its old value back on
    // destruction.
    TempConfigHome();
    ~TempConfigHome();
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    QString path() const { return m_dir.path(); }
    // The file the per-user settings of app live in: <folder>/<app>/<app>.ini.
    QString settingsFile(const QString& app) const;
    // Puts bytes into that file (creating its folder); false when that fails.
    bool writeSettings(const QString& app, const QByteArray& bytes) const;
    // The bytes of that file, empty when it cannot be read.
    QByteArray readSettings(const QString& app) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld = false;
};
