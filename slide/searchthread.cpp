// One worker thread for searches that take long, so that the window never waits for them.
#include "searchthread.h"

#include <QMetaObject>

SearchThread::~SearchThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void SearchThread::post(Job job) {
    // The worker starts with the first job: a window that never searches has no thread.
    if (!m_thread.joinable()) m_thread = std::thread([this] { work(); });
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_stop = true;   // the job under way, if any, gives up; the worker clears it for the next
    }
    m_wake.notify_one();
}

void SearchThread::cancel() {
    const std::lock_guard lock(m_mutex);
    m_job = nullptr;
    m_stop = true;
}

void SearchThread::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_job; });
            if (m_quit) return;
            job = std::move(m_job);
            m_job = nullptr;
            m_stop = false;
        }
        std::function<void()> report = job(m_stop);
        // Queued to the owner's thread; a report that arrives after the owner is gone is dropped
        // with it, and the owner's destructor waits for this thread first.
        if (report) QMetaObject::invokeMethod(m_owner, std::move(report), Qt::QueuedConnection);
    }
}
