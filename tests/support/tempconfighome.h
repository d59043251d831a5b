// Points XDG_CONFIG_HOME at a temporary folder so QSettings never touches the real one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempConfigHome {
public:
    // Sets XDG_CONFIG_HOME (and the QSettings user path) to a fresh temporary folder.
    // The variable gets its old value back on destruction; the QSettings path does not, so a
    // later test can never write into the real configuration folder.
    TempConfigHome();
    ~TempConfigHome();
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    QString path() const { return m_dir.path(); }
    // The file QtUserSettings uses for app.
    QString settingsFile(const QString& app) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld = false;
};
