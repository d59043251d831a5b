// One worker thread for searches that take long, so that the window never waits for them.
#pragma once

#include "fifteensolver.h"

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The newest job wins: posting a job or cancelling makes the one under way give up at its next
// look at the stop flag, and a job not yet begun is dropped. What a finished job hands back
// runs on the owner's thread, never after the owner is gone.
class SearchThread {
public:
    // Runs on the worker; returns what to run on the owner's thread afterwards, or an empty
    // function when there is nothing to report (the job was stopped).
    using Job = std::function<std::function<void()>(const slide::StopFlag& stop)>;

    // The owner outlives this object (make it a member of the owner).
    explicit SearchThread(QObject* owner) : m_owner(owner) {}
    ~SearchThread();

    void post(Job job);
    void cancel();

private:
    void work();

    QObject* m_owner;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job m_job;            // guarded by m_mutex
    bool m_quit = false;  // guarded by m_mutex
    slide::StopFlag m_stop{false};
};
