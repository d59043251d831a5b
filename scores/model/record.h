// One high-score record "value,,name": its parts and the number at its start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scores {

// What separates the result from the player's name in a record.
inline constexpr std::string_view kSeparator = ",,";

// The text before the first ",," (the whole record when it holds none).
std::string valuePart(std::string_view record);

// The text after the first ",," ("" when it holds none).
std::string namePart(std::string_view record);

// True when the record holds ",," at all.
bool hasSeparator(std::string_view record);

// The name as it may go into a record: control characters (line breaks, NUL, tabs) become
// spaces, since a line break would split the record across lines of the file.
std::string cleanName(std::string_view name);

}  // namespace scores
