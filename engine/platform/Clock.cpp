// Real or virtual Unix time.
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

void Clock::useVirtual(double unixSeconds)
{
    m_virtual = true;
    m_virtualNow = unixSeconds;
}

void Clock::useReal() { m_virtual = false; }

void Clock::advance(double seconds)
{
    if (m_virtual) m_virtualNow += seconds;
}

void Clock::set(double unixSeconds)
{
    if (m_virtual) m_virtualNow = unixSeconds;
}

} // namespace engine
