// Per-user settings in QSettings' INI store, keys found without regard to case.
#include "usersettings.h"

#include <QSettings>
#include <QStringList>

namespace {

// The key as it is stored, when one differs from key only in letter case.
QString storedKey(QSettings& s, const QString& key) {
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return QString();
}

}  // namespace

QString QtUserSettings::get(const QString& app, const QString& section, const QString& key,
                            const QString& def) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
    s.beginGroup(section);
    const QString k = storedKey(s, key);
    if (k.isEmpty()) return def;
    return s.value(k).toString();
}

void QtUserSettings::save(const QString& app, const QString& section, const QString& key,
                          const QString& value) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, app, app);
    s.beginGroup(section);
    const QString k = storedKey(s, key);
    s.setValue(k.isEmpty() ? key : k, value);
    s.endGroup();
    s.sync();
}

QString GetUserSetting(UserSettings& s, const QString& app, const QString& section, const QString& key,
                       const QString& def) {
    return s.get(app, section, key, def);
}

void SaveUserSetting(UserSettings& s, const QString& app, const QString& section, const QString& key,
                     const QString& value) {
    s.save(app, section, key, value);
}
