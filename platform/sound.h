// Sound playing with the PlaySoundA flags the program uses.
#pragma once

#include <QString>
#include <QStringList>

namespace snd {
constexpr unsigned SYNC = 0x0000;
constexpr unsigned ASYNC = 0x0001;
constexpr unsigned NODEFAULT = 0x0002;
constexpr unsigned NOSTOP = 0x0010;
constexpr unsigned NOWAIT = 0x2000;
constexpr unsigned ALIAS = 0x10000;
constexpr unsigned FILENAME = 0x20000;
}  // namespace snd

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // One channel: a new sound stops the playing one, unless NOSTOP is given and a sound
    // is playing (then the new one is dropped). An empty name stops the sound. With ALIAS,
    // "SystemStart" plays the start sound that comes with the program.
    virtual void play(const QString& nameOrAlias, unsigned flags) = 0;
    // A hint that sound is coming soon: a player may get its audio output ready. No sound plays.
    virtual void prepare() {}
    // True while a sound is coming out of the audio output.
    virtual bool audible() const { return false; }
};
