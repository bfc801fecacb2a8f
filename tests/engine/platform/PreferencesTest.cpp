// Preferences survive a reopen, and a damaged file is kept aside with its readable keys carried over.
#include "engine/platform/Preferences.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FileUtils;
using engine::Preferences;

// Writes one value of each type, opens the same path again and expects them all back.
TEST(Preferences, EveryTypeSurvivesReopen)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/prefs.json";
    auto& prefs = Preferences::getInstance();
    prefs.open(path);
    prefs.setIntegerForKey("i", -7);
    prefs.setBoolForKey("b", true);
    // The accented letter and the inner quotes check that text is escaped and restored properly in
    // the JSON file.
    prefs.setStringForKey("s", "héllo \"q\"");
    // 0.25 has an exact binary form, so the trip through text can't blur it.
    prefs.setFloatForKey("f", 0.25f);
    // A 64-bit Unix time goes in as a double and must come back whole.
    const long long time = 4102444800LL; // 2100-01-01
    // 4102444800 doesn't fit in 32 bits but is far below 2^53, so a double holds it without loss.
    prefs.setDoubleForKey("t", static_cast<double>(time));

    // No save call comes before this, so the values set above must reach the file without one.
    prefs.open(path);
    EXPECT_EQ(prefs.getIntegerForKey("i"), -7);
    EXPECT_TRUE(prefs.getBoolForKey("b"));
    EXPECT_EQ(prefs.getStringForKey("s"), "héllo \"q\"");
    EXPECT_FLOAT_EQ(prefs.getFloatForKey("f"), 0.25f);
    EXPECT_EQ(static_cast<long long>(prefs.getDoubleForKey("t")), time);
    // A key that was never set returns the caller's default.
    EXPECT_EQ(prefs.getIntegerForKey("missing", 42), 42);
}

TEST(Preferences, DamagedFileIsKeptAsideAndItsReadableKeysCarriedOver)
{
    // One damaged file: a label for failure messages, its raw text, the keys that must survive and
    // those that must be absent.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;
        std::vector<std::string> lost;
    };
    // Damage costs only the entries it touches. In the first case both keys stand before the
    // break; in the second, keys before and after the bad line survive; in the third, the value of
    // x has no closing quote, so x is dropped.
    const Case cases[] = {
        {"cut short on one line", "{\"a\": 1, \"b\": \"x, y\", broken", {"a", "b"}, {}},
        {"a line of rubbish in the middle",
         "{\n    \"first_open_time\": 1798761600.0,\n    \"novi\x01\x02\"ce_step: ,2\n    \"user_select_lan_id\": 3,\n"
         "    \"star_box_progress\": \"10&10&10&20\"\n}",
         {"first_open_time", "user_select_lan_id", "star_box_progress"},
         {"novice_step"}},
        {"the end lost",
         "{\n    \"novice_step\": 2,\n    \"rate_flag\": true,\n    \"turntable_left_num\": 4,\n    \"x\": \"unfini",
         {"novice_step", "rate_flag", "turntable_left_num"},
         {"x"}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so the .damaged file found below can only come from this
        // one.
        tests::TempDir dir;
        const std::string path = dir.path() + "/prefs.json";
        FileUtils& files = FileUtils::getInstance();
        files.writeStringToFile(c.text, path);
        auto& prefs = Preferences::getInstance();
        prefs.open(path);
        for (const std::string& key : c.kept) EXPECT_TRUE(prefs.hasKey(key)) << c.what << ": " << key;
        for (const std::string& key : c.lost) EXPECT_FALSE(prefs.hasKey(key)) << c.what << ": " << key;
        // The copy must hold the original text unchanged, including the parts that couldn't be
        // read.
        EXPECT_EQ(files.getStringFromFile(path + ".damaged"), c.text) << c.what;
        // Written back sound at once: the next launch reads the same keys without any damage.
        prefs.open(path);
        for (const std::string& key : c.kept) EXPECT_TRUE(prefs.hasKey(key)) << c.what << ": " << key;
        // A second copy would mean the reopened file was still taken as damaged.
        EXPECT_FALSE(files.isFileExist(path + ".damaged-2")) << c.what;
    }
    tests::TempDir dir;
    const std::string path = dir.path() + "/prefs.json";
    // This path has no file yet. The shared instance must start empty here and return the default
    // of -1, not keep keys from an earlier file.
    Preferences::getInstance().open(path);
    EXPECT_EQ(Preferences::getInstance().getIntegerForKey("user_select_lan_id", -1), -1);
}

// The test above checks that keys are present; this one checks that their values keep type and
// content.
TEST(Preferences, ValuesReadBackExactlyFromADamagedFile)
{
    tests::TempDir dir;
    const std::string path = dir.path() + "/prefs.json";
    // The string s contains an escaped quote and a comma, so recovery that cut at the first quote
    // or comma would break it. The garbage line and the missing closing brace are the damage.
    FileUtils::getInstance().writeStringToFile(
        "{\n    \"first_open_time\": 1798761600.0,\n    \"novice_step\": 2,\n    \"user_select_lan_id\": 3,\n"
        "    \"key_is_cmp_shown\": true,\n    \"s\": \"a\\\"b, c\",\n  garbage\x7f\"\n",
        path);
    auto& prefs = Preferences::getInstance();
    prefs.open(path);
    EXPECT_EQ(static_cast<long long>(prefs.getDoubleForKey("first_open_time")), 1798761600LL);
    EXPECT_EQ(prefs.getIntegerForKey("novice_step"), 2);
    // The default of -1 differs from the stored 3, so a lost key can't pass unnoticed.
    EXPECT_EQ(prefs.getIntegerForKey("user_select_lan_id", -1), 3);
    EXPECT_TRUE(prefs.getBoolForKey("key_is_cmp_shown"));
    EXPECT_EQ(prefs.getStringForKey("s"), "a\"b, c");
}

} // namespace
