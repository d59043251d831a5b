// Start-up rules that need no window: the greeting, reading stored options, size limits.
#include "startuprules.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace shellrules {

std::string greetingFor(const std::string& clockText) {
    const auto colon = clockText.find(':');
    const auto hour = leadingNumber(clockText.substr(0, colon)).value_or(0);
    if (hour >= 5 && hour <= 10) return "おはようございます！";
    if (hour >= 11 && hour <= 18) return "こんにちは！";
    return "こんばんは！";
}

std::optional<long long> leadingNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    long long v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        if (v > (LLONG_MAX - 9) / 10) { v = LLONG_MAX; continue; }
        v = v * 10 + (s[i] - '0');
    }
    return neg ? -v : v;
}

static std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

static bool equalsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

bool parseFlag(const std::string& raw, bool def) {
    const std::string t = trimmed(raw.substr(0, 8));
    if (equalsNoCase(t, "true")) return true;
    if (equalsNoCase(t, "false")) return false;
    if (t.empty()) return def;
    // A whole decimal number, nothing after it.
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return def;
    return v != 0.0;
}

int sizeModeFrom(int stored) { return stored >= 0 && stored <= 2 ? stored : 0; }

int gameNumFrom(const std::string& stored) {
    const auto v = leadingNumber(stored);
    if (!v) return 0;
    return *v > INT_MAX ? INT_MAX : *v < INT_MIN ? INT_MIN : static_cast<int>(*v);
}

SizeLimits limitSizes(double screenWidthPx, int sizeMode) {
    SizeLimits r;
    r.sizeMode = sizeMode;
    if (screenWidthPx < 700) {
        r.mediumEnabled = r.largeEnabled = false;
        if (sizeMode == 1 || sizeMode == 2) r.sizeMode = 0;
    } else if (screenWidthPx < 1000) {
        r.largeEnabled = false;
        if (sizeMode == 2) r.sizeMode = 0;   // large falls back to small, not medium
    }
    return r;
}

}  // namespace shellrules
