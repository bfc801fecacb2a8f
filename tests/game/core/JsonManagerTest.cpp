// Language choice from the device, the stored choice and the configuration; string lookups;
// and JSON answers from the server.
#include "game/core/JsonManager.h"

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "game/core/GDataManager.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace melodrift;

// Keys are language ids. Entry 6 exists but has an empty file name, which separates "language is
// offered" from "language has its own file".
const char* const kWithTraditional =
    R"({"0": {"LanFile": "Strings_en.json"}, "2": {"LanFile": "Strings_zht.json"}, "6": {"LanFile": ""}})";
const char* const kEnglishOnly = R"({"0": {"LanFile": "Strings_en.json"}})";

// String files and configuration live in the sandbox's writable folder, which is also searched.
class Localisation : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setSearchPaths({m_sandbox.writable()}); }
    // The device is shared by the whole process, so the locale a test forces is undone here.
    void TearDown() override { engine::Device::getInstance().setLocaleFromEnvironment(); }

    // The locale and the configuration file are both in place before the load, and the id is asked
    // for last. A choice stored earlier by the test still takes part in the answer.
    int languageFor(const char* locale, const char* config)
    {
        engine::Device::getInstance().setLocale(locale);
        m_sandbox.write("LanConfig.json", config);
        auto& json = JsonManager::getInstance();
        json.loadLanguageConfig();
        return json.getCurLanguageId();
    }
    // Stores the id in the user data, which is where the file name lookup takes the language from.
    // The id stays stored after the call, and the plural test relies on that.
    std::string fileFor(int languageId)
    {
        UserData user = LocalDataManager::getInstance().getCurUserData();
        user.LanguageId = languageId;
        LocalDataManager::getInstance().setCurUserData(user);
        return JsonManager::getInstance().getCurStringFileName();
    }

    tests::GameSandbox m_sandbox;
};

TEST_F(Localisation, DeviceLanguageOnlyWhenConfigured)
{
    EXPECT_EQ(languageFor("zh_TW.UTF-8", kWithTraditional), 2);
    EXPECT_EQ(fileFor(2), "Strings_zht.json");
    // The same device locale gives 2 or 0 depending only on whether the configuration has an entry
    // "2".
    EXPECT_EQ(languageFor("zh_TW.UTF-8", kEnglishOnly), 0);
    EXPECT_EQ(fileFor(0), "Strings_en.json");
    // Simplified Chinese is not offered, so it falls back to English.
    EXPECT_EQ(languageFor("zh_CN.UTF-8", kWithTraditional), 0);
    EXPECT_EQ(languageFor("es_ES.UTF-8", kWithTraditional), 6);
    // An entry without a file name falls back to English's.
    EXPECT_EQ(fileFor(6), "Strings_en.json");
    // Id 9 has no entry at all and ends at the same English file as the empty name of id 6.
    EXPECT_EQ(fileFor(9), "Strings_en.json");
}

TEST_F(Localisation, StoredChoiceWinsAndMissingConfigMeansEnglish)
{
    LocalDataManager::getInstance().setUserIntValue("user_select_lan_id", 0);
    // A stored 0 is a real choice, not "unset": without it this Traditional Chinese locale would
    // give 2.
    EXPECT_EQ(languageFor("zh_HK", kWithTraditional), 0);
    LocalDataManager::getInstance().setUserIntValue("user_select_lan_id", 10);
    // The stored id is returned as it is, although 10 has no entry in this configuration.
    EXPECT_EQ(languageFor("en_US", kWithTraditional), 10);
    // With -1 stored there is no choice, and the device's language decides again in the checks
    // below.
    LocalDataManager::getInstance().setUserIntValue("user_select_lan_id", -1);

    // A broken file keeps the configuration it was to replace; a missing one empties it.
    EXPECT_EQ(languageFor("zh_SG", "{\"0\": {\"LanFile\": \"Strings_en.json\"},"), 2);
    std::filesystem::remove(m_sandbox.writable() + "LanConfig.json");
    JsonManager::getInstance().loadLanguageConfig();
    EXPECT_EQ(JsonManager::getInstance().getCurLanguageId(), 0);
    // The configuration is empty by now, so the English file name does not depend on an entry for
    // it.
    EXPECT_EQ(fileFor(2), "Strings_en.json");
}

