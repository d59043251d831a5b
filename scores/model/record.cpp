// Splitting records and reading the number at their start.
#include "record.h"

#include "scorekeys.h"

namespace scores {

std::string valuePart(std::string_view record)
{
    const auto at = record.find(kSeparator);
    return std::string(at == std::string_view::npos ? record : record.substr(0, at));
}

std::string namePart(std::string_view record)
{
    const auto at = record.find(kSeparator);
    // Only the first separator splits, so a name holding one comes back whole: "2000,,a,,b" gives
    // "a,,b".
    return at == std::string_view::npos ? std::string() : std::string(record.substr(at + kSeparator.size()));
}

bool hasSeparator(std::string_view record) { return record.find(kSeparator) != std::string_view::npos; }

std::string cleanName(std::string_view name)
{
    std::string out(name);
    for (char& c : out) {
        // Where char is signed, a CP932 byte such as 0x83 is negative; compared without this cast
        // it would count as below 0x20 and turn into a space.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            c = ' ';
    }
    return out;
}

std::string shownPart(std::string_view record)
{
    const auto isLeadByte = [](unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); };
    const std::size_t limit = kRecordCapacity - 1;
    std::size_t i = 0;
    while (i < record.size()) {
        const std::size_t width = isLeadByte(static_cast<unsigned char>(record[i])) ? 2 : 1;
        // Tested before the step, so a character goes in whole or not at all: at i = 997 a
        // double-byte one would end at 999, past the limit of 998, and is dropped.
        if (i + width > limit || i + width > record.size())
            break;
        i += width;
    }
    return std::string(record.substr(0, i));
}

}  // namespace scores
