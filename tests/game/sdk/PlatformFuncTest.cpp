// Time services for the game: the UTC day start in any zone, seconds, microseconds and text.
#include "game/sdk/PlatformFunc.h"

#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using melodrift::PlatformFunc;

// Sets the virtual clock and a local time zone for one test, then puts both back.
class PlatformFuncClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz) m_oldTz = tz;
    }
    void TearDown() override
    {
        engine::Clock::getInstance().useReal();
        if (m_hadTz) setenv("TZ", m_oldTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void useZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(PlatformFuncClock, DayStartsAtUtcMidnightInAnyZone)
{
    const int64_t midnight = 1798761600; // 2027-01-01 00:00:00 UTC
    for (const char* zone : {"UTC0", "IST-5:30", "HST10"}) {
        useZone(zone);
        engine::Clock::getInstance().useVirtual(midnight - 1);
        EXPECT_EQ(PlatformFunc::getZeroUnixTimeSecond(), midnight - 86400) << zone;
        engine::Clock::getInstance().set(midnight);
        EXPECT_EQ(PlatformFunc::getZeroUnixTimeSecond(), midnight) << zone;
    }
}

TEST_F(PlatformFuncClock, SecondsMicrosecondsAndLocalText)
{
    useZone("UTC0");
    // Past 2038, where a 32-bit time would have wrapped.
    engine::Clock::getInstance().useVirtual(4102444805.25); // 2100-01-01 00:00:05.25
    EXPECT_EQ(PlatformFunc::getUnixTimeSecond(), 4102444805LL);
    const int64_t micros = PlatformFunc::getUnixTimeMicroSeconds();
    EXPECT_EQ(micros / 1000000, 4102444805LL);
    EXPECT_NEAR(static_cast<double>(micros % 1000000), 250000.0, 2.0);
    EXPECT_EQ(PlatformFunc::getLocalTime(), "2100/01/01 00:00:05");
    useZone("IST-5:30");
    EXPECT_EQ(PlatformFunc::getLocalTime(), "2100/01/01 05:30:05");
}

} // namespace
