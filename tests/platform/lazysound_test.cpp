// The sound module stays out of memory until sound is wanted: at the player's first input, or
// at once when a sound is asked for before that. (Each test runs in its own process.)
#include "lazysound.h"
#include "modules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool multimediaMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

bool waitReady(const LazySoundPlayer& player) {
    QElapsedTimer t;
    t.start();
    while (!player.ready() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return player.ready();
}

// Modules come from the program's folder and an install's lib/mavrin only, never from a folder
// written into the program when it was built (the build's folder may be anyone's later).
TEST(ModuleFolders, AreOnlyTheProgramsOwnPlaces) {
    const QString app = QCoreApplication::applicationDirPath();
    EXPECT_EQ(modules::searchFolders(), QStringList({app, QDir::cleanPath(app + QStringLiteral("/../lib/mavrin"))}));
    // The build lays the module out beside this program, which finds it there.
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("/libmavrin_sound.so")));
}

TEST(LazySoundPlayer, NothingLoadsUntilTheFirstInputThenTheOutputIsMadeReady) {
    ASSERT_FALSE(multimediaMapped()) << "the program must not link the audio libraries";
    LazySoundPlayer player;
    player.prepareOnFirstInput();
    QWidget window;
    window.show();
    // Showing, painting and an empty sound request (a stop) are no reason to load anything.
    player.play(QString(), snd::ASYNC);
    QApplication::processEvents();
    EXPECT_FALSE(player.ready());
    EXPECT_FALSE(multimediaMapped());

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
    ASSERT_TRUE(waitReady(player));
    EXPECT_NE(player.loaded(), nullptr);
    EXPECT_TRUE(multimediaMapped());
}

TEST(LazySoundPlayer, ASoundAskedForBeforeAnyInputLoadsThePlayerAtOnce) {
    ASSERT_FALSE(multimediaMapped());
    LazySoundPlayer player;
    player.play(QStringLiteral("SystemStart"), snd::ALIAS | snd::ASYNC);
    EXPECT_TRUE(player.ready());
    EXPECT_NE(player.loaded(), nullptr);
    EXPECT_TRUE(multimediaMapped());
}

TEST(LazySoundPlayer, InputWhileLoadingAndASoundRightAfterMakeOnePlayer) {
    LazySoundPlayer player;
    player.prepareOnFirstInput();
    QWidget window;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    // The click's own sound comes before the loader is done: it waits for it, once.
    player.play(QStringLiteral("SystemStart"), snd::ALIAS | snd::ASYNC);
    SoundPlayer* made = player.loaded();
    ASSERT_NE(made, nullptr);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(player.loaded(), made);
}

}  // namespace
