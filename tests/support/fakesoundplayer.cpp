// The recording sound player.
#include "fakesoundplayer.h"

// Appends each request to calls, from which names picks the names in order.
void FakeSoundPlayer::play(const QString& nameOrAlias, unsigned flags) {
    calls.push_back({nameOrAlias, flags});
}

QStringList FakeSoundPlayer::names() const {
    QStringList out;
    for (const Call& c : calls) out << c.name;
    return out;
}
