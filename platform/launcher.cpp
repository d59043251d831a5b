// The volume menu command: the volume control, or one word on what to install.
#include "launcher.h"

#include "dialogs.h"

#include <QString>

const char* Launcher::missingNotice() {
    return "音量を調節するプログラムが見つかりません。\r"
           "pavucontrol（PulseAudio Volume Control）をインストールすると、ここから開けます。\r"
           "（sudo apt install pavucontrol）";
}

void Launcher::openVolumeControl(Dialogs& dialogs) {
    if (startVolumeControl() || m_toldMissing) return;
    m_toldMissing = true;
    dialogs.messageBox(QString::fromUtf8(missingNotice()), mb::OKOnly | mb::Information, QStringLiteral("Mavrin"));
}
