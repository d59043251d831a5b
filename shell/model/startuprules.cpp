// Start-up rules that need no window: the greeting, stored options, the settings file's check.
#include "startuprules.h"

#include "textnum.h"

#include <climits>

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
    // A whole decimal number: a sign, then digits and nothing else. Read by hand, so that no
    // locale, exponent, hex prefix, "nan" or "inf" can make a number of other text.
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == t.size()) return def;
    bool nonZero = false;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return def;
        nonZero = nonZero || t[i] != '0';
    }
    return nonZero;
}

int gameNumFrom(const std::string& stored) {
    const auto v = textnum::leadingInteger(stored);
    if (!v) return 0;
    return *v > INT_MAX ? INT_MAX : *v < INT_MIN ? INT_MIN : static_cast<int>(*v);
}

std::optional<std::string> settingsFileRefusal(bool exists, bool folder, bool nameFitsShiftJis,
                                               const std::string& name) {
    if (!exists || folder) return std::string("ﾌｧｲﾙが存在しません");
    if (!nameFitsShiftJis) return "ﾌｧｲﾙ名に使えない文字が含まれています\r" + name;
    return std::nullopt;
}

std::string settingsNotStoredNotice(const std::string& file) { return "設定を保存できませんでした\r" + file; }

}  // namespace shellrules
