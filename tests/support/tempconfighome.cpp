// The temporary configuration home for settings tests.
#include "tempconfighome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Redirects XDG_CONFIG_HOME for the lifetime of the object and reads or writes settings files
// below the temporary folder. Create it before the code under test looks up its configuration
// path.
TempConfigHome::TempConfigHome() {
    m_hadOld = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
}

TempConfigHome::~TempConfigHome() {
    // An unset variable and an empty one both read back as empty bytes, so m_hadOld decides
    // between restoring and unsetting.
    if (m_hadOld)
        qputenv("XDG_CONFIG_HOME", m_old);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempConfigHome::settingsFile(const QString& app) const {
    return m_dir.path() + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini");
}

bool TempConfigHome::writeSettings(const QString& app, const QByteArray& bytes) const {
    const QString file = settingsFile(app);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QFile f(file);
    // A short write counts as failure, not just a failed open.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray TempConfigHome::readSettings(const QString& app) const {
    QFile f(settingsFile(app));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}
