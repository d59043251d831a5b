// Splitting records and reading the number at their start.
#include "record.h"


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
