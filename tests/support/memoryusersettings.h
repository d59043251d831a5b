// Per-user settings held in memory, keys matched without regard to case like the real store.
#pragma once

#include "usersettings.h"

#include <map>
#include <vector>

class MemoryUserSettings : public UserSettings {
public:
    struct Save {
        QString app, section, key, value;
        bool operator==(const Save&) const = default;
    };

    QString get(const QString& app, const QString& section, const QString& key,
                const QString& def = QString()) override;
    // Every call is recorded in saves; the value is kept unless failSaves is set.
    bool save(const QString& app, const QString& section, const QString& key, const QString& value) override;
    // Recorded as one entry of batches, and as a save of each key.
    bool saveMany(const QString& app, const QString& section,
                  const std::vector<std::pair<QString, QString>>& values) override;
    std::vector<std::vector<Save>> batches;

    // Puts a value in without recording it as a save (the state before the test).
    void preset(const QString& app, const QString& section, const QString& key, const QString& value);
    bool contains(const QString& app, const QString& section, const QString& key) const;

    std::vector<Save> saves;
    // Makes every save fail (a full disk, a read-only file): save returns false, stores nothing.
    bool failSaves = false;

private:
    static QString slot(const QString& app, const QString& section, const QString& key);
    std::map<QString, QString> m_values;
};
