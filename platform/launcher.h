// Starting the system's volume control.
#pragma once

class Dialogs;

class Launcher {
public:
    virtual ~Launcher() = default;
    // Tries pavucontrol and the desktops' own sound settings, then alsamixer in a terminal;
    // false when none starts.
    virtual bool startVolumeControl() = 0;

    // The volume menu command: starts the volume control; when none can be started the player
    // is told which program to install, once a run (both windows share the launcher).
    void openVolumeControl(Dialogs& dialogs);

    // What the player is told when no volume control can be started.
    static const char* missingNotice();

private:
    bool m_toldMissing = false;
};
