// Building the table and caption texts of the High Score window.
#include "tabletext.h"

#include "record.h"
#include "textnum.h"

namespace scores {

namespace {

std::string shownValue(bool points, const std::string& record)
{
    std::string value = valuePart(record);
    if (!textnum::leadingInteger(value))
        return value;
    // Trimmed before the size is measured, so blanks don't count as width: points "50 " become
    // "00050", while a time "50 " keeps its blank as "050 ".
    if (points)
        value = textnum::trimmed(value, " ");
    const std::size_t width = points ? 5 : 4;
    // The sizes are unsigned, so this test keeps the subtraction from wrapping; a longer value
    // stays uncut.
    if (value.size() < width)
        value.insert(0, width - value.size(), '0');
    return value;
}

}  // namespace

std::string tableText(bool points, int sizeNumber, const Table& records)
{
    std::string text = std::string("  ") + (points ? "Score" : "Time") + "  < Lebel " + std::to_string(sizeNumber) + " >";
    // A record without a separator, such as "Null", has an empty name and its line ends in the
    // five spaces.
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
