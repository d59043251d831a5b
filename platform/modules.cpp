// Finding and loading the program's modules with QLibrary.
#include "modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace modules {

// Only the program's own places: no folder written in at build time, which may be anyone's to
// write to once the build is gone.
QStringList searchFolders() {
    QStringList folders;
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        folders << app << QDir::cleanPath(app + QStringLiteral("/../lib/mavrin"));
    }
    return folders;
}

void* resolve(const QString& module, const char* symbol) {
    const QString file = QStringLiteral("lib") + module + QStringLiteral(".so");
    for (const QString& folder : searchFolders()) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile()) continue;
        // QLibrary keeps one loaded copy per path and never unloads it when this object goes.
        QLibrary lib(path);
        if (void* entry = reinterpret_cast<void*>(lib.resolve(symbol))) return entry;
    }
    return nullptr;
}

}  // namespace modules
