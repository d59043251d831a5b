// The hint search's fast copy of the rules against the game's own: groups, the fall and
// close-up of a removal with its points, and the stuck test, over many random boards.
#include "boardtext.h"
#include "colorpalette.h"
#include "endgame.h"
#include "hint_position.h"
#include "removal.h"
#include "sizemode.h"
#include "tileboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tiles {
namespace {

using hintsearch::ColourTable;
using hintsearch::Groups;
using hintsearch::Position;

const ColorPalette palette = ColorPalette::vivid();

// A colour the palette does not hold, as a palette switch can leave on the board: the game
// groups it apart from red but counts it with red, under the palette's first entry.
constexpr int32_t strayColour = 0x123456;

// Fresh boards per size; each is played on for a while, so more boards are checked.
constexpr int freshBoards = 10000;

// Few colours make large groups, long falls and many emptied columns. The board is settled
// as the game always leaves it: every column a stack on the bottom row, the empty columns at
// the right. Half the boards are full, the others of any shape down to a single tile.
TileBoard randomBoard(int side, std::mt19937& random)
{
    std::vector<int32_t> colours;
    for (int i = 0; i < ColorPalette::Size; ++i)
        colours.push_back(palette.color(i));
    colours.push_back(strayColour);
    std::shuffle(colours.begin(), colours.end(), random);
    colours.resize(2 + random() % 4);

    std::vector<int> heights(static_cast<std::size_t>(side), side);
    if (random() % 2 == 0) {
        const int filled = 1 + static_cast<int>(random() % static_cast<unsigned>(side));
        const int tallest = 1 + static_cast<int>(random() % static_cast<unsigned>(side));
        for (int c = 0; c < side; ++c)
            heights[static_cast<std::size_t>(c)] =
                c < filled ? 1 + static_cast<int>(random() % static_cast<unsigned>(tallest)) : 0;
    }
    TileBoard board(side);
    for (int i = 0; i < board.size(); ++i) {
        TileCell& cell = board.cell(i);
        // Empty cells keep a colour and a piece as well, as the game's hidden cells do.
        cell.color = colours[random() % colours.size()];
        cell.pieceType = 1 + static_cast<int>(random() % 7);
        cell.abilityUsed = random() % 4 == 0 ? 1 : 0;
        cell.occupied = side - board.row(i) <= heights[static_cast<std::size_t>(board.column(i))];
    }
    return board;
}

// The board a position stands for, to show it.
TileBoard boardOf(const Position& p, const ColourTable& colours)
{
    TileBoard board(p.side);
    for (int c = 0; c < p.columns; ++c) {
        for (int s = p.slot(c, 0); s < p.slot(c, p.height[static_cast<std::size_t>(c)]); ++s) {
            // A slot of a stack left without a tile shows as a hole.
            const uint16_t colour = p.colour[static_cast<std::size_t>(s)];
            TileCell& cell = board.cell(p.cellOf(s));
            cell.occupied = colour < colours.size();
            if (cell.occupied)
                cell.color = colours.value(colour);
        }
    }
    return board;
}

std::string text(const TileBoard& board)
{
    std::string out;
    for (const std::string& row : test::boardRows(board, palette))
        out += "  " + row + "\n";
    return out;
}

std::string text(const std::vector<int>& cells)
{
    std::ostringstream out;
    out << "{";
    for (int cell : cells)
        out << " " << cell;
    out << " }";
    return out.str();
}

const char* stuckWord(bool stuck)
{
    return stuck ? "stuck" : "not stuck";
}

// Where the hint's position after a removal differs from the game's board read afresh,
// empty when nowhere. The slots outside the stacks count too: a colour left there would
// join groups that the game keeps apart.
std::string positionDifference(const Position& hint, const Position& game)
{
    std::ostringstream out;
    if (hint.columns != game.columns || hint.height != game.height) {
        out << "the stacks differ";
    } else if (hint.count != game.count) {
        out << "the tiles per colour differ";
    } else {
        for (std::size_t s = 0; s < game.colour.size() && out.tellp() == 0; ++s) {
            const int slot = static_cast<int>(s);
            const int column = slot / game.stride - 1;
            const int h = slot % game.stride - 1;
            const bool tile = column >= 0 && column < game.columns && h >= 0 &&
                              h < game.height[static_cast<std::size_t>(column)];
            if (hint.colour[s] != game.colour[s])
                out << (tile ? "the colour" : "a colour outside the stacks") << " at column " << column
                    << ", height " << h;
            else if (tile && hint.piece[s] != game.piece[s])
                out << "the piece at column " << column << ", height " << h << ": the game "
                    << int{game.piece[s]} << ", the hint " << int{hint.piece[s]};
        }
    }
    return out.str();
}

// Compares the hint's groups and stuck count on the board with the game's, then removes one
// group, picked at random, both ways and compares the boards, points and stuck counts after.
// The board becomes the game's board after the removal; over when no group of two is left.
// Returns what differs, empty when nothing does.
std::string disagreement(TileBoard& board, std::mt19937& random, bool& over)
{
    // Written only when something differs: the text would cost more than the checks.
    const auto fault = [&board](const auto&... what) {
        std::ostringstream out;
        out << "on the board\n" << text(board);
        (out << ... << what);
        return out.str();
    };
    ColourTable colours(palette);
    Position p = colours.read(board);
    colours.countColours(p);
    Groups g;
    hintsearch::findGroups(p, g);
    hintsearch::GroupMeasure measure;

    if (g.tiles != board.occupiedCount())
        return fault("the hint sees ", g.tiles, " tiles, the game ", board.occupiedCount());
    std::vector<std::vector<int>> cells(g.size.size());
    std::vector<int> firstSlot(g.size.size(), -1);
    for (int c = 0; c < p.columns; ++c) {
        for (int s = p.slot(c, 0); s < p.slot(c, p.height[static_cast<std::size_t>(c)]); ++s) {
            const std::size_t label = static_cast<std::size_t>(g.label[static_cast<std::size_t>(s)]);
            if (label >= cells.size())
                return fault("the tile at cell ", p.cellOf(s), " has no group");
            cells[label].push_back(p.cellOf(s));
            if (firstSlot[label] < 0)
                firstSlot[label] = s;
        }
    }
    for (std::size_t label = 0; label < cells.size(); ++label) {
        std::vector<int>& group = cells[label];
        std::sort(group.begin(), group.end());
        const std::vector<int> expected = findGroup(board, group.front());
        const int measured = measure.size(p, firstSlot[label]);
        if (group != expected || g.size[label] != static_cast<int>(group.size()) ||
            colours.value(g.colour[label]) != board.cell(group.front()).color ||
            measured != static_cast<int>(expected.size())) {
            return fault("the group of cell ", group.front(), ": the game ", text(expected), ", the hint ",
                         text(group), " counted as ", g.size[label], " and measured as ", measured);
        }
    }
    const hintsearch::EntryCounts entries = colours.entryCounts(p);
    const bool stuckBefore = isStuck(board, palette);
    if (hintsearch::stuck(entries) != stuckBefore)
        return fault("the game finds it ", stuckWord(stuckBefore), ", the hint ", stuckWord(!stuckBefore));

    std::vector<int> removable;
    for (std::size_t label = 0; label < g.size.size(); ++label) {
        if (g.size[label] >= 2)
            removable.push_back(static_cast<int>(label));
    }
    over = removable.empty();
    if (over)
        return {};
    const int label = removable[random() % removable.size()];
    const int clicked = cells[static_cast<std::size_t>(label)].front();
    const auto removing = [&] {
        std::ostringstream out;
        out << "removing the group of cell " << clicked << " (row " << board.row(clicked) << ", column "
            << board.column(clicked) << "): ";
        return out.str();
    };

    TileBoard after = board;
    int32_t score = 0;
    const RemovalResult result = removeGroup(after, clicked, score);
    const int64_t points = hintsearch::removeLabel(p, g, label);
    Position expected = colours.read(after);
    colours.countColours(expected);
    if (const std::string where = positionDifference(p, expected); !where.empty()) {
        return fault(removing(), where, "; the game leaves\n", text(after), "the hint\n",
                     text(boardOf(p, colours)));
    }
    if (points != int64_t{result.gain} + result.columnBonus)
        return fault(removing(), "the game earns ", result.gain, " + ", result.columnBonus, ", the hint ", points);
    const bool stuckAfter = isStuck(after, palette);
    if (hintsearch::stuck(colours.entryCounts(p)) != stuckAfter)
        return fault(removing(), "the game finds it ", stuckWord(stuckAfter), " after, the hint ",
                     stuckWord(!stuckAfter));
    // From a board that is not stuck, only the colour taken can leave a lone tile: what the
    // play-outs foresee before they remove a group.
    const int size = g.size[static_cast<std::size_t>(label)];
    const int entry = colours.entry(g.colour[static_cast<std::size_t>(label)]);
    if (!stuckBefore && hintsearch::leavesLone(entries, entry, size) != stuckAfter) {
        return fault(removing(), "the hint foresees ", stuckAfter ? "no lone tile" : "a lone tile", ", the game ",
                     stuckAfter ? "leaves one" : "does not");
    }
    board = std::move(after);
    return {};
}

struct SizeCase {
    const char* name;
    int sizeMode;
    unsigned seed;
};

void PrintTo(const SizeCase& size, std::ostream* out)
{
    *out << size.name;
}

class HintRulesAgree : public testing::TestWithParam<SizeCase> {};

TEST_P(HintRulesAgree, WithTheGame)
{
    const int side = sideOf(GetParam().sizeMode);
    std::mt19937 random(GetParam().seed);
    int checked = 0;
    for (int fresh = 0; fresh < freshBoards; ++fresh) {
        TileBoard board = randomBoard(side, random);
        // The play goes on now and then from the game's board after the removal, so boards
        // that the game's own removals left are checked as well.
        for (bool over = false; !over; over = over || random() % 2 == 0) {
            const std::string fault = disagreement(board, random, over);
            ++checked;
            ASSERT_TRUE(fault.empty()) << "fresh board " << fresh << ", board " << checked << " checked, " << fault;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HintRulesAgree,
                         testing::Values(SizeCase{"Small", Small, 11}, SizeCase{"Medium", Medium, 15},
                                         SizeCase{"Large", Large, 19}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tiles
