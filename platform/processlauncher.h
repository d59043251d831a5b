// Starts the system's volume control with the first tool found.
#pragma once

#include "launcher.h"

class ProcessLauncher : public Launcher {
public:
    bool startVolumeControl() override;
};
