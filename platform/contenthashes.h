// One worker thread that hashes picture files' contents, so that the window never reads one: the
// answers come back through the event loop.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ContentHashes {
public:
    using Done = std::function<void(std::string)>;

    // Made on the thread whose loop is to get the answers.
    ContentHashes() = default;
    ~ContentHashes();
    ContentHashes(const ContentHashes&) = delete;
    ContentHashes& operator=(const ContentHashes&) = delete;

    // The hash of path's whole content as fileContentHash gives it (empty for a file that is no
    // regular file of at most maxBytes, or cannot be read), worked out on the worker: done is
    // called from the loop, never from within hash. Files are hashed one at a time, in order.
    void hash(quint64 ticket, const QString& path, qint64 maxBytes, Done done);
    // done is never called for ticket; a hash under way for it stops at its next piece.
    void cancel(quint64 ticket);
    // How many hashes are not answered yet.
    int waiting() const { return static_cast<int>(m_done.size()); }

private:
    using Stop = std::shared_ptr<std::atomic<bool>>;
    struct Job {
        quint64 ticket = 0;
        QString path;
        qint64 maxBytes = 0;
        Stop stop;
    };
    void work();

    // The loop's side.
    QObject m_context;
    std::map<quint64, std::pair<Done, Stop>> m_done;
    // Shared with the worker.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;   // guarded by m_mutex
    Stop m_current;           // guarded by m_mutex
    bool m_quit = false;      // guarded by m_mutex
};
