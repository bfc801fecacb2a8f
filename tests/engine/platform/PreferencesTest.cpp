// Preferences survive a reopen, and a corrupt file gives the defaults and is rebuilt.
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::FileUtils;
using engine::Preferences;

TEST(Preferences, EveryTypeSurvivesReopen)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/prefs.json";
    auto& prefs = Preferences::getInstance();
    prefs.open(path);
    prefs.setIntegerForKey("i", -7);
    prefs.setBoolForKey("b", true);
    prefs.setStringForKey("s", "héllo \"q\"");
    prefs.setFloatForKey("f", 0.25f);
    // A 64-bit Unix time goes in as a double and must come back whole.
    const long long time = 4102444800LL; // 2100-01-01
    prefs.setDoubleForKey("t", static_cast<double>(time));

    prefs.open(path);
    EXPECT_EQ(prefs.getIntegerForKey("i"), -7);
    EXPECT_TRUE(prefs.getBoolForKey("b"));
    EXPECT_EQ(prefs.getStringForKey("s"), "héllo \"q\"");
    EXPECT_FLOAT_EQ(prefs.getFloatForKey("f"), 0.25f);
    EXPECT_EQ(static_cast<long long>(prefs.getDoubleForKey("t")), time);
    EXPECT_EQ(prefs.getIntegerForKey("missing", 42), 42);
}

TEST(Preferences, CorruptFileGivesDefaultsAndIsRebuilt)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/prefs.json";
    FileUtils::getInstance().writeStringToFile("{\"a\": 1, broken", path);
    auto& prefs = Preferences::getInstance();
    prefs.open(path);
    EXPECT_EQ(prefs.getIntegerForKey("a", 5), 5);
    prefs.setIntegerForKey("a", 2);
    prefs.open(path);
    EXPECT_EQ(prefs.getIntegerForKey("a", 5), 2);
}

} // namespace
