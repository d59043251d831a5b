// The temporary configuration home for settings tests.
#include "tempconfighome.h"

#include <QFile>
#include <QSettings>

TempConfigHome::TempConfigHome() {
    m_hadOld = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    // QSettings reads the variable once per process; setPath makes a later folder take effect too.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

TempConfigHome::~TempConfigHome() {
    if (m_hadOld)
        qputenv("XDG_CONFIG_HOME", m_old);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempConfigHome::settingsFile(const QString& app) const {
    return m_dir.path() + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini");
}
