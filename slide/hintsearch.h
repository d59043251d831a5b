// The hint search off the user-interface thread: one worker, the newest request wins, and a
// solution already found serves the following hints of a player who follows it.
#pragma once

#include "puzzleboard.h"
#include "solver.h"

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class HintSearch : public QObject {
    Q_OBJECT
public:
    explicit HintSearch(QObject* parent = nullptr);
    ~HintSearch() override;

    // Looks for the next move on board; found() follows on this object's thread, at once when
    // the last solution passes through board. Replaces a search under way.
    void request(const slide::PuzzleBoard& board);
    // Drops the search under way: its result is never reported.
    void cancel();
    bool searching() const { return m_searching; }

signals:
    // The position of the piece to move next on the board of the last request.
    void found(int position);

private:
    void work();
    void finished(unsigned generation, const slide::PuzzleBoard& board, std::optional<slide::BlankWalk> walk);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<slide::PuzzleBoard> m_job;   // guarded by m_mutex
    unsigned m_jobGeneration = 0;              // guarded by m_mutex
    bool m_quit = false;                       // guarded by m_mutex
    slide::StopFlag m_stop{false};

    // This object's thread only.
    unsigned m_generation = 0;
    bool m_searching = false;
    slide::HintPlan m_plan;
};
