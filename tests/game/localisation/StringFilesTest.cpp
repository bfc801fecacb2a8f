// The shipped string files: every language has every English key, and the start-up search
// paths are listed.
#include "engine/platform/FileUtils.h"
#include "game/core/JsonManager.h"
#include "game/storage/PlistReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using melodrift::JsonManager;

const std::string kContent = std::string(MELODRIFT_BUILD_DIR) + "/content/";

rapidjson::Document readContent(const std::string& file)
{
    return JsonManager::getInstance().readJsonString(engine::FileUtils::getInstance().getStringFromFile(kContent + file));
}

// The printf conversions of a text, in order: a translation must take the same arguments.
std::string conversions(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%') out += text[++i];
    return out;
}

TEST(StringFiles, EveryLanguageHasEveryEnglishKey)
{
    const auto config = readContent("LanConfig.json");
    ASSERT_TRUE(config.IsObject());
    std::vector<std::string> files;
    for (const char* id : {"0", "2", "6", "8", "9", "10", "12", "21", "22"}) {
        ASSERT_TRUE(config.HasMember(id)) << id;
        files.push_back(JsonManager::getInstance().getStringValue(config[id], "LanFile"));
    }
    EXPECT_EQ(config.MemberCount(), files.size());
    ASSERT_EQ(files[0], "Strings_en.json");

    const auto english = readContent(files[0]);
    ASSERT_TRUE(english.IsObject());
    ASSERT_GT(english.MemberCount(), 0u);
    for (const auto& file : files) {
        const auto strings = readContent(file);
        ASSERT_TRUE(strings.IsObject()) << file;
        EXPECT_EQ(strings.MemberCount(), english.MemberCount()) << file;
        for (const auto& member : english.GetObject()) {
            const std::string key = member.name.GetString();
            const std::string text = JsonManager::getInstance().getStringValue(strings, key);
            EXPECT_FALSE(text.empty()) << file << " lacks " << key;
            EXPECT_EQ(conversions(text), conversions(member.value.GetString())) << file << " " << key;
        }
    }
}

TEST(StringFiles, StartupSearchPathsAreListed)
{
    const auto paths = melodrift::PlistReader::getInstance().getValueVectorFromFile(kContent + "Plists/Configs.plist",
                                                                                     "SearchPaths");
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) EXPECT_FALSE(path.asString().empty());
}

} // namespace
