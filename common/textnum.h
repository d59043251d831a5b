// Text and number helpers shared by every layer: leading numbers, trimming, case-free
// comparison, rounding halves to even and 32-bit saturation. Standard library only.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnum {

// The whole number a text begins with: blanks (spaces, tabs), an optional sign, then at
// least one digit; what follows the digits is ignored ("12abc" is 12). Values past the
// 64-bit range stay at its limit. No digits after the blanks and sign gives nothing.
std::optional<long long> leadingInteger(std::string_view text);

// The number at the start of a text as the old BASIC Val reads it: blanks are skipped
// anywhere, a sign, digits, a decimal point and an exponent (E or D) are taken; text that
// does not begin with a number gives 0. Read without the locale.
double basicVal(std::string_view text);

// The text without the blank characters (by default spaces and tabs) at either end.
std::string trimmed(std::string_view text, std::string_view blanks = " \t");

// ASCII letters compared without regard to case; every other byte must match.
bool equalsNoCase(std::string_view a, std::string_view b);

// Positions 0..width-1 whose character in next differs from the one shown before (a
// position the shown text does not reach counts as different; one next does not reach is
// left alone): what a row of digit pictures has to redraw.
std::vector<int> changedPositions(std::string_view shown, std::string_view next, int width);

// Every real-to-whole conversion rounds halves to the even neighbour: whole(2.5) = 2,
// whole(3.5) = 4.
// The bytes as lowercase hexadecimal, two digits each.
std::string hexText(std::string_view bytes);
// The bytes hexText gave; nothing for anything else or for more than maxBytes bytes.
std::optional<std::string> bytesFromHex(std::string_view text, std::size_t maxBytes);
// The text split at each separator; empty when any field is empty (two separators in a row,
// one at either end, an empty text).
std::vector<std::string_view> fields(std::string_view text, char separator);
// Reads a text of lines, each ending with a line feed and made of fields split at single
// spaces, the first a keyword.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // The next line's fields after its keyword; nothing when the line is missing, not ended by
    // its line feed, has an empty field, or starts with another keyword.
    std::optional<std::vector<std::string_view>> line(std::string_view keyword);
    bool atEnd() const { return m_at == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// A whole decimal number (a minus sign allowed) within [low, high] and nothing else.
std::optional<long long> wholeNumber(std::string_view text, long long low, long long high);

inline double whole(double value) { return std::nearbyint(value); }

// Scores never wrap: a palette with a doubled colour can make groups big enough to overflow.
inline int32_t saturate32(long long value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline int32_t addSaturated(int32_t value, long long delta)
{
    // Both stay far inside the 64-bit range.
    return saturate32(static_cast<long long>(value) + delta);
}

} // namespace textnum
