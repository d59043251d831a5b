// Splitting records and reading the number at their start.
#include "record.h"

#include <limits>

namespace scores {

std::string valuePart(std::string_view record)
{
    const auto at = record.find(kSeparator);
    return std::string(at == std::string_view::npos ? record : record.substr(0, at));
}

std::string namePart(std::string_view record)
{
    const auto at = record.find(kSeparator);
    return at == std::string_view::npos ? std::string() : std::string(record.substr(at + kSeparator.size()));
}

bool hasSeparator(std::string_view record) { return record.find(kSeparator) != std::string_view::npos; }

std::optional<long long> leadingNumber(std::string_view value)
{
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    if (i >= value.size() || value[i] < '0' || value[i] > '9')
        return std::nullopt;

    // Accumulate towards the sign so the negative limit is reachable too.
    constexpr long long maxV = std::numeric_limits<long long>::max();
    constexpr long long minV = std::numeric_limits<long long>::min();
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        const int d = value[i] - '0';
        if (negative) {
            n = (n < (minV + d) / 10) ? minV : n * 10 - d;
        } else {
            n = (n > (maxV - d) / 10) ? maxV : n * 10 + d;
        }
    }
    return n;
}

std::string cleanName(std::string_view name)
{
    std::string out(name);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            c = ' ';
    }
    return out;
}

}  // namespace scores
