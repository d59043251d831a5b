// The sound player on Qt Multimedia: one channel of asynchronous WAV playback. It is built as the
// module mavrin_sound, whose entry mavrin_sound_create() makes one.
#pragma once

#include "sound.h"

#include <QObject>
#include <QPointer>

class QSoundEffect;

class Q_DECL_EXPORT QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    ~QtSoundPlayer() override;

    void play(const QString& nameOrAlias, unsigned flags) override;
    // Opens the audio output now (the first time is the slow one), so the first sound plays at once.
    void prepare() override;
    bool audible() const override;

    // True while a sound is loading or playing.
    bool busy() const;
    // The file the last request that was not dropped resolved to (empty when it named nothing
    // playable), whether or not an audio output was there to play it.
    QString currentSource() const { return m_source; }

    // The resource that holds the start sound.
    static QString startSoundPath() { return QStringLiteral(":/snd/start.wav"); }

private:
    void stop();
    QString resolve(const QString& nameOrAlias, unsigned flags) const;

    QPointer<QSoundEffect> m_effect;
    bool m_requested = false;   // play() was asked for and the effect has not finished yet
    QString m_source;
};

// The module's entry: a new player owned by the caller.
extern "C" Q_DECL_EXPORT SoundPlayer* mavrin_sound_create();
