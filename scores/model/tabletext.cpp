// Building the table and caption texts of the High Score window.
#include "tabletext.h"

#include "record.h"

namespace scores {

namespace {

std::string trimSpaces(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string shownValue(bool points, const std::string& record)
{
    std::string value = valuePart(record);
    if (!leadingNumber(value))
        return value;
    if (points)
        value = trimSpaces(value);
    const std::size_t width = points ? 5 : 4;
    if (value.size() < width)
        value.insert(0, width - value.size(), '0');
    return value;
}

}  // namespace

std::string tableText(bool points, int sizeNumber, const Table& records)
{
    std::string text = std::string("  ") + (points ? "Score" : "Time") + "  < Lebel " + std::to_string(sizeNumber) + " >";
    for (const auto& record : records)
        text += "\r     " + shownValue(points, record) + "     " + namePart(record);
    text += "\r";
    return text;
}

std::string noSixCaption(long long score, long long seconds)
{
    return "Score No.6 : " + std::to_string(score) + "   " + "Time No.6 : " + std::to_string(seconds);
}

}  // namespace scores
