// The per-user settings store: text values by application, section and key.
#pragma once

#include "inicache.h"

#include <QString>

#include <utility>
#include <vector>

class UserSettings {
public:
    virtual ~UserSettings() = default;
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& def = QString()) = 0;
    // False when the value could not be stored (the player is told at shut-down).
    virtual bool save(const QString& app, const QString& section, const QString& key,
                      const QString& value) = 0;
    // Several keys of one section in one replace of the store: all of them or none.
    virtual bool saveMany(const QString& app, const QString& section,
                          const std::vector<std::pair<QString, QString>>& values) = 0;
};

// $XDG_CONFIG_HOME/<app>/<app>.ini (~/.config by default). The file stands in for the maker's
// registry key and is shared with other programs, so it is edited line by line: keys are
// matched without regard to case, lines we do not own keep their bytes, a value is written
// only when it changes, and a file we cannot parse (NUL bytes, over the size limit, not read
// in full) is never rewritten. Values we write are UTF-8; a value that is not valid UTF-8
// was written by another program and is read as CP932.
class IniUserSettings : public UserSettings {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& def = QString()) override;
    bool save(const QString& app, const QString& section, const QString& key,
              const QString& value) override;
    bool saveMany(const QString& app, const QString& section,
                  const std::vector<std::pair<QString, QString>>& values) override;

    // The file that holds the settings of app.
    static QString fileFor(const QString& app);

private:
    IniCache m_cache{true};   // a text editor may have put a UTF-8 byte order mark in front
};

QString GetUserSetting(UserSettings& s, const QString& app, const QString& section,
                       const QString& key, const QString& def = QString());
bool SaveUserSetting(UserSettings& s, const QString& app, const QString& section,
                     const QString& key, const QString& value);
