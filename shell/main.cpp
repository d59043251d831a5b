// Mavrin: starts the main window, whose start-up decides which game is shown.
#include "apppaths.h"
#include "form1.h"
#include "realplatform.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Mavrin");
    // The main window may be hidden while the puzzle shows; the program ends through its shut-down.
    QApplication::setQuitOnLastWindowClosed(false);
    const AppPaths paths = pathsFor(programFolder(QCoreApplication::applicationDirPath()));
    RealPlatform real(paths.progDir);
    Form1 form(real.platform(), paths);
    real.setDialogParent(&form);
    form.Form_Load();
    return app.exec();
}
