// The per-user settings store: text values by application, section and key.
#pragma once

#include <QString>

class UserSettings {
public:
    virtual ~UserSettings() = default;
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& def = QString()) = 0;
    virtual void save(const QString& app, const QString& section, const QString& key,
                      const QString& value) = 0;
};

// $XDG_CONFIG_HOME/<app>/<app>.ini through QSettings; keys matched without regard to case.
class QtUserSettings : public UserSettings {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& def = QString()) override;
    void save(const QString& app, const QString& section, const QString& key,
              const QString& value) override;
};

QString GetUserSetting(UserSettings& s, const QString& app, const QString& section,
                       const QString& key, const QString& def = QString());
void SaveUserSetting(UserSettings& s, const QString& app, const QString& section,
                     const QString& key, const QString& value);
