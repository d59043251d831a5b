// mavrin-decode: decodes one picture for the program, within limits of its own (see picturechild.h).
#include "picturechild.h"
#include "qtpictures.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    // Text in an SVG needs the fonts, and those a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt has to say here is of no use to the player; a picture that fails is the program's to report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    return picturechild::serve(argc, argv, [](const QByteArray& bytes, QSize box, bool keepAspect)
                                               -> std::optional<picturechild::Result> {
        std::optional<QtPictureLoader::Decoded> d = QtPictureLoader::decodeHere(bytes, box, keepAspect);
        if (!d) return std::nullopt;
        return picturechild::Result{std::move(d->image), d->own};
    });
}
