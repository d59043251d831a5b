// The in-memory settings store.
#include "memoryusersettings.h"

// Keeps settings in one map whose key joins app, section and key in lower case. The zero character
// between the parts keeps "ab" + "c" apart from "a" + "bc". Reads, saves and presets all build
// their key here, so they agree on case.
QString MemoryUserSettings::slot(const QString& app, const QString& section, const QString& key) {
    return app.toLower() + QChar(0) + section.toLower() + QChar(0) + key.toLower();
}

QString MemoryUserSettings::get(const QString& app, const QString& section, const QString& key,
                                const QString& def) {
    const auto it = m_values.find(slot(app, section, key));
    return it == m_values.end() ? def : it->second;
}

bool MemoryUserSettings::saveMany(const QString& app, const QString& section,
                                  const std::vector<std::pair<QString, QString>>& values) {
    std::vector<Save> batch;
    for (const auto& [key, value] : values) batch.push_back({app, section, key, value});
    // Recorded before failSaves is looked at, so a failed batch is seen as well.
    batches.push_back(batch);
    if (failSaves) {
        // Logs the saves directly and stores none of them, so a batch is kept whole or not at all.
        for (const Save& s : batch) saves.push_back(s);
        return false;
    }
    // save does the logging here; adding to saves in this loop too would record each key twice.
    for (const auto& [key, value] : values) save(app, section, key, value);
    return true;
}

bool MemoryUserSettings::save(const QString& app, const QString& section, const QString& key,
                              const QString& value) {
    saves.push_back({app, section, key, value});
    if (failSaves) return false;
    m_values[slot(app, section, key)] = value;
    return true;
}

void MemoryUserSettings::preset(const QString& app, const QString& section, const QString& key,
                                const QString& value) {
    m_values[slot(app, section, key)] = value;
}

bool MemoryUserSettings::contains(const QString& app, const QString& section, const QString& key) const {
    return m_values.count(slot(app, section, key)) > 0;
}
