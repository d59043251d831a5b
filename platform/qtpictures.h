// The picture loader on Qt's image readers and libwmf, the format read from the content.
#pragma once

#include "contenthashes.h"
#include "picturechild.h"
#include "pictures.h"

#include <QByteArray>
#include <QObject>
#include <list>
#include <map>
#include <memory>

class QtPictureLoader : public PictureLoader {
public:
    using PictureLoader::load;
    QtPictureLoader() = default;
    ~QtPictureLoader() override;
    QtPictureLoader(const QtPictureLoader&) = delete;
    QtPictureLoader& operator=(const QtPictureLoader&) = delete;
    // Pictures are kept by file (path, size, modification time) and the size asked for, so a
    // file that has not changed is not decoded again at the next deal.
    std::optional<QImage> load(const QString& path, QSize maxSize) override;
    std::optional<Fitted> loadFitted(const QString& path, QSize box) override;
    Failure lastFailure() const override { return m_lastFailure; }
    void beginBatch(qint64 budgetBytes) override;
    void endBatch() override;
    Ticket request(const QString& path, QSize box, bool keepAspect, Arrived done) override;
    void cancel(Ticket ticket) override;
    std::optional<Fitted> kept(const QString& path, QSize box, bool keepAspect) override;
    // On a worker thread of the loader's own.
    Ticket requestHash(const QString& path, Hashed done) override;
    int waiting() const override { return static_cast<int>(m_waiting.size()) + m_hashes.waiting(); }
    void warmUp() override { picturechild::warmUp(); }

    // The same for bytes already in memory (decoded by the helper too): no cache, no budget.
    static std::optional<QImage> loadBytes(const QByteArray& bytes, QSize maxSize = QSize());

    // The decoding itself, all of it in this process: what the decoding helper runs. The
    // picture within box (keeping its shape when keepAspect), its own size, and whether it was
    // a placeable metafile (drawn straight at the size asked for). The bytes are filtered here
    // first: a file no decoder may see is refused, a PNG reaches its decoder with the chunks
    // its pixels need only.
    struct Decoded {
        QImage image;
        QSize own;
        bool metafile = false;
    };
    static std::optional<Decoded> decodeHere(const QByteArray& bytes, QSize box, bool keepAspect);

    // What the loader has done since it was made: a test or a benchmark looks here.
    struct Counters {
        int decodes = 0;      // files handed to the decoding helper
        int cacheHits = 0;    // loads answered from the cache, failures included
        int overBudget = 0;   // loads refused because the batch had spent its budget
        int helperPeakKb = 0; // the most memory the helper held for one picture
    };
    const Counters& counters() const { return m_counters; }
    // Forgets every kept picture (memory pressure, or a test that wants a cold start).
    void clearCache();

    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
    // A picture whose header claims more pixels, or a longer side, is refused before decoding.
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
    static constexpr int kMaxSide = 16384;
    // Decoded pictures kept; the least recently used go first.
    static constexpr qint64 kCacheBytes = 64LL * 1024 * 1024;
    static constexpr int kCacheEntries = 256;
    // The processor time the helper may spend on one batch's pictures together: one costly
    // picture's worth.
    static constexpr int kBatchCpuMillis = picturechild::kCpuSeconds * 1000;

private:
    struct Entry {
        QString path;   // absolute
        qint64 fileSize = 0;
        qint64 modified = 0;   // milliseconds since the epoch
        QSize maxSize;
        bool keepAspect = false;
        std::optional<QImage> image;   // a file that failed to load fails again until it changes
        Failure failure = Failure::None;
        QSize own;
        qint64 bytes = 0;
    };
    struct BatchBudget {
        qint64 bytesLeft = 0;
        qint64 cpuMillisLeft = 0;
    };
    // A request not yet answered: what to call, the helper's ticket while it decodes, its batch.
    struct Waiting {
        Arrived done;
        quint64 helperTicket = 0;
        std::shared_ptr<BatchBudget> batch;
    };

    // The kept (or, for one too large to keep, the last) entry for the picture; null when the
    // load was refused before decoding or over the batch's budget.
    const Entry* loadEntry(const QString& path, QSize maxSize, bool keepAspect);
    // The cache's key for a picture file; nothing when there is no such file or it is too large.
    static std::optional<Entry> keyFor(const QString& path, QSize maxSize, bool keepAspect);
    const Entry* find(const Entry& key);
    // What the helper gave, charged to the batch and kept unless the file is not at fault.
    const Entry* settle(Entry key, picturechild::Outcome out, const std::shared_ptr<BatchBudget>& batch);
    const Entry* store(Entry key, std::optional<QImage> image, QSize own, Failure failure);
    static bool spent(const std::shared_ptr<BatchBudget>& batch);
    void answer(Ticket ticket, const Entry* e);
    // Answers at the loop's next turn; failure is told when there is no entry.
    void answerLater(Ticket ticket, const Entry* e, Failure failure = Failure::Content);

    std::list<Entry> m_cache;   // most recently used first
    Entry m_uncached;
    qint64 m_cacheBytes = 0;
    std::shared_ptr<BatchBudget> m_batch;   // set while a batch is open
    std::map<Ticket, Waiting> m_waiting;
    Ticket m_lastTicket = 0;
    QObject m_context;   // answers posted to the loop go with the loader
    ContentHashes m_hashes;
    Counters m_counters;
    Failure m_lastFailure = Failure::None;
};
