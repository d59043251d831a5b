// The volume control: pavucontrol, a desktop's sound settings, or alsamixer in a terminal.
#include "processlauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

bool ProcessLauncher::startVolumeControl() {
    struct Choice {
        const char* program;
        QStringList args;
    };
    const Choice choices[] = {
        {"pavucontrol", {}},
        {"pavucontrol-qt", {}},
        {"gnome-control-center", {QStringLiteral("sound")}},
        {"mate-volume-control", {}},
        {"x-terminal-emulator", {QStringLiteral("-e"), QStringLiteral("alsamixer")}},
    };
    for (const Choice& c : choices) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(c.program));
        if (exe.isEmpty()) continue;
        // alsamixer is only worth a terminal when it is there.
        if (c.args.contains(QStringLiteral("alsamixer")) &&
            QStandardPaths::findExecutable(QStringLiteral("alsamixer")).isEmpty())
            continue;
        if (QProcess::startDetached(exe, c.args)) return true;
    }
    return false;
}
