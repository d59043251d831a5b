// What every picture loader can do by its plain loads: the asynchronous form answered at the loop's
// next turn.
#include "pictures.h"

#include <QCoreApplication>
#include <QMetaObject>

PictureLoader::Ticket PictureLoader::request(const QString& path, QSize box, bool keepAspect, Arrived done) {
    std::optional<Fitted> picture;
    if (keepAspect) {
        picture = loadFitted(path, box);
    } else if (std::optional<QImage> image = load(path, box)) {
        picture = Fitted{*image, image->size()};
    }
    const Failure failure = picture ? Failure::None : lastFailure();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [done = std::move(done), picture = std::move(picture), failure] { done(picture, failure); }, Qt::QueuedConnection);
    return 0;
}

PictureLoader::Ticket PictureLoader::requestHash(const QString& path, Hashed done) {
    (void)path;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
    return 0;
}
