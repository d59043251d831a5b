// The search for a game's par off the user-interface thread.
#include "parsearch.h"

#include "solver.h"

void ParSearch::request(unsigned game, const slide::PuzzleBoard& board) {
    ++m_generation;
    m_searching = true;
    m_worker.post([this, generation = m_generation, game, board](const slide::StopFlag& stop) -> std::function<void()> {
        const std::optional<int> par = slide::findPar(board, &stop);
        if (!par) return {};   // stopped, or a board without a par
        return [this, generation, game, moves = *par] { finished(generation, game, moves); };
    });
}

void ParSearch::cancel() {
    ++m_generation;
    m_searching = false;
    m_worker.cancel();
}

void ParSearch::finished(unsigned generation, unsigned game, int moves) {
    if (generation != m_generation) return;   // a newer request or a cancel came since
    m_searching = false;
    emit found(game, moves);
}
