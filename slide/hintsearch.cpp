// The hint search off the user-interface thread: one worker, the newest request wins, and a
// solution already found serves the following hints of a player who follows it.
#include "hintsearch.h"

void HintSearch::request(const slide::PuzzleBoard& board) {
    ++m_generation;
    if (const std::optional<int> next = m_plan.nextFor(board)) {
        cancel();
        emit found(*next);
        return;
    }
    m_searching = true;
    m_worker.post([this, generation = m_generation, board](const slide::StopFlag& stop) -> std::function<void()> {
        std::optional<slide::BlankWalk> walk = slide::solve(board, &stop);
        if (!walk) return {};   // stopped: a newer request or a cancel is behind it
        return [this, generation, board, walk = std::move(*walk)]() mutable { finished(generation, board, std::move(walk)); };
    });
}

void HintSearch::cancel() {
    ++m_generation;
    m_searching = false;
    m_worker.cancel();
}

void HintSearch::finished(unsigned generation, const slide::PuzzleBoard& board, slide::BlankWalk walk) {
    if (generation != m_generation) return;   // a move or a newer request came since
    m_searching = false;
    m_plan = slide::HintPlan(board, std::move(walk));
    if (const std::optional<int> next = m_plan.nextFor(board)) emit found(*next);
}