TEST_F(Localisation, StringLookups)
{
    m_sandbox.write("Strings_en.json", R"({"launch_loading": "Loading...", "only_en": "x"})");
    m_sandbox.write("Strings_zht.json", R"({"launch_loading": "載入中……", "count": 3})");
    m_sandbox.write("Strings_bad.json", R"({"launch_loading": )");
    auto& json = JsonManager::getInstance();
    auto& session = GDataManager::getInstance();

    // Naming the file only records it in the session; the strings change at the load that follows,
    // so both calls are needed in this order.
    session.setStringFile("Strings_zht.json");
    json.loadLanguageStrings();
    EXPECT_EQ(json.getMultyLanString("launch_loading"), "載入中……");
    EXPECT_EQ(json.getMultyLanString("only_en"), ""); // no fallback to English
    EXPECT_EQ(json.getMultyLanString("count"), "");   // not text
    // A broken or missing file leaves the strings as they were.
    for (const char* file : {"Strings_bad.json", "Strings_none.json"}) {
        session.setStringFile(file);
        json.loadLanguageStrings();
        EXPECT_EQ(json.getMultyLanString("launch_loading"), "載入中……") << file;
    }
    session.setStringFile("Strings_en.json");
    json.loadLanguageStrings();
    EXPECT_EQ(json.getMultyLanString("launch_loading"), "Loading...");
}

// The plural rule follows the stored language, while the texts come from the session's file, so
// each case sets both. In Russian 21 takes "one" and 22 "few" by their last digit, but 11, 12 and
// 14 take "many", as do 0 and 5. Where a file lacks the form, as with Japanese or the English 0
// and 2, the plain key is used.
TEST_F(Localisation, CountsTakeTheLanguagesPluralForm)
{
    m_sandbox.write("Strings_ru.json", R"({"stars": "за %d звезды", "stars_one": "за %d звезду",
        "stars_few": "за %d звезды", "stars_many": "за %d звёзд"})");
    m_sandbox.write("Strings_en.json", R"({"stars": "%d stars", "stars_one": "%d star"})");
    m_sandbox.write("Strings_ja.json", R"({"stars": "星%d個"})");
    struct Case {
        int language;
        const char* file;
        int count;
        const char* expected;
    };
    const Case cases[] = {
        {8, "Strings_ru.json", 1, "за 1 звезду"},   {8, "Strings_ru.json", 2, "за 2 звезды"},
        {8, "Strings_ru.json", 4, "за 4 звезды"},   {8, "Strings_ru.json", 5, "за 5 звёзд"},
        {8, "Strings_ru.json", 11, "за 11 звёзд"},  {8, "Strings_ru.json", 12, "за 12 звёзд"},
        {8, "Strings_ru.json", 14, "за 14 звёзд"},  {8, "Strings_ru.json", 21, "за 21 звезду"},
        {8, "Strings_ru.json", 22, "за 22 звезды"}, {8, "Strings_ru.json", 0, "за 0 звёзд"},
        {0, "Strings_en.json", 1, "1 star"},        {0, "Strings_en.json", 0, "0 stars"},
        {0, "Strings_en.json", 2, "2 stars"},       {10, "Strings_ja.json", 1, "星1個"},
    };
    auto& json = JsonManager::getInstance();
    for (const Case& c : cases) {
        // Called only to store the language; the returned file name is not needed.
        fileFor(c.language);
        GDataManager::getInstance().setStringFile(c.file);
        json.loadLanguageStrings();
        EXPECT_EQ(json.getCountString("stars", c.count), c.expected) << c.file << " " << c.count;
    }
    EXPECT_EQ(json.getCountString("missing", 3), "");
    // Leaves English as the stored language instead of the last case's Japanese.
    fileFor(0);
}

TEST(JsonManager, ServerAnswers)
{
    auto& json = JsonManager::getInstance();
    const auto answer = json.readJsonString(R"({"time": "1798761600", "none": null, "n": 5})");
    ASSERT_TRUE(answer.IsObject());
    // The time arrives as text and is returned as text; a null and a missing key both read as an
    // empty string.
    EXPECT_EQ(json.getStringValue(answer, "time"), "1798761600");
    EXPECT_EQ(json.getStringValue(answer, "none"), "");
    EXPECT_EQ(json.getStringValue(answer, "missing"), "");
    EXPECT_TRUE(json.readJsonString("{oops").HasParseError());
    // An array parses without error but has no members to look up, so the lookup has to cope with
    // a root that is not an object.
    EXPECT_EQ(json.getStringValue(json.readJsonString("[1]"), "time"), "");
}

} // namespace
