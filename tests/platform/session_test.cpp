// The end of a session reaches the event loop once; a second signal ends the program at once; a
// dialog minimised on its own comes back with its window; the volume command says once what to
// install when no volume control can be started.
#include "dialogkeeper.h"
#include "fakedialogs.h"
#include "fakelauncher.h"
#include "sessionend.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

class SessionEndSignal : public ::testing::TestWithParam<int> {};

TEST_P(SessionEndSignal, ReachesTheEventLoopOnce) {
    // Whatever the test runner left the signal at (a background job ignores SIGINT).
    std::signal(GetParam(), SIG_DFL);
    SessionEnd watcher;
    ASSERT_TRUE(watcher.watching());
    QSignalSpy spy(&watcher, &SessionEnd::requested);
    std::raise(GetParam());
    ASSERT_TRUE(spy.wait(5000));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), GetParam());
    // The program goes on handling the first request: nothing more is asked of it.
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST(SessionEnd, ASecondSignalEndsTheProgramAsTheSignalWould) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SessionEnd watcher;
            std::raise(SIGTERM);   // taken: the program starts to end
            std::raise(SIGTERM);   // not waited for
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST(SessionEnd, ASignalIgnoredAtTheStartStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);   // as nohup starts a program
            SessionEnd watcher;
            QSignalSpy spy(&watcher, &SessionEnd::requested);
            std::raise(SIGHUP);
            std::_Exit(spy.wait(300) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SessionEnd, OneWatcherAtATime) {
    SessionEnd first;
    SessionEnd second;
    EXPECT_TRUE(first.watching());
    EXPECT_FALSE(second.watching());
}

TEST(DialogKeeper, AMinimisedDialogComesBackWithItsWindow) {
    DialogKeeper keeper;
    QMainWindow window;
    window.show();
    QDialog dialog(&window);
    dialog.show();
    // What a window manager that draws a minimise button on every dialog does with it.
    window.setWindowState(Qt::WindowMinimized);
    dialog.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog.windowState() & Qt::WindowMinimized), 5000);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(dialog.isVisible());

    // The program's own windows stay the player's to minimise.
    window.setWindowState(Qt::WindowMinimized);
    QTest::qWait(50);
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
}

TEST(VolumeCommand, NoVolumeControlIsSaidOnceARun) {
    FakeDialogs dialogs;
    FakeLauncher launcher;
    launcher.result = false;
    launcher.openVolumeControl(dialogs);
    launcher.openVolumeControl(dialogs);
    EXPECT_EQ(launcher.calls, 2);   // tried each time: one may have been installed meanwhile
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("pavucontrol")));
    EXPECT_EQ(dialogs.messages[0].style, mb::OKOnly | mb::Information);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Mavrin"));

    FakeLauncher working;
    working.openVolumeControl(dialogs);
    EXPECT_EQ(working.calls, 1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

}  // namespace
