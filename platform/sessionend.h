// The end of the desktop session: SIGTERM, SIGHUP and SIGINT turned into a request the event loop
// answers, so the program stores its files and ends as a closed window would.
#pragma once

#include <QObject>

class QSocketNotifier;

class SessionEnd : public QObject {
    Q_OBJECT
public:
    // Catches the three signals from now on, each unless the program was started with it
    // ignored. One watcher a process: a second is refused (its requested() never comes), since a
    // signal has one handler.
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

    bool watching() const { return m_notifier != nullptr; }

    // A second signal after the first has been taken ends the process at once with the signal's
    // own default action: the exit under way may be stuck, and every file the program writes is
    // replaced whole, so what a kill leaves is the old file or the new one.
    static int signalsTaken();

signals:
    // In the event loop, once, for the first of the signals; signal is its number.
    void requested(int signal);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
