// The counting launcher.
#include "fakelauncher.h"

bool FakeLauncher::startVolumeControl() {
    ++calls;
    return result;
}
