// The Qt sound player must shrug off names it cannot play; audio itself is checked by the system tests.
#include "qtsound.h"

#include "tempprogdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(QtSoundPlayer, NamesItCannotPlayStartNothing) {
    TempProgDir dir;
    dir.write(QStringLiteral("not-a-wave.wav"), "this is text");
    QtSoundPlayer player;
    struct Case {
        QString name;
        unsigned flags;
    };
    const Case cases[] = {
        {QString(), snd::SYNC},
        {dir.file(QStringLiteral("missing.wav")), snd::ASYNC | snd::NODEFAULT | snd::FILENAME},
        {dir.path(), snd::ASYNC | snd::FILENAME},
        {QStringLiteral("SystemExit"), snd::ALIAS | snd::ASYNC},
        {dir.file(QStringLiteral("missing.wav")), snd::ASYNC | snd::NOSTOP},
    };
    for (const Case& c : cases) {
        player.play(c.name, c.flags);
        EXPECT_FALSE(player.busy()) << c.name.toStdString();
        EXPECT_TRUE(player.currentSource().isEmpty()) << c.name.toStdString();
    }
    // A file that is not a wave is dropped quietly once the decoder gives up (at once when
    // there is no audio output at all); the bound only keeps a broken run from hanging.
    player.play(dir.file(QStringLiteral("not-a-wave.wav")), snd::ASYNC | snd::NODEFAULT);
    for (int i = 0; i < 500 && player.busy(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_FALSE(player.busy());
    player.play(QString(), snd::SYNC);
    EXPECT_FALSE(player.busy());
}

TEST(QtSoundPlayer, StartAliasPlaysTheShippedChime) {
    ASSERT_TRUE(QFile::exists(QtSoundPlayer::startSoundPath()));
    QtSoundPlayer player;
    player.play(QStringLiteral("systemstart"), snd::ALIAS | snd::ASYNC | snd::NODEFAULT);
    EXPECT_EQ(player.currentSource(), QtSoundPlayer::startSoundPath());
    // Without the alias flag the name is still the alias before it is a file name.
    player.play(QStringLiteral("SystemStart"), snd::ASYNC);
    EXPECT_EQ(player.currentSource(), QtSoundPlayer::startSoundPath());
    // As a file name it is just a missing file.
    player.play(QStringLiteral("SystemStart"), snd::ASYNC | snd::FILENAME);
    EXPECT_TRUE(player.currentSource().isEmpty());
    player.play(QString(), snd::SYNC);
}

TEST(QtSoundPlayer, AFileResolvesToItsFullPath) {
    TempProgDir dir;
    const QString wav = dir.write(QStringLiteral("a.wav"), QByteArray("RIFF\x24\0\0\0WAVE", 12));
    QtSoundPlayer player;
    player.play(wav, snd::ASYNC | snd::NODEFAULT | snd::FILENAME);
    EXPECT_EQ(player.currentSource(), wav);
    player.play(QString(), snd::SYNC);
    EXPECT_FALSE(player.busy());
}

}  // namespace
