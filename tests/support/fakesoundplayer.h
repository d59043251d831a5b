// A sound player that only records what it was asked to play.
#pragma once

#include "sound.h"

#include <vector>

class FakeSoundPlayer : public SoundPlayer {
public:
    struct Call {
        QString name;
        unsigned flags = 0;
        bool operator==(const Call&) const = default;
    };

    void play(const QString& nameOrAlias, unsigned flags) override;
    void clear() { calls.clear(); }
    // The names played, in order (empty names are the stops).
    QStringList names() const;

    std::vector<Call> calls;
};
