// A puzzle game in progress as the text of its saved file, and back.
//
// Line by line, ASCII only, numbers in decimal:
//   mavrin-puzzle 1
//   picture <path's bytes in hex> <file size> <modified, ms since the epoch> [<content hash, hex>]
//   side <4..7>
//   board <piece at each position>   (the blank is the last piece)
//   start <the shuffled board the game began with>
//   moves <moves> seconds <seconds>
//   milestones <four home 0/1> <three left 0/1>
//   par <fewest moves, -1 when not known>
//   end
#include "puzzlegame.h"

#include "textnum.h"

#include <limits>
#include <sstream>

namespace slide {
namespace {

constexpr const char* kHeader = "mavrin-puzzle 1";
constexpr std::size_t kPathBytes = 4096;

std::string piecesText(const PuzzleBoard& b) {
    std::string out;
    for (int16_t k : b.pieces()) out += ' ' + std::to_string(k);
    return out;
}

std::optional<PuzzleBoard> boardFrom(const std::optional<std::vector<std::string_view>>& f, int side) {
    if (!f || static_cast<int>(f->size()) != side * side) return std::nullopt;
    std::vector<int> pieces;
    for (std::string_view w : *f) {
        const auto k = textnum::wholeNumber(w, 0, side * side - 1);
        if (!k) return std::nullopt;
        pieces.push_back(static_cast<int>(*k));
    }
    return PuzzleBoard::fromPieces(side, pieces);
}

}  // namespace

std::string PuzzleGame::savedText(const PictureIdentity& picture) const {
    if (!m_running || picture.file.empty()) return {};
    std::ostringstream out;
    out << kHeader << '\n'
        << "picture " << textnum::hexText(picture.file) << ' ' << picture.bytes << ' ' << picture.modified
        << (picture.hash.empty() ? std::string() : ' ' + picture.hash) << '\n'
        << "side " << side() << '\n'
        << "board" << piecesText(m_board) << '\n'
        << "start" << piecesText(m_start) << '\n'
        << "moves " << m_board.moveCount() << " seconds " << m_seconds << '\n'
        << "milestones " << (m_milestone[0] ? 1 : 0) << ' ' << (m_milestone[1] ? 1 : 0) << '\n'
        << "par " << (m_par ? *m_par : -1) << '\n'
        << "end\n";
    return out.str();
}

std::optional<SavedPuzzle> PuzzleGame::readSaved(std::string_view text) {
    textnum::LineReader in(text);
    const auto head = in.line("mavrin-puzzle");
    if (!head || head->size() != 1 || (*head)[0] != "1") return std::nullopt;
    SavedPuzzle s;
    const auto pic = in.line("picture");
    if (!pic || (pic->size() != 3 && pic->size() != 4)) return std::nullopt;
    const auto file = textnum::bytesFromHex((*pic)[0], kPathBytes);
    const auto bytes = textnum::wholeNumber((*pic)[1], 0, std::numeric_limits<long long>::max());
    const auto modified = textnum::wholeNumber((*pic)[2], std::numeric_limits<long long>::min(),
                                               std::numeric_limits<long long>::max());
    if (!file || file->empty() || file->find('\0') != std::string::npos || !bytes || !modified) return std::nullopt;
    s.picture = {*file, *bytes, *modified, {}};
    if (pic->size() == 4) {
        const std::string_view hash = (*pic)[3];
        constexpr std::size_t kHashDigits = 64;
        if (hash.size() != kHashDigits || hash.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            return std::nullopt;
        s.picture.hash = std::string(hash);
    }

    const auto sideLine = in.line("side");
    const auto side = sideLine && sideLine->size() == 1 ? textnum::wholeNumber((*sideLine)[0], 4, 7) : std::nullopt;
    if (!side) return std::nullopt;
    const auto board = boardFrom(in.line("board"), static_cast<int>(*side));
    const auto start = boardFrom(in.line("start"), static_cast<int>(*side));
    const auto counts = in.line("moves");
    if (!board || !start || !counts || counts->size() != 3 || (*counts)[1] != "seconds") return std::nullopt;
    const auto moves = textnum::wholeNumber((*counts)[0], 0, std::numeric_limits<int32_t>::max());
    const auto seconds = textnum::wholeNumber((*counts)[2], 0, 9999);
    const auto marks = in.line("milestones");
    if (!moves || !seconds || !marks || marks->size() != 2) return std::nullopt;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto m = textnum::wholeNumber((*marks)[i], 0, 1);
        if (!m) return std::nullopt;
        s.milestones[i] = *m == 1;
    }
    const auto parLine = in.line("par");
    const auto par = parLine && parLine->size() == 1 ? textnum::wholeNumber((*parLine)[0], -1, 100000) : std::nullopt;
    const auto end = in.line("end");
    // A completed board is no game in progress.
    if (!par || !end || !end->empty() || !in.atEnd() || board->solved()) return std::nullopt;
    s.board = *board;
    s.board.setMoveCount(static_cast<int32_t>(*moves));
    s.start = *start;
    s.seconds = static_cast<int>(*seconds);
    if (*par >= 0) s.par = static_cast<int>(*par);
    return s;
}

PuzzleOutcome PuzzleGame::continueSaved(const SavedPuzzle& saved) {
    if (saved.board.side() != side() || !pictureLoaded() || m_pictureFile != saved.picture.file ||
        saved.board.solved())
        return PuzzleOutcome::refused();
    m_board = saved.board;
    begin();   // a new game number: a par sought for the game before is not this one's
    m_start = saved.start;
    m_par = saved.par;
    m_seconds = saved.seconds;
    m_milestone = saved.milestones;
    return PuzzleOutcome::done();
}

}  // namespace slide
