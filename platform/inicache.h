// INI files as last read or written, kept by path, size and time, and replaced atomically.
#pragma once

#include "inicore.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of an INI file and the index of its values.
struct IniText {
    std::string bytes;
    std::size_t bodyStart = 0;   // past a UTF-8 byte order mark, when the cache was told to skip one
    inicore::Index index;        // built over body()
    bool holdsNul = false;

    std::string_view body() const { return std::string_view(bytes).substr(bodyStart); }
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const {
        return index.find(body(), section, key);
    }
};

enum class IniFileState {
    Missing,    // nothing at the path: reads give defaults, a write creates the file
    Read,
    Unusable,   // a folder, too large, or not read in full: reads give defaults, never rewritten
};

// What tells one version of a file from the next.
struct IniFileStamp {
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const IniFileStamp&) const = default;
};

struct IniLoad {
    IniFileState state = IniFileState::Missing;
    std::shared_ptr<const IniText> text;   // set when state is Read
};

class IniCache {
public:
    // Settings files are a few kilobytes; anything larger is not ours and is not read.
    static constexpr std::int64_t kMaxBytes = 1024 * 1024;

    explicit IniCache(bool skipUtf8Bom = false) : m_skipUtf8Bom(skipUtf8Bom) {}

    // The file's text, parsed again only when its size, time or inode differ from the copy kept
    // (or when the copy is so young that an edit could have kept the same time).
    IniLoad load(const QString& path);

    // Replaces the file with bytes in one step (a temporary file, then a rename; through a
    // symbolic link to its target), creating its folder as needed. False, and the file as it
    // was, when it is read-only, a folder, or the bytes would pass the size limit. Afterwards
    // the copy kept is these bytes.
    bool replace(const QString& path, const std::string& bytes);

private:
    struct Entry {
        QString path;
        IniFileStamp stamp;
        std::int64_t readAtNs = 0;   // wall time just before the bytes were read or written
        std::uint64_t lastUse = 0;
        std::shared_ptr<const IniText> text;
    };

    Entry* entryFor(const QString& path);
    void forget(const QString& path);
    void keep(const QString& path, const IniFileStamp& stamp, std::int64_t readAtNs, std::shared_ptr<const IniText> text);
    std::shared_ptr<const IniText> parse(std::string bytes) const;

    bool m_skipUtf8Bom;
    std::vector<Entry> m_entries;
    std::uint64_t m_uses = 0;
};
