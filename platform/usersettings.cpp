// Per-user settings in a shared INI file, edited line by line.
#include "usersettings.h"

#include "inicore.h"
#include "inifile.h"

#include <QDir>
#include <QStringDecoder>

namespace {

// Keeps per-user settings as lines of one INI file for each application. Reading and saving both
// start from the cached file: get finds a key's raw bytes and decodes them, while saveMany checks
// every pair, gathers those that change and replaces the file once. save is a saveMany of one
// pair, and the free functions at the end only forward to the store they are given.
QString decodeValue(std::string_view bytes) {
    // Stateless makes a sequence cut short at the end count as an error, so one call settles
    // whether the bytes are UTF-8. ConvertInitialBom keeps a leading U+FEFF as part of the value.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return fromCp932(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A line break or NUL cannot be stored in a line of the file.
bool fitsOnALine(const QString& s) {
    return !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n')) && !s.contains(QChar(0));
}

bool usableName(const QString& s) { return !s.isEmpty() && fitsOnALine(s) && s.trimmed() == s; }

}  // namespace

QString IniUserSettings::fileFor(const QString& app) {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is not meant to be used, by the rules of the variable.
    if (home.isEmpty() || QDir::isRelativePath(home)) home = QDir::homePath() + QStringLiteral("/.config");
    return home + QLatin1Char('/') + app + QLatin1Char('/') + app + QStringLiteral(".ini");
}

QString IniUserSettings::get(const QString& app, const QString& section, const QString& key,
                             const QString& def) {
    const IniLoad file = m_cache.load(fileFor(app));
    if (!file.text || file.text->holdsNul) return def;
    const auto found = file.text->find(section.toUtf8().toStdString(), key.toUtf8().toStdString());
    // A key that is present with an empty value gives an empty string, not def.
    return found ? decodeValue(*found) : def;
}

bool IniUserSettings::save(const QString& app, const QString& section, const QString& key,
                           const QString& value) {
    return saveMany(app, section, {{key, value}});
}

bool IniUserSettings::saveMany(const QString& app, const QString& section,
                               const std::vector<std::pair<QString, QString>>& values) {
    const QString path = fileFor(app);
    const IniLoad file = m_cache.load(path);
    if (file.state == IniFileState::Unusable || (file.text && file.text->holdsNul)) return false;

    const std::string s = section.toUtf8().toStdString();
    // A ']' inside the name would close the section header early, and the value could not be found
    // again.
    const bool sectionReadsBack = usableName(section) && !section.contains(QLatin1Char(']'));
    if (!sectionReadsBack) return false;
    std::vector<inicore::Assignment> writes;
    for (const auto& [key, value] : values) {
        const std::string k = key.toUtf8().toStdString();
        if (file.text) {
            const auto found = file.text->find(s, k);
            // Compared as decoded text, so a CP932 value that already reads the same keeps its
            // bytes. This comes before the key and value checks, so an unchanged pair is never
            // refused.
            if (found && decodeValue(*found) == value) continue;   // written only when it changes
        }
        const QByteArray utf8 = value.toUtf8();
        // Text that UTF-8 cannot carry (a lone surrogate) would come back as something else.
        const bool keyReadsBack = usableName(key) && !key.contains(QLatin1Char('=')) &&
                                  !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('['));
        // Leaving here drops the pairs already gathered; nothing has been written yet, which keeps
        // the save all or none.
        if (!keyReadsBack || !fitsOnALine(value) || QString::fromUtf8(utf8) != value) return false;
        writes.push_back({s, k, inicore::storedForm(utf8.toStdString())});
    }
    // Nothing to change counts as success, and the file is not touched.
    if (writes.empty()) return true;

    std::string updated;
    std::string_view body;
    if (file.text) {
        // updateMany gets only the body, so the bytes ahead of bodyStart are copied over first.
        // Without file text both parts stay empty and the file is built from the assignments
        // alone.
        updated = file.text->bytes.substr(0, file.text->bodyStart);
        body = file.text->body();
    }
    updated += inicore::updateMany(body, writes);
    return m_cache.replace(path, updated);
}

QString GetUserSetting(UserSettings& s, const QString& app, const QString& section, const QString& key,
                       const QString& def) {
    return s.get(app, section, key, def);
}

bool SaveUserSetting(UserSettings& s, const QString& app, const QString& section, const QString& key,
                     const QString& value) {
    return s.save(app, section, key, value);
}
