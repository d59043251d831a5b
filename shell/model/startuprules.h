// Start-up rules that need no window: the greeting and reading stored options.
#pragma once

#include <optional>
#include <string>

namespace shellrules {

// The greeting for a clock text "hh:mm:ss": the hour is the text before the first ":".
std::string greetingFor(const std::string& clockText);

// A stored flag as a truth value: "True" or "False" in any case, or a decimal integer
// (optional sign, digits only; true when not 0), blanks around either allowed. Anything else
// gives def. Only the first 8 bytes count, as the reader hands no more.
bool parseFlag(const std::string& raw, bool def);

// The stored game number: not a number reads as 0.
int gameNumFrom(const std::string& stored);

}  // namespace shellrules
