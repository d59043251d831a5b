// The registered-pictures loader.
#include "fakepictureloader.h"

#include <algorithm>

// Serves registered pictures from a map by path, logging every request before the lookup so that
// failed ones show too. Between beginBatch and endBatch each load is charged against the budget;
// loadFitted goes through load, so it is logged and charged the same way.
std::optional<QImage> FakePictureLoader::load(const QString& path, QSize maxSize) {
    requests << path;
    requestedSizes << maxSize;
    const auto it = m_images.find(path);
    if (it == m_images.end()) return std::nullopt;
    // A batch pays for the picture at its own size, as a decoder would.
    const QImage& own = it->second;
    // Four bytes a pixel: 100 × 50 costs 20000, however small the size asked for.
    const qint64 cost = static_cast<qint64>(own.width()) * own.height() * 4;
    if (inBatch) {
        // A refused picture leaves the budget as it was, so a smaller one may still load later.
        if (cost > m_budgetLeft) return std::nullopt;
        m_budgetLeft -= cost;
    }
    if (maxSize.isEmpty()) return own;
    const QSize to(std::min(own.width(), maxSize.width()), std::min(own.height(), maxSize.height()));
    if (to == own.size()) return own;
    return own.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<PictureLoader::Fitted> FakePictureLoader::loadFitted(const QString& path, QSize box) {
    const std::optional<QImage> own = load(path, QSize());
    if (!own) return std::nullopt;
    if (box.isEmpty() || (own->width() <= box.width() && own->height() <= box.height())) return Fitted{*own, own->size()};
    // Keeps the shape: 400 × 200 in a 100 × 100 box becomes 100 × 50, reported with its own 400 ×
    // 200.
    return Fitted{own->scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation), own->size()};
}

void FakePictureLoader::beginBatch(qint64 budgetBytes) {
    batchBudgets << budgetBytes;
    inBatch = true;
    m_budgetLeft = budgetBytes;
}

void FakePictureLoader::endBatch() { inBatch = false; }

void FakePictureLoader::add(const QString& path, int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    m_images[path] = img;
}
