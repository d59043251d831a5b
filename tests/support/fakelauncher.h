// A launcher that counts the requests and starts nothing.
#pragma once

#include "launcher.h"

class FakeLauncher : public Launcher {
public:
    bool startVolumeControl() override;
    int calls = 0;
    bool result = true;
};
