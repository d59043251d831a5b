// One worker thread that hashes picture files' contents, so that the window never reads one.
#include "contenthashes.h"

#include "files.h"

#include <QMetaObject>

ContentHashes::~ContentHashes() {
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
        for (Job& job : m_jobs) *job.stop = true;
        if (m_current) *m_current = true;
    }
    m_wake.notify_one();
    // The hash under way stops at its next piece; what it posts is dropped with m_context.
    if (m_thread.joinable()) m_thread.join();
}

void ContentHashes::hash(quint64 ticket, const QString& path, qint64 maxBytes, Done done) {
    // The worker starts with the first hash: a window that never asks for one has no thread.
    if (!m_thread.joinable()) m_thread = std::thread([this] { work(); });
    Stop stop = std::make_shared<std::atomic<bool>>(false);
    m_done[ticket] = {std::move(done), stop};
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job{ticket, path, maxBytes, std::move(stop)});
    }
    m_wake.notify_one();
}

void ContentHashes::cancel(quint64 ticket) {
    const auto it = m_done.find(ticket);
    if (it == m_done.end()) return;
    *it->second.second = true;
    m_done.erase(it);
}

void ContentHashes::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_current = job.stop;
        }
        // A hash nobody waits for any more is not begun, or given up at its next piece.
        std::string hash = *job.stop ? std::string() : fileContentHash(job.path, job.maxBytes, job.stop.get());
        {
            const std::lock_guard lock(m_mutex);
            m_current.reset();
            if (m_quit) return;
        }
        if (*job.stop) continue;
        QMetaObject::invokeMethod(
            &m_context,
            [this, ticket = job.ticket, hash = std::move(hash)]() mutable {
                const auto it = m_done.find(ticket);
                if (it == m_done.end()) return;   // cancelled while the answer was on its way
                Done done = std::move(it->second.first);
                m_done.erase(it);
                if (done) done(std::move(hash));
            },
            Qt::QueuedConnection);
    }
}
