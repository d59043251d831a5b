// The hint search off the user-interface thread: one worker, the newest request wins, and a
// solution already found serves the following hints of a player who follows it.
#pragma once

#include "puzzleboard.h"
#include "searchthread.h"
#include "solver.h"

#include <QObject>
#include <optional>

class HintSearch : public QObject {
    Q_OBJECT
public:
    explicit HintSearch(QObject* parent = nullptr) : QObject(parent) {}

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
    void finished(unsigned generation, const slide::PuzzleBoard& board, slide::BlankWalk walk);

    // This object's thread only.
    unsigned m_generation = 0;
    bool m_searching = false;
    slide::HintPlan m_plan;
    // Last, so that it stops and waits for its thread before the rest goes.
    SearchThread m_worker{this};
};
