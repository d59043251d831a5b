// Starting the system's volume control.
#pragma once

class Launcher {
public:
    virtual ~Launcher() = default;
    // Tries pavucontrol, gnome-control-center sound, alsamixer in a terminal; false when none starts.
    virtual bool startVolumeControl() = 0;
};
