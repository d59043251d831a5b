// The picture loader on Qt's image readers and libwmf, the format read from the content.
#pragma once

#include "pictures.h"

#include <QByteArray>
#include <list>

class QtPictureLoader : public PictureLoader {
public:
    using PictureLoader::load;
    // Pictures are kept by file (path, size, modification time) and the size asked for, so a
    // file that has not changed is not decoded again at the next deal.
    std::optional<QImage> load(const QString& path, QSize maxSize) override;
    std::optional<Fitted> loadFitted(const QString& path, QSize box) override;
    bool lastFailureNotTheFile() const override { return m_lastNotTheFile; }
    void beginBatch(qint64 budgetBytes) override;
    void endBatch() override;

    // The same for bytes already in memory: no cache, no budget.
    static std::optional<QImage> loadBytes(const QByteArray& bytes, QSize maxSize = QSize());

    // The decoding itself, all of it in this process: what the decoding helper runs. The
    // picture within box (keeping its shape when keepAspect), and its own size.
    struct Decoded {
        QImage image;
        QSize own;
    };
    static std::optional<Decoded> decodeHere(const QByteArray& bytes, QSize box, bool keepAspect);

    // What the loader has done since it was made: a test or a benchmark looks here.
    struct Counters {
        int decodes = 0;      // files read and handed to a decoder
        int cacheHits = 0;    // loads answered from the cache, failures included
        int overBudget = 0;   // loads refused because the batch had spent its budget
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

private:
    struct Entry {
        QString path;   // absolute
        qint64 fileSize = 0;
        qint64 modified = 0;   // milliseconds since the epoch
        QSize maxSize;
        bool keepAspect = false;
        std::optional<QImage> image;   // a file that failed to load fails again until it changes
        QSize own;
        qint64 bytes = 0;
    };
    // The kept (or, for one too large to keep, the last) entry for the picture; null when the
    // load was refused before decoding or over the batch's budget.
    const Entry* loadEntry(const QString& path, QSize maxSize, bool keepAspect);

    std::list<Entry> m_cache;   // most recently used first
    Entry m_uncached;
    qint64 m_cacheBytes = 0;
    std::optional<qint64> m_budgetLeft;   // set while a batch is open
    Counters m_counters;
    bool m_lastNotTheFile = false;
};
