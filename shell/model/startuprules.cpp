// Start-up rules that need no window: the greeting and reading stored options.
#include "startuprules.h"

#include "textnum.h"

#include <climits>
#include <cstdlib>

namespace shellrules {

std::string greetingFor(const std::string& clockText) {
    const auto colon = clockText.find(':');
    const auto hour = textnum::leadingInteger(clockText.substr(0, colon)).value_or(0);
    if (hour >= 5 && hour <= 10) return "おはようございます！";
    if (hour >= 11 && hour <= 18) return "こんにちは！";
    return "こんばんは！";
}

bool parseFlag(const std::string& raw, bool def) {
    const std::string t = textnum::trimmed(raw.substr(0, 8));
    if (textnum::equalsNoCase(t, "true")) return true;
    if (textnum::equalsNoCase(t, "false")) return false;
    if (t.empty()) return def;
    // A whole decimal number, nothing after it.
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return def;
    return v != 0.0;
}

int gameNumFrom(const std::string& stored) {
    const auto v = textnum::leadingInteger(stored);
    if (!v) return 0;
    return *v > INT_MAX ? INT_MAX : *v < INT_MIN ? INT_MIN : static_cast<int>(*v);
}

}  // namespace shellrules
