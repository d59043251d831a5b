// A picture loader that hands out pictures the test registered, by path, and records each request.
#pragma once

#include "pictures.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <map>

class FakePictureLoader : public PictureLoader {
public:
    using PictureLoader::load;
    // The registered picture, brought within maxSize as the real loader does (each side cut
    // on its own, nothing grows); a registered path whose budget is spent fails.
    std::optional<QImage> load(const QString& path, QSize maxSize) override;
    // The registered picture within box keeping its shape, with its own size; recorded as a load.
    std::optional<Fitted> loadFitted(const QString& path, QSize box) override;
    void beginBatch(qint64 budgetBytes) override;
    void endBatch() override;

    // path loads as image from now on; any other path fails to load.
    void add(const QString& path, const QImage& image) { m_images[path] = image; }
    // A plain picture of the given size and colour under path.
    void add(const QString& path, int w, int h, QRgb colour);

    // Each load's path and size asked for, in order.
    QStringList requests;
    QList<QSize> requestedSizes;
    // The budget of each batch begun, in order; whether a batch is open now.
    QList<qint64> batchBudgets;
    bool inBatch = false;

private:
    std::map<QString, QImage> m_images;
    qint64 m_budgetLeft = 0;
};
