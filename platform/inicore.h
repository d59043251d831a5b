// The byte-level INI rules (no Qt): lookup and in-place update of CP932 text.
#pragma once

#include <optional>
#include <string>

namespace inicore {

// The raw value of key in section, first match, names compared without regard to
// case, blanks around names and values removed, one pair of quotes stripped.
std::optional<std::string> lookup(const std::string& fileBytes, const std::string& section,
                                  const std::string& key);

// The file text with key set to value; every other line kept byte for byte, a
// missing key added after the last key of its section, a missing section at the end.
// New lines end in CRLF.
std::string update(const std::string& fileBytes, const std::string& section, const std::string& key,
                   const std::string& value);

// value cut to at most maxBytes bytes of CP932 without splitting a double-byte character.
std::string cutCp932(const std::string& value, std::size_t maxBytes);

// The decimal number at the start of value (sign allowed), or def when there is none.
int leadingInt(const std::string& value, int def);

}  // namespace inicore
