// Mavrin: builds the real services and starts the shell, which shows the game played last.
#include "appshell.h"
#include "form1.h"
#include "pathsetup.h"
#include "realplatform.h"
#include "sessionend.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

#include <sys/prctl.h>

int main(int argc, char** argv) {
    // No other process of the player's, the picture helper least of all, may look into this one
    // or take its descriptors (its X connection, its open files).
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    QApplication app(argc, argv);
    // Caught from the start: a session that ends while the program starts still finds it ending
    // well once the windows are there.
    SessionEnd sessionEnd;
    QApplication::setApplicationName("Mavrin");
    // The main window may be hidden while the puzzle shows; the program ends through its shut-down.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto qtJapanese = QtDialogs::installQtJapanese();
    const AppPaths paths = pathsFor(prepareProgramFolder(QCoreApplication::applicationDirPath()));
    // The program runs in its folder, as a Windows program started from its shortcut does:
    // relative sound and picture names in the settings INI (the default theme's
    // "theme/...") are found there, wherever the program was started from.
    QDir::setCurrent(paths.progDir);
    RealPlatform real(paths.progDir);
    AppShell shell(real.platform(), paths);
    QObject::connect(&sessionEnd, &SessionEnd::requested, &shell, &AppShell::endSession);
    // The session manager's request to save (X11 session management): a checkpoint as often as
    // the first step of the session's end. The end itself comes as the application's quit, which
    // the shell turns into the end of the session.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &shell, [&shell](QSessionManager&) { shell.saveSession(); });
    shell.start();
    real.setDialogParent(&shell.form1());
    return app.exec();
}
