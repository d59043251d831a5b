// The settable clock.
#include "fixedclock.h"

QDateTime FixedClock::now() const { return m_now; }
