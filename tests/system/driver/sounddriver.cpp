// The program's sound player on its own, for the theme sound test: plays each file named on a
// line of standard input and answers "done <file>" once the player is idle again, so the test
// knows when to stop listening.
#include "qtsound.h"
#include "sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QtSoundPlayer player;
    player.prepare();
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString file = QString::fromStdString(line);
        player.play(file, snd::ASYNC | snd::FILENAME);
        // A sound that never finishes is the test's to notice: the answer comes after 10 s anyway.
        QElapsedTimer waited;
        waited.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        } while (player.busy() && waited.elapsed() < 10000);
        std::printf("%s %s\n", player.busy() ? "stuck" : "done", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}
