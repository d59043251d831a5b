// The sound player the program uses: the player on Qt Multimedia lives in a module (with the
// audio client and its codec libraries behind it) that is loaded when sound is first wanted.
#pragma once

#include "sound.h"

#include <QObject>

#include <memory>
#include <thread>

class LazySoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit LazySoundPlayer(QObject* parent = nullptr);
    ~LazySoundPlayer() override;

    // Loads the module on a worker thread and, back on this one, makes the player and opens the
    // audio output, so the first sound plays at once. Does nothing once begun.
    void prepare() override;
    // Calls prepare() at the player's first input (the pointer entering a window, a press, a
    // key): a program left alone keeps the audio libraries out of memory, and a player reaches
    // the first sound long after the output is ready.
    void prepareOnFirstInput();
    // Plays through the module's player; loads it first when prepare() has not finished.
    void play(const QString& nameOrAlias, unsigned flags) override;
    bool audible() const override { return m_player && m_player->audible(); }

    // The module's player; null until it is made (or when the module is missing).
    SoundPlayer* loaded() const { return m_player.get(); }
    // True once the player has been made or the module was found missing.
    bool ready() const { return m_made; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void make();

    std::thread m_loader;
    bool m_made = false;
    std::unique_ptr<SoundPlayer> m_player;
};
