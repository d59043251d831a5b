// Text and number helpers shared by every layer.
#include "textnum.h"

#include <charconv>
#include <system_error>

namespace textnum {

namespace {
// Reads numbers, fields and hexadecimal out of text, and compares and trims it, by ASCII rules
// alone. leadingInteger and basicVal take a number from the front and ignore what follows, while
// wholeNumber, bytesFromHex and fields accept a text whole or not at all. LineReader cuts one line
// per call and splits it with fields, moving a position kept between calls, so lines must be asked
// for in the order they stand. The views that fields and line return point into the caller's text,
// which must outlive them.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Val skips spaces, tabs and line breaks wherever they stand in the number.
bool isValBlank(char c) { return isBlank(c) || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

std::optional<long long> leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i]))
        return std::nullopt;

    // Accumulate towards the sign so the negative limit is reachable too.
    constexpr long long maxV = std::numeric_limits<long long>::max();
    constexpr long long minV = std::numeric_limits<long long>::min();
    long long n = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int d = text[i] - '0';
        // The limit is tested before multiplying, since signed overflow is undefined. With n =
        // 922337203685477580, a digit 7 gives exactly the maximum, while 8 lowers the bound to
        // ...579 and n stays at the limit, where further digits keep it.
        if (negative)
            n = (n < (minV + d) / 10) ? minV : n * 10 - d;
        else
            n = (n > (maxV - d) / 10) ? maxV : n * 10 + d;
    }
    return n;
}

double basicVal(std::string_view text)
{
    // Collect the characters of the number without the blanks, then let from_chars read it.
    std::string digits;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isValBlank(text[i]))
            ++i;
    };
    auto takeDigits = [&] {
        bool any = false;
        // Blanks are skipped before the first digit and after each one, so "1 2 3" is collected as
        // "123".
        for (skip(); i < text.size() && isDigit(text[i]); skip()) {
            digits += text[i++];
            any = true;
        }
        return any;
    };
    skip();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        // from_chars takes no plus sign
        if (text[i] == '-')
            digits += '-';
        ++i;
    }
    bool mantissa = takeDigits();
    if (i < text.size() && text[i] == '.') {
        digits += text[i++];
        // takeDigits must stand first: after "1" in "1.5" mantissa is already true, and the other
        // order would leave the fraction unread. Digits on either side are enough, so "5." and
        // ".5" both count.
        mantissa = takeDigits() || mantissa;
    }
    if (!mantissa)
        return 0.0;
    // The exponent is kept only if digits follow: "3e+" falls back to "3". A D is written as e,
    // the letter from_chars knows, so "1D3" is 1000.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::string exponent = "e";
        const std::size_t save = i;
        ++i;
        skip();
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            exponent += text[i++];
        const std::string before = digits;
        digits += exponent;
        if (!takeDigits()) {
            digits = before;
            i = save;
        }
    }
    // from_chars, unlike strtod, does not follow the locale the window toolkit sets.
    double result = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        if (digits.find("e-") != std::string::npos)
            return 0.0; // too small to tell from 0
        return digits[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return error == std::errc() ? result : 0.0;
}

std::string trimmed(std::string_view text, std::string_view blanks)
{
    const auto b = text.find_first_not_of(blanks);
    if (b == std::string_view::npos)
        return {};
    // A character that is not blank was found above, so the search from the end finds one too. For
    // "  ab " the range is 2 to 3, two characters.
    return std::string(text.substr(b, text.find_last_not_of(blanks) - b + 1));
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

std::vector<int> changedPositions(std::string_view shown, std::string_view next, int width)
{
    std::vector<int> changed;
    for (int p = 0; p < width && static_cast<std::size_t>(p) < next.size(); ++p) {
        const auto q = static_cast<std::size_t>(p);
        // The length test comes first, as it guards shown[q]. From "12" to "135" at width 3,
        // positions 1 and 2 have changed.
        if (q >= shown.size() || shown[q] != next[q])
            changed.push_back(p);
    }
    return changed;
}

std::string hexText(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, because a byte above 127 in a signed char would give a negative index into digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> bytesFromHex(std::string_view text, std::size_t maxBytes) {
    if (text.size() % 2 != 0 || text.size() / 2 > maxBytes) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Both digits must be used up: for "1g" from_chars reports no error but stops after the 1.
        if (ec != std::errc() || end != text.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

std::vector<std::string_view> fields(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        // Also catches a separator at the very end: start then equals the text's size, where
        // substr gives an empty view rather than throwing.
        if (out.back().empty()) return {};
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

std::optional<std::vector<std::string_view>> LineReader::line(std::string_view keyword) {
    if (m_at >= m_text.size()) return std::nullopt;
    const std::size_t end = m_text.find('\n', m_at);
    if (end == std::string_view::npos) return std::nullopt;   // cut short
    std::vector<std::string_view> f = fields(m_text.substr(m_at, end - m_at), ' ');
    // The position moves on before the keyword is checked, so a line refused for its keyword or an
    // empty field is used up and cannot be asked for again.
    m_at = end + 1;
    if (f.empty() || f.front() != keyword) return std::nullopt;
    f.erase(f.begin());
    return f;
}

std::optional<long long> wholeNumber(std::string_view text, long long low, long long high) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused; "12x" fails
    // because the end is not reached.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}
