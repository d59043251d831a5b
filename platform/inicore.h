// The byte-level INI rules (no Qt): lookup, a parsed index and in-place update of CP932 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace inicore {

// The raw value of key in section, first match, names compared without regard to
// case, blanks around names and values removed, one pair of quotes stripped.
std::optional<std::string> lookup(std::string_view fileBytes, std::string_view section, std::string_view key);

// Every value of a file text found in one pass, by the same rules as lookup. The index
// holds places in the text, not copies: find must be given the text it was built from.
class Index {
public:
    Index() = default;
    explicit Index(std::string_view fileBytes);
    std::optional<std::string_view> find(std::string_view fileBytes, std::string_view section,
                                         std::string_view key) const;

private:
    struct Place {
        std::size_t pos;
        std::size_t len;
    };
    // Folded section name -> folded key name -> value; only the first section of a name.
    std::unordered_map<std::string, std::unordered_map<std::string, Place>> m_sections;
};

// One key to set; names and value are bytes as they go into the file.
struct Assignment {
    std::string section;
    std::string key;
    std::string value;
};

// The file text with every assignment made in one pass, as if update were called for each
// in turn: every other line kept byte for byte; a key given twice takes the later value; a
// missing key is added after the last key of its section, a missing section at the end.
std::string updateMany(std::string_view fileBytes, const std::vector<Assignment>& writes);

// updateMany with a single key. New lines end in CRLF.
std::string update(std::string_view fileBytes, std::string_view section, std::string_view key,
                   std::string_view value);

// The value as it goes after "=" so that it reads back as it is: quoted when a reader would
// otherwise strip blanks or a pair of quotes from it.
std::string storedForm(std::string_view value);

// value cut to at most maxBytes bytes of CP932 without splitting a double-byte character.
std::string cutCp932(const std::string& value, std::size_t maxBytes);

// The decimal number at the start of value (sign allowed), or def when there is none.
int leadingInt(const std::string& value, int def);

}  // namespace inicore
