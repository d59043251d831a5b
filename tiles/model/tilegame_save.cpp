// A colour-tile game in progress as the text of its saved file, and back.
//
// Line by line, ASCII only, every number in decimal:
//   mavrin-tiles 1
//   size <0..2>
//   deal <number> <replayed 0/1>
//   score <score> seconds <seconds>
//   clock <running 0/1> <stopped by a stuck board 0/1> borrow <enabled 0/1>
//   choice <acting cell, -1 for none>
//   palette <colour>:<name in hex> ... (nine entries)
//   board <side> <occupied>:<colour>:<piece>:<spent> ... (side x side cells)
//   undo <count>, then that many lines "snap <score> <borrow> <occupied>:<index>:<piece>:<spent> ..."
//   redo <count>, then as many snap lines
//   end
#include "tilegame.h"

#include "ability.h"
#include "sizemode.h"
#include "textnum.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <sstream>

namespace tiles {
namespace {

// Writes a running game as lines of text and rebuilds it from them. savedText and restoreSaved
// must go through the lines and fields in the same order, since the reader takes one line after
// another by its keyword. restoreSaved parses into local values and assigns members only after the
// last line has passed, so a rejected text leaves the game as it was. checkSaved relies on this
// when it tries the restore on a copy, twice if need be. The board line holds colour values, while
// the undo and redo lines hold palette indexes.
constexpr const char* kHeader = "mavrin-tiles 1";
constexpr std::size_t kNameBytes = 256;

// A whole decimal integer within [low, high], nothing else.
template <class T>
std::optional<T> number(std::string_view text, T low, T high)
{
    const auto v = textnum::wholeNumber(text, low, high);
    // The value already lies within [low, high], both of type T, so the cast loses nothing.
    return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
}

// Accepts exactly 0 or 1; a 2 gives nothing rather than true.
std::optional<bool> flag(std::string_view text)
{
    const auto v = number<int>(text, 0, 1);
    return v ? std::optional<bool>(*v == 1) : std::nullopt;
}

// Each word brings its own leading space, so the result can follow the borrow flag directly. An
// occupied cell with index 3, piece 5 and an unspent ability gives " 1:3:5:0".
std::string cellWords(const std::vector<CellRecord>& cells)
{
    std::string out;
    for (const CellRecord& c : cells)
        out += ' ' + std::to_string(c.occupied ? 1 : 0) + ':' + std::to_string(c.colorIndex) + ':' +
               std::to_string(c.pieceType) + ':' + std::to_string(c.abilityUsed);
    return out;
}

std::string snapLine(const Snapshot& s)
{
    return "snap " + std::to_string(s.score) + ' ' + (s.borrowEnabled ? "1" : "0") + cellWords(s.cells) + '\n';
}

// Reads back what snapLine wrote. The caller passes the cell count of the board being restored, so
// an accepted snapshot fits that board.
std::optional<Snapshot> readSnap(textnum::LineReader& in, int cells)
{
    const auto w = in.line("snap");
    // The score and the borrow flag come before the cells: a board of 100 cells needs 102 words.
    if (!w || static_cast<int>(w->size()) != 2 + cells)
        return std::nullopt;
    Snapshot s;
    const auto score = number<int32_t>((*w)[0], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    const auto borrow = flag((*w)[1]);
    if (!score || !borrow)
        return std::nullopt;
    s.score = *score;
    s.borrowEnabled = *borrow;
    for (int i = 0; i < cells; ++i) {
        const auto f = textnum::fields((*w)[static_cast<std::size_t>(2 + i)], ':');
        if (f.size() != 4)
            return std::nullopt;
        const auto occupied = flag(f[0]);
        // An index outside the palette is refused here, because restore would later turn it into
        // index 0 without notice.
        const auto index = number<int>(f[1], 0, ColorPalette::Size - 1);
        const auto piece = number<int>(f[2], 1, 7);
        const auto spent = number<int>(f[3], 0, 1);
        if (!occupied || !index || !piece || !spent)
            return std::nullopt;
        // CellRecord has its members in another order than the text: the word 1:3:5:0 becomes
        // {true, 0, 5, 3}.
        s.cells.push_back({*occupied, *spent, *piece, *index});
    }
    return s;
}

std::optional<std::vector<Snapshot>> readSnaps(textnum::LineReader& in, std::string_view keyword, int cells)
{
    const auto w = in.line(keyword);
    // Every move removes two tiles or spends an ability: no game has more moves than this.
    const auto count = w && w->size() == 1 ? number<int>((*w)[0], 0, 2 * cells) : std::nullopt;
    if (!count)
        return std::nullopt;
    std::vector<Snapshot> snaps;
    // One bad line rejects the whole list, and so does a count larger than the number of snap
    // lines that follow.
    for (int k = 0; k < *count; ++k) {
        auto s = readSnap(in, cells);
        if (!s)
            return std::nullopt;
        snaps.push_back(std::move(*s));
    }
    return snaps;
}

} // namespace

std::string TileGame::savedText() const
{
    // The text is empty when no game runs or while the game is busy. A restore ends in Ready or
    // ChoosingTarget, so no other state could be brought back.
    if (!m_running || busy())
        return {};
    std::ostringstream out;
    out << kHeader << '\n'
        << "size " << m_options.sizeMode << '\n'
        << "deal " << m_dealNumber << ' ' << (m_replayed ? 1 : 0) << '\n'
        << "score " << m_score << " seconds " << m_seconds << '\n'
        << "clock " << (m_clockRunning ? 1 : 0) << ' ' << (m_clockStoppedByStuck ? 1 : 0) << " borrow "
        << (m_borrowEnabled ? 1 : 0) << '\n'
        << "choice " << (m_choice ? m_choice->actingCell : -1) << '\n'
        << "palette";
    // An empty name is written as "-" so that the field after the colon is never blank; the reader
    // turns it back into an empty name.
    for (const PaletteEntry& e : m_palette.entries())
        out << ' ' << e.color << ':' << (e.name.empty() ? "-" : textnum::hexText(e.name));
    out << "\nboard " << m_board.side();
    for (const TileCell& c : m_board.cells())
        out << ' ' << (c.occupied ? 1 : 0) << ':' << c.color << ':' << c.pieceType << ':' << c.abilityUsed;
    // Snapshots go out oldest first, the order in which restoreSaved pushes them again.
    out << "\nundo " << m_history.snapshots().size() << '\n';
    for (const Snapshot& s : m_history.snapshots())
        out << snapLine(s);
    out << "redo " << m_redo.size() << '\n';
    for (const Snapshot& s : m_redo)
        out << snapLine(s);
    out << "end\n";
    return out.str();
}

TileGame::SavedCheck TileGame::checkSaved(std::string_view text) const
{
    // A successful restore overwrites the game's state, so it is tried on a copy.
    TileGame probe = *this;
    if (probe.restoreSaved(text))
        return SavedCheck::Continues;
    // Whole but too large: it would go on with the size enabled.
    probe.m_mediumEnabled = probe.m_largeEnabled = true;
    // The failed first try left the copy unchanged. If the text passes with both larger sizes
    // enabled, only its size stood in the way; if it fails again, the text itself is at fault.
    return probe.restoreSaved(text) ? SavedCheck::TooLarge : SavedCheck::Damaged;
}

bool TileGame::restoreSaved(std::string_view text)
{
    textnum::LineReader in(text);
    // The header is 14 characters, so 15 are compared, newline included. A first line of
    // "mavrin-tiles 10" therefore fails, as does a text that ends before the newline.
    if (text.substr(0, std::string_view(kHeader).size() + 1) != std::string(kHeader) + '\n')
        return false;
    // The header has been compared already; this call only takes the reader past it, to the size
    // line.
    in.line("mavrin-tiles");

    const auto sizeLine = in.line("size");
    const auto size = sizeLine && sizeLine->size() == 1 ? number<int>((*sizeLine)[0], Small, Large) : std::nullopt;
    // A well-formed size that is not enabled fails here too, which is the case checkSaved tells
    // apart.
    if (!size || !sizeEnabled(*size))
        return false;
    const int side = sideOf(*size);
    const int cells = side * side;

    const auto dealLine = in.line("deal");
    if (!dealLine || dealLine->size() != 2)
        return false;
    const auto dealNumber = number<uint32_t>((*dealLine)[0], 0, std::numeric_limits<uint32_t>::max());
    const auto replayed = flag((*dealLine)[1]);

    const auto scoreLine = in.line("score");
    if (!scoreLine || scoreLine->size() != 3 || (*scoreLine)[1] != "seconds")
        return false;
    const auto score = number<int32_t>((*scoreLine)[0], std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max());
    const auto seconds = number<int>((*scoreLine)[2], 0, 9999);

    const auto clockLine = in.line("clock");
    if (!clockLine || clockLine->size() != 4 || (*clockLine)[2] != "borrow")
        return false;
    const auto clockRunning = flag((*clockLine)[0]);
    const auto stoppedByStuck = flag((*clockLine)[1]);
    const auto borrowEnabled = flag((*clockLine)[3]);

    const auto choiceLine = in.line("choice");
    // The highest cell index depends on the size read above: with a side of 10 the range would be
    // -1 to 99.
    const auto acting = choiceLine && choiceLine->size() == 1 ? number<int>((*choiceLine)[0], -1, cells - 1)
                                                              : std::nullopt;
    // The values of the last four lines are tested together here, before any of them is
    // dereferenced.
    if (!dealNumber || !replayed || !score || !seconds || !clockRunning || !stoppedByStuck || !borrowEnabled ||
        !acting)
        return false;

    const auto paletteLine = in.line("palette");
    if (!paletteLine || paletteLine->size() != ColorPalette::Size)
        return false;
    std::array<PaletteEntry, ColorPalette::Size> entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto f = textnum::fields((*paletteLine)[i], ':');
        const auto colour = f.size() == 2 ? number<int32_t>(f[0], std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max())
                                          : std::nullopt;
        const auto name = f.size() == 2 ? (f[1] == "-" ? std::optional<std::string>("") : textnum::bytesFromHex(f[1], kNameBytes)) : std::nullopt;
        if (!colour || !name)
            return false;
        entries[i] = {*name, *colour};
    }
    const ColorPalette palette(entries);
    const auto inPalette = [&](int32_t colour) {
        return std::any_of(entries.begin(), entries.end(), [colour](const PaletteEntry& e) { return e.color == colour; });
    };

