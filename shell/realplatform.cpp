// The real platform services of the program, owned in one place.
#include "realplatform.h"

#include <chrono>

namespace {
// The clock alone repeats within one tick; the system's entropy makes each run differ.
std::mt19937 seededGenerator() {
    std::random_device device;
    const auto now = static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{now, device(), device(), device()};
    return std::mt19937(seq);
}
}  // namespace

RealPlatform::RealPlatform(const QString& progDir)
    : m_rng(seededGenerator()),
      m_platform{&m_ini, &m_user, &m_screen, &m_sound, &m_dialogs, &m_pictures, &m_launcher, &m_clock, &m_rng, progDir} {
    m_sound.prepareOnFirstInput();
}
