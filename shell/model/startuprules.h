// Start-up rules that need no window: the greeting, reading stored options, size limits.
#pragma once

#include <optional>
#include <string>

namespace shellrules {

// The greeting for a clock text "hh:mm:ss": the hour is the text before the first ":".
std::string greetingFor(const std::string& clockText);

// A stored flag ("True", "False" or a decimal number) as a truth value; anything else
// gives def. Only the first 8 bytes count, as the reader hands no more.
bool parseFlag(const std::string& raw, bool def);

// The stored board size: outside 0..2 reads as small.
int sizeModeFrom(int stored);

// The stored game number: not a number reads as 0.
int gameNumFrom(const std::string& stored);

// Which size items a screen of this width in pixels allows, and the size kept.
struct SizeLimits {
    bool mediumEnabled = true;
    bool largeEnabled = true;
    int sizeMode = 0;
};
SizeLimits limitSizes(double screenWidthPx, int sizeMode);

// The leading decimal number of a text, blanks and a sign allowed.
std::optional<long long> leadingNumber(const std::string& s);

}  // namespace shellrules