    const auto boardLine = in.line("board");
    // An empty optional also compares unequal to side, so this one test refuses both a malformed
    // number and a side that disagrees with the size line.
    if (!boardLine || static_cast<int>(boardLine->size()) != 1 + cells || number<int>((*boardLine)[0], side, side) != side)
        return false;
    TileBoard board(side);
    for (int i = 0; i < cells; ++i) {
        const auto f = textnum::fields((*boardLine)[static_cast<std::size_t>(1 + i)], ':');
        if (f.size() != 4)
            return false;
        const auto occupied = flag(f[0]);
        // Any 32-bit colour parses, but an occupied cell must use one from the palette line. The
        // colour of an empty cell is kept without that check.
        const auto colour = number<int32_t>(f[1], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        const auto piece = number<int>(f[2], 1, 7);
        const auto spent = number<int>(f[3], 0, 1);
        if (!occupied || !colour || !piece || !spent || (*occupied && !inPalette(*colour)))
            return false;
        board[i] = TileCell{*colour, *piece, *occupied, *spent};
    }
    // A pending choice belongs to a piece on the board whose ability is unspent.
    if (*acting >= 0 && (!board[*acting].occupied || board[*acting].abilityUsed != 0))
        return false;

    auto undo = readSnaps(in, "undo", cells);
    // The redo lines follow the undo lines in the reader, so they are read only once undo has
    // succeeded. An undo failure leaves redo empty and is caught by the next test.
    auto redo = undo ? readSnaps(in, "redo", cells) : std::nullopt;
    // Nothing may follow the end line, and a text cut short before it is refused.
    if (!redo || !in.line("end") || !in.atEnd())
        return false;

    // Everything checked: the game is taken whole.
    m_options.sizeMode = *size;
    m_board = std::move(board);
    m_palette = palette;
    // Cleared first, or the snapshots of the previous game would stay beneath the restored ones.
    m_history.reset();
    for (Snapshot& s : *undo)
        m_history.push(std::move(s));
    m_redo = std::move(*redo);
    m_score = *score;
    m_seconds = *seconds;
    m_dealNumber = *dealNumber;
    m_dealSize = *size;
    m_replayed = *replayed;
    m_clockRunning = *clockRunning;
    m_clockStoppedByStuck = *stoppedByStuck;
    m_borrowEnabled = *borrowEnabled;
    m_choice.reset();
    m_playState = Ready;
    if (*acting >= 0) {
        // The text stores only the acting cell. Its targets are worked out again from the restored
        // board, so m_board must be assigned before this.
        m_choice = TargetChoice{*acting, abilityTargets(m_board, *acting)};
        m_playState = ChoosingTarget;
    }
    // These members are not in the text; they are set so that nothing pending from the previous
    // game carries over.
    m_pendingSnapshot.reset();
    m_stuckPending = false;
    m_dealing = false;
    m_running = true;
    m_boardShown = true;
    m_result.reset();
    // The saved text names no day: a replay of the deal of today or yesterday at its size is
    // taken as that day's deal again (an unrelated deal has that number by chance only).
    m_day.reset();
    const CivilDate now = today();
    // Today is tried first, so it wins should both days give the same number. A game not marked as
    // replayed gets no day.
    for (const CivilDate& day : {now, dayBefore(now)}) {
        if (m_replayed && validDate(day) && dailyDealNumber(day, *size) == m_dealNumber) {
            m_day = day;
            break;
        }
    }
    // Comes last because it passes on the day and the clock state settled above.
    m_stats.gameContinued(*size, DealPlayed{m_dealNumber, m_replayed, m_day}, m_clockStoppedByStuck);
    m_statsChanged = true;
    return true;
}

} // namespace tiles
