// Group removal: group search, gravity, column close-up and scoring of one double-click.
#include "removal.h"

#include "textnum.h"

#include <algorithm>

namespace tiles {

namespace {

// A tile moves with its colour, piece and spent flag; the source keeps its old fields
// but is hidden, exactly as the undo snapshot of a hidden cell records them.
void moveTile(TileBoard& board, int from, int to)
{
    TileCell& source = board.cell(from);
    TileCell& target = board.cell(to);
    target.color = source.color;
    target.pieceType = source.pieceType;
    target.abilityUsed = source.abilityUsed;
    source.occupied = false;
    target.occupied = true;
}

// Closes the holes of one column, topmost hole first, moving whole blocks so that the
// tiles keep their order. True when at least one block fell.
bool letColumnFall(TileBoard& board, int column)
{
    // Each pass skips the empty cells on top, finds the topmost block and drops it to the bottom
    // of the hole beneath it. With side 5 and tiles in rows 0 and 2, row 0 first falls to row 1;
    // then the joined block in rows 1 and 2 falls to rows 3 and 4, and the third pass returns
    // true.
    const int side = board.side();
    auto occupied = [&](int row) { return board.cell(board.index(row, column)).occupied; };
    bool fell = false;
    for (;;) {
        int row = 0;
        while (row < side && !occupied(row))
            ++row;
        const int blockTop = row;
        while (row < side && occupied(row))
            ++row;
        // Either the column is empty or its topmost block already stands on the floor, so no hole
        // is left and the loop ends.
        if (row >= side)
            return fell;
        const int blockLength = row - blockTop;
        const int blockBottom = row - 1;
        while (row < side && !occupied(row))
            ++row;
        const int holeBottom = row - 1;
        // The lowest tile goes first because source and target rows overlap when the block is
        // longer than the hole. For rows 0 to 2 above a hole at row 3 the moves are 2 to 3, 1 to
        // 2, 0 to 1; the reverse order would overwrite tiles still to be moved.
        for (int j = 0; j < blockLength; ++j)
            moveTile(board, board.index(blockBottom - j, column), board.index(holeBottom - j, column));
        fell = true;
    }
}

} // namespace

std::vector<int> findGroup(const TileBoard& board, int clicked)
{
    std::vector<int> group;
    if (!board.contains(clicked) || !board.cell(clicked).occupied)
        return group;
    const int32_t colour = board.cell(clicked).color;
    std::vector<bool> seen(static_cast<size_t>(board.size()), false);
    // A cell is marked as it is added, so it enters the group once however many neighbours reach
    // it.
    auto visit = [&](int i) {
        if (!seen[static_cast<size_t>(i)] && board.cell(i).occupied && board.cell(i).color == colour) {
            seen[static_cast<size_t>(i)] = true;
            group.push_back(i);
        }
    };
    visit(clicked);
    // The group serves as its own work queue: visit appends while the loop runs, so the size is
    // read afresh on each pass and cells are reached by index, which survives a reallocation.
    for (size_t next = 0; next < group.size(); ++next) {
        const int p = group[next];
        if (board.hasUp(p))
            visit(p - board.columns());
        if (board.hasDown(p))
            visit(p + board.columns());
        if (board.hasLeft(p))
            visit(p - 1);
        if (board.hasRight(p))
            visit(p + 1);
    }
    std::sort(group.begin(), group.end());
    return group;
}

int32_t groupGain(int n)
{
    if (n < 1)
        return 0;
    // Sums are kept in 64 bits and narrowed only at the end. Six tiles give 640 + 300 = 940; 21
    // tiles give 10485760 + 20 + 4200 = 10489980.
    int64_t base = 0;
    if (n <= 20) {
        base = int64_t{10} << n;
    } else {
        const int extra = n - 20;
        // Past 2^31 the sum no longer fits the score anyway.
        base = extra > 31 ? int64_t{10} << 40 : (int64_t{10} << 20) + (int64_t{10} << extra);
    }
    // The rate of the reached band applies to all the tiles, not just those above its threshold:
    // 10 tiles add 500, 11 add 1100.
    int64_t bonus = 0;
    if (n >= 21)
        bonus = int64_t{n} * 200;
    else if (n >= 16)
        bonus = int64_t{n} * 150;
    else if (n >= 11)
        bonus = int64_t{n} * 100;
    else if (n >= 6)
        bonus = int64_t{n} * 50;
    return textnum::saturate32(base + bonus);
}

int32_t columnBonus(int h)
{
    if (h <= 0)
        return 0;
    // Emptying columns together pays more than one at a time: three at once give 2700 + 3000 =
    // 5700, three single ones 3 x 1100 = 3300.
    const int64_t hh = h;
    return textnum::saturate32(hh * hh * hh * 100 + hh * 1000);
}

void applyCloseUpStep(TileBoard& board, const CloseUpStep& step)
{
    const int side = board.side();
    if (step.fromColumn < 0 || step.fromColumn >= side || step.toColumn < 0 || step.toColumn >= side)
        return;
    for (int row = side - 1; row >= 0; --row) {
        const int from = board.index(row, step.fromColumn);
        if (!board.cell(from).occupied)
            break;
        moveTile(board, from, board.index(row, step.toColumn));
    }
}

RemovalResult removeGroup(TileBoard& board, int clicked, int32_t& score)
{
    RemovalResult result;
    const int side = board.side();

    // Columns empty before the move earn no bonus.
    std::vector<bool> emptyBefore(static_cast<size_t>(side), false);
    // This must be read before any tile is hidden. It stops at the first column with tiles, so it
    // relies on empty columns lying at the right edge, where the close-up of earlier moves leaves
    // them.
    for (int c = side - 1; c >= 0 && board.columnEmpty(c); --c)
        emptyBefore[static_cast<size_t>(c)] = true;

    std::vector<int> group = findGroup(board, clicked);
    if (group.size() < 2)
        return result;
    std::vector<bool> inGroup(static_cast<size_t>(board.size()), false);
    for (int i : group)
        inGroup[static_cast<size_t>(i)] = true;

    // Only the tiles standing on the bottom row's stacks are taken, column by column.
    int leftmost = side;
    int rightmost = -1;
    for (int c = 0; c < side; ++c) {
        for (int r = side - 1; r >= 0; --r) {
            TileCell& cell = board.cell(board.index(r, c));
            if (!cell.occupied)
                break;
            // A group tile above a hole is not reached and stays, so n, which sets the gain, can
            // be smaller than groupCells.
            if (inGroup[static_cast<size_t>(board.index(r, c))]) {
                cell.occupied = false;
                ++result.n;
                leftmost = std::min(leftmost, c);
                rightmost = std::max(rightmost, c);
            }
        }
    }
    result.removed = true;
    result.groupCells = std::move(group);
    result.sounds.push_back(SoundRemove);
    result.gain = groupGain(result.n);
    score = textnum::addSaturated(score, result.gain);

    // Only columns between the outermost ones that lost a tile are checked for falling.
    for (int c = leftmost; c <= rightmost; ++c) {
        if (letColumnFall(board, c)) {
            result.fallenColumns.push_back(c);
            result.sounds.push_back(SoundFall);
        }
    }
    // The copy has to be taken here, since removalFrames replays the close-up steps on it.
    result.afterFall = board;

    int firstToMove = -1;
    int firstNewlyEmpty = -1;
    bool seenEmpty = false;
    for (int c = 0; c < side; ++c) {
        if (board.columnEmpty(c)) {
            seenEmpty = true;
            if (!emptyBefore[static_cast<size_t>(c)]) {
                ++result.newlyEmptied;
                if (firstNewlyEmpty < 0)
                    firstNewlyEmpty = c;
            }
        } else if (seenEmpty && firstToMove < 0) {
            // The first column with tiles to the right of a gap; without one there is nothing to
            // close up.
            firstToMove = c;
        }
    }
    result.columnBonus = columnBonus(result.newlyEmptied);
    score = textnum::addSaturated(score, result.columnBonus);
    result.cleared = board.allColumnsEmpty();

    if (result.newlyEmptied > 0 && firstToMove >= 0) {
        int destination = firstNewlyEmpty;
        // The destination advances only past a column that brought tiles. If columns 1 and 3 of
        // five were emptied, the steps are 2 to 1, 3 to 2 with no tiles, and 4 to 2; the empty
        // step still gets its sound.
        for (int c = firstToMove; c < side; ++c) {
            CloseUpStep step{c, destination, 0};
            // Counted before the step is applied, because that empties the source column.
            for (int r = side - 1; r >= 0 && board.cell(board.index(r, c)).occupied; --r)
                ++step.movedTiles;
            applyCloseUpStep(board, step);
            result.closeUp.push_back(step);
            result.sounds.push_back(SoundCloseUp);
            if (step.movedTiles > 0)
                ++destination;
        }
    }
    return result;
}

std::vector<RemovalFrame> removalFrames(const RemovalResult& result)
{
    std::vector<RemovalFrame> frames;
    if (!result.removed)
        return frames;
    RemovalFrame fall{result.afterFall, {SoundRemove}};
    fall.sounds.insert(fall.sounds.end(), result.fallenColumns.size(), SoundFall);
    frames.push_back(std::move(fall));
    for (std::size_t k = 0; k < result.closeUp.size(); ++k) {
        // The first close-up step is drawn into the fall's frame; later ones start from a copy of
        // the frame before, so three steps give three frames.
        if (k > 0)
            frames.push_back(RemovalFrame{frames.back().board, {}});
        applyCloseUpStep(frames.back().board, result.closeUp[k]);
        frames.back().sounds.push_back(SoundCloseUp);
    }
    return frames;
}

} // namespace tiles
