// The program's pictures from files: every format a player's file may be (BMP, RLE, ICO, CUR,
// WMF, PNG, JPEG, GIF, SVG), decided by content and decoded by the picture helper.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class PictureLoader {
public:
    virtual ~PictureLoader() = default;

    // The picture in path, decoded no larger than maxSize: a side longer than maxSize's is cut
    // to it, each side on its own, and a picture already within maxSize keeps its own size.
    // The aspect ratio is not kept when both sides are cut: the caller stretches the picture
    // over a rectangle of maxSize anyway. An empty maxSize asks for the picture's own size.
    // An unreadable or oversized picture is a failed load, never a crash; so is a picture
    // that would take a batch beyond its budget (see beginBatch).
    virtual std::optional<QImage> load(const QString& path, QSize maxSize) = 0;
    // The picture at its own size.
    std::optional<QImage> load(const QString& path) { return load(path, QSize()); }

    // The picture in path brought within box keeping its shape (never made larger), with the
    // size the file itself gives: a picture far larger than the screen is decoded at the size
    // it can be shown at, while its own size still rules the arithmetic that depends on it.
    struct Fitted {
        QImage image;
        QSize ownSize;
    };
    virtual std::optional<Fitted> loadFitted(const QString& path, QSize box) = 0;

    // Why a picture did not come: the file's content (or no such file), its cost (more processor
    // time or memory than a picture is given, or more than its batch has left), or this machine
    // (no decoding helper could run now: no fault of the file). None when it came. A request's
    // answer carries it; lastFailure tells it of the last plain load.
    enum class Failure { None, Content, Cost, Machine };
    virtual Failure lastFailure() const { return Failure::None; }

    // Opens a batch of loads (one deal's pictures): together they may decode at most
    // budgetBytes of pixels, at four bytes a pixel, counted at the size the decoder works
    // at. Pictures that need no decoding (a loader's cache) cost nothing. Outside a batch
    // only the limits of each picture hold. Batches do not nest.
    virtual void beginBatch(qint64 budgetBytes) { (void)budgetBytes; }
    virtual void endBatch() {}

    // The same loads while the event loop runs, so that no window waits for a picture: done is
    // called from the loop (never from within request) with the picture brought within box
    // (keeping its shape when keepAspect, as loadFitted; else each side cut as load) and its own
    // size, or nothing and why. A kept picture comes at the next turn of the loop. A request made
    // while a batch is open is charged to it; one the batch can no longer afford gets nothing.
    using Ticket = quint64;
    using Arrived = std::function<void(std::optional<Fitted>, Failure)>;
    virtual Ticket request(const QString& path, QSize box, bool keepAspect, Arrived done);
    // done is never called for this request; a picture being decoded for nobody else is dropped.
    virtual void cancel(Ticket ticket) { (void)ticket; }
    // The picture as request would bring it, when it is at hand without decoding (kept from an
    // earlier load and its file unchanged); else nothing, and nothing is decoded.
    virtual std::optional<Fitted> kept(const QString& path, QSize box, bool keepAspect) {
        (void)path, (void)box, (void)keepAspect;
        return std::nullopt;
    }
    // The hash of a picture file's whole content (BLAKE2b-256 in hex, as fileContentHash gives
    // it), worked out while the event loop runs: done is called from the loop (never from within
    // requestHash) with it, or with an empty text for a file that is no regular file a picture
    // may be, or cannot be read. cancel(ticket) keeps done from being called. A loader that
    // cannot hash answers an empty text.
    using Hashed = std::function<void(std::string)>;
    virtual Ticket requestHash(const QString& path, Hashed done);
    // How many requests (hashes included) are not answered yet.
    virtual int waiting() const { return 0; }
    // Makes ready what decoding needs, so that the first picture does not wait for it.
    virtual void warmUp() {}

    // One picture at the largest size a loader accepts, or many of an ordinary size.
    static constexpr qint64 kBatchBudgetBytes = 256LL * 1024 * 1024;

    // Keeps a batch open for the length of a scope.
    class Batch {
    public:
        explicit Batch(PictureLoader& loader, qint64 budgetBytes = kBatchBudgetBytes) : m_loader(loader) {
            m_loader.beginBatch(budgetBytes);
        }
        ~Batch() { m_loader.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PictureLoader& m_loader;
    };
};
