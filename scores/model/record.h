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
// spaces, since a line break would split the record across lines of the file. Works on the
// CP932 bytes too: no byte below 0x20 or 0x7F is ever part of a double-byte character.
std::string cleanName(std::string_view name);

// The part of a record the window shows: what a read with the record capacity hands back,
// at most 998 bytes, cut between two CP932 characters; a lead byte without its trail byte
// at the end is left out.
std::string shownPart(std::string_view record);

}  // namespace scores
