// The volume-control launcher picks the first tool on PATH and reports when there is none.
#include "processlauncher.h"

#include "tempprogdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { m_oldPath = qgetenv("PATH"); }
    void TearDown() override { qputenv("PATH", m_oldPath); }
    // Replaces PATH as a whole, so tools installed on the machine cannot be found and change the
    // result. PATH belongs to the whole process, hence the saving in SetUp and the restoring in
    // TearDown.
    void usePath(const QString& dir) { qputenv("PATH", QFile::encodeName(dir)); }

    TempProgDir bin;

private:
    QByteArray m_oldPath;
};

TEST_F(LauncherTest, NoToolFoundIsFalse) {
    usePath(bin.path());
    EXPECT_FALSE(ProcessLauncher().startVolumeControl());
}

TEST_F(LauncherTest, TerminalWithoutAlsamixerIsNoChoice) {
    const QString term = bin.write(QStringLiteral("x-terminal-emulator"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(term, QFile::permissions(term) | QFileDevice::ExeOwner);
    usePath(bin.path());
    EXPECT_FALSE(ProcessLauncher().startVolumeControl());
}

TEST_F(LauncherTest, StartsTheFirstToolFound) {
    const QString marker = bin.file(QStringLiteral("started"));
    // Runs even with PATH reduced to this folder: the shell is named by its full path and echo is
    // built into it.
    const QString script = bin.write(QStringLiteral("gnome-control-center"),
                                     "#!/bin/sh\necho \"$@\" > '" + QFile::encodeName(marker) + "'\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    usePath(bin.path());
    EXPECT_TRUE(ProcessLauncher().startVolumeControl());
    // The tool runs detached; wait for its mark (a generous bound, not a timing check).
    for (int i = 0; i < 200 && bin.read(QStringLiteral("started")).isEmpty(); ++i) QThread::msleep(50);
    EXPECT_EQ(bin.read(QStringLiteral("started")), QByteArray("sound\n"));
}

}  // namespace
