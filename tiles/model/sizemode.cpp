// Board sizes and the deal table.
#include "sizemode.h"

namespace tiles {

int normalSizeMode(int sizeMode)
{
    return (sizeMode >= 0 && sizeMode <= 2) ? sizeMode : 0;
}

int sideOf(int sizeMode)
{
    // The side comes from the deal table, so the two cannot disagree.
    return dealTable(sizeMode).side;
}

const char* sizeTag(int sizeMode)
{
    static const char* const tags[] = {" [小]", " [中]", " [大]"};
    return tags[normalSizeMode(sizeMode)];
}

std::string sizeText(int sizeMode)
{
    const std::string side = std::to_string(sideOf(sizeMode));
    return side + "×" + side;
}

const DealTable& dealTable(int sizeMode)
{
    // Rows stand in size mode order, 0 to 2. The table is built on the first call and lives until
    // the program ends, so the returned reference stays valid.
    static const DealTable tables[] = {
        {11, 11.5, {60}, {28, 46, 74, 92}, {26, 52, 68, 94}},
        {15, 15.5,
         {54, 78, 112, 146, 170},
         {23, 41, 47, 67, 91, 109, 115, 133, 157, 177, 183, 201},
         {25, 37, 49, 61, 71, 107, 117, 153, 163, 175, 187, 199}},
        {19, 19.5,
         {72, 84, 97, 160, 233, 282, 314},
         {21, 32, 67, 92, 102, 139, 181, 188, 203, 237, 248, 259, 269, 301, 310},
         {53, 73, 81, 127, 149, 176, 211, 222, 225, 242, 253, 279, 330, 347}},
    };
    // Normalising first keeps the index in range: a size of 7 gets row 0, side 11.
    return tables[normalSizeMode(sizeMode)];
}

} // namespace tiles
