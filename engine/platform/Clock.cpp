// Real or virtual Unix time, and a monotonic time beside it.
#include "engine/platform/Clock.h"

#include <chrono>

namespace engine {

Clock& Clock::getInstance()
{
    static Clock instance;
    return instance;
}

double Clock::now() const
{
    if (m_virtual) return m_virtualNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double Clock::steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Clock::monotonic() const { return m_virtualMonotonic ? m_virtualMonotonicNow : steadySeconds(); }

void Clock::useVirtual(double unixSeconds, bool virtualMonotonic)
{
    m_virtual = true;
    m_virtualNow = unixSeconds;
    // Carried on from where it stands, so nothing measured across the switch sees it go back.
    if (virtualMonotonic && !m_virtualMonotonic) m_virtualMonotonicNow = steadySeconds();
    m_virtualMonotonic = virtualMonotonic;
}

void Clock::useReal()
{
    m_virtual = false;
    m_virtualMonotonic = false;
}

void Clock::advance(double seconds)
{
    if (m_virtual) m_virtualNow += seconds;
}

void Clock::set(double unixSeconds)
{
    if (m_virtual) m_virtualNow = unixSeconds;
}

void Clock::advanceFrame(double seconds)
{
    if (m_virtualMonotonic && seconds > 0.0) m_virtualMonotonicNow += seconds;
}

} // namespace engine
