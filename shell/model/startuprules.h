// Start-up rules that need no window: the greeting, reading stored options, and the check of
// a settings file the player chooses.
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

// Why a file chosen as the settings file is refused, or nothing when it is taken. It must
// exist and be no folder; and the name is stored as Shift-JIS text, so a name that text cannot
// hold would point at another file. name is the chosen path, said in that notice.
std::optional<std::string> settingsFileRefusal(bool exists, bool folder, bool nameFitsShiftJis,
                                               const std::string& name);

// What is said when the file that names the settings file cannot be written.
std::string settingsNotStoredNotice(const std::string& file);

}  // namespace shellrules
