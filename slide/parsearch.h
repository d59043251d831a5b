// The search for a game's par off the user-interface thread: a new request or a cancel drops
// the search under way.
#pragma once

#include "puzzleboard.h"
#include "searchthread.h"

#include <QObject>

class ParSearch : public QObject {
    Q_OBJECT
public:
    explicit ParSearch(QObject* parent = nullptr) : QObject(parent) {}

    // Seeks the par of board, the start of game number `game`; found() follows on this
    // object's thread. Replaces a search under way.
    void request(unsigned game, const slide::PuzzleBoard& board);
    // Drops the search under way: its result is never reported.
    void cancel();
    bool searching() const { return m_searching; }

signals:
    void found(unsigned game, int moves);

private:
    void finished(unsigned generation, unsigned game, int moves);

    // This object's thread only.
    unsigned m_generation = 0;
    bool m_searching = false;
    // Last, so that it stops and waits for its thread before the rest goes.
    SearchThread m_worker{this};
};
