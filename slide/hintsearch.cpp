// The hint search off the user-interface thread: one worker, the newest request wins, and a
// solution already found serves the following hints of a player who follows it.
#include "hintsearch.h"

#include <QMetaObject>

HintSearch::HintSearch(QObject* parent) : QObject(parent) {}

HintSearch::~HintSearch() {
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void HintSearch::request(const slide::PuzzleBoard& board) {
    ++m_generation;
    if (const std::optional<int> next = m_plan.nextFor(board)) {
        cancel();
        emit found(*next);
        return;
    }
    m_searching = true;
    // The worker starts with the first search: a player who never asks for a hint has no thread.
    if (!m_thread.joinable()) m_thread = std::thread([this] { work(); });
    {
        const std::lock_guard lock(m_mutex);
        m_job = board;
        m_jobGeneration = m_generation;
        m_stop = true;   // the search under way, if any, gives up; the worker clears it for the next
    }
    m_wake.notify_one();
}

void HintSearch::cancel() {
    ++m_generation;
    m_searching = false;
    const std::lock_guard lock(m_mutex);
    m_job.reset();
    m_stop = true;
}

void HintSearch::work() {
    for (;;) {
        slide::PuzzleBoard board;
        unsigned generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_job.has_value(); });
            if (m_quit) return;
            board = *m_job;
            generation = m_jobGeneration;
            m_job.reset();
            m_stop = false;
        }
        std::optional<slide::BlankWalk> walk = slide::solve(board, &m_stop);
        if (!walk) continue;   // stopped: a newer request or a cancel is behind it
        // Queued to this object's thread; a result that arrives after the object is gone is
        // dropped with it, and the destructor waits for this thread first.
        QMetaObject::invokeMethod(
            this, [this, generation, board, walk = std::move(walk)]() mutable { finished(generation, board, std::move(walk)); },
            Qt::QueuedConnection);
    }
}

void HintSearch::finished(unsigned generation, const slide::PuzzleBoard& board, std::optional<slide::BlankWalk> walk) {
    if (generation != m_generation) return;   // a move or a newer request came since
    m_searching = false;
    m_plan = slide::HintPlan(board, std::move(*walk));
    if (const std::optional<int> next = m_plan.nextFor(board)) emit found(*next);
}
