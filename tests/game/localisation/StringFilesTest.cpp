// The shipped string files: every language has every English key, its font draws every
// character of them, and the start-up search paths are listed.
#include "engine/platform/FileUtils.h"
#include "engine/ui/FontLibrary.h"
#include "game/core/JsonManager.h"
#include "game/storage/PlistReader.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using melodrift::JsonManager;

// The files are taken from the build directory, so the content has to be built before these tests
// run.
const std::string kContent = std::string(MELODRIFT_BUILD_DIR) + "/content/";

rapidjson::Document readContent(const std::string& file)
{
    return JsonManager::getInstance().readJsonString(engine::FileUtils::getInstance().getStringFromFile(kContent + file));
}

// The printf conversions of a text, in order: a translation must take the same arguments.
std::string conversions(const std::string& text)
{
    // Keeps the one character after each '%' and steps over it: "%d of %s" gives "ds", and "%%"
    // gives a single "%" without starting another conversion. The loop stops one short of the end,
    // so a '%' in last place is not read past.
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
    // English comes first because files[0] is the reference for the others. Each id is asserted
    // before config[id] is read, since rapidjson does not allow indexing a missing member.
    for (const char* id : {"0", "2", "6", "8", "9", "10", "12", "21", "22"}) {
        ASSERT_TRUE(config.HasMember(id)) << id;
        files.push_back(JsonManager::getInstance().getStringValue(config[id], "LanFile"));
    }
    // Equal counts mean the config holds no language beyond the ids above, so a new language must
    // be added to that list too.
    EXPECT_EQ(config.MemberCount(), files.size());
    ASSERT_EQ(files[0], "Strings_en.json");

    const auto english = readContent(files[0]);
    ASSERT_TRUE(english.IsObject());
    ASSERT_GT(english.MemberCount(), 0u);
    // Plural variants ("key_one", "key_few", "key_many") are a language's own; each has its base key.
    const auto pluralBase = [](const std::string& key) {
        // Returns the key without its suffix, or "" for a key that is no variant: "coins_few"
        // gives "coins", "coins" gives "". The strict size comparison keeps a key that is nothing
        // but a suffix from ending up with an empty base.
        for (const char* suffix : {"_one", "_few", "_many"}) {
            const std::string s(suffix);
            if (key.size() > s.size() && key.compare(key.size() - s.size(), s.size(), s) == 0)
                return key.substr(0, key.size() - s.size());
        }
        return std::string();
    };
    const auto baseKeys = [&](const rapidjson::Document& strings) {
        size_t count = 0;
        // Adds the bool as 0 or 1, so plural variants are left out of the count and languages with
        // different plural forms can still be compared.
        for (const auto& member : strings.GetObject()) count += pluralBase(member.name.GetString()).empty();
        return count;
    };
    for (const auto& file : files) {
        const auto strings = readContent(file);
        ASSERT_TRUE(strings.IsObject()) << file;
        // The loop over the English keys below finds what a translation lacks; this count finds
        // what it has beyond English.
        EXPECT_EQ(baseKeys(strings), baseKeys(english)) << file;
        for (const auto& member : strings.GetObject()) {
            const std::string base = pluralBase(member.name.GetString());
            if (base.empty()) continue;
            ASSERT_TRUE(english.HasMember(base.c_str())) << file << " " << member.name.GetString();
            // A variant is compared with the English base text, since English need not have the
            // same variant: "coins_few" must take the arguments of "coins".
            EXPECT_EQ(conversions(member.value.GetString()), conversions(english[base.c_str()].GetString()))
                << file << " " << member.name.GetString();
        }
        for (const auto& member : english.GetObject()) {
            const std::string key = member.name.GetString();
            // English's own plural variants are not demanded of the other languages.
            if (!pluralBase(key).empty()) continue;
            const std::string text = JsonManager::getInstance().getStringValue(strings, key);
            // A key that is present with an empty text fails here as well, as it would leave a
            // label blank.
            EXPECT_FALSE(text.empty()) << file << " lacks " << key;
            EXPECT_EQ(conversions(text), conversions(member.value.GetString())) << file << " " << key;
        }
    }
}

// The code points of a UTF-8 text.
std::vector<uint32_t> codePoints(const std::string& text)
{
    // Reads valid UTF-8, where the first byte gives the length. For "é", bytes C3 A9, the length
    // is 2, the mask 0xFF >> 3 leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        uint32_t point = length == 1 ? byte : byte & (0xFF >> (length + 1));
        // The bound stops a sequence cut off at the end of the text from reading past it; the step
        // by the full length then ends the outer loop.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

TEST(StringFiles, TheFontOfEachLanguageHasEveryCharacterOfItsTexts)
{
    const auto config = readContent("LanConfig.json");
    ASSERT_TRUE(config.IsObject());
    engine::FontLibrary& fonts = engine::FontLibrary::getInstance();
    // The font language belongs to the shared library and changes with each turn of the loop, so
    // it is remembered here and put back at the end.
    const std::string before = fonts.getSystemFontLanguage();
    for (const auto& entry : config.GetObject()) {
        const int id = std::stoi(entry.name.GetString());
        const std::string file = JsonManager::getInstance().getStringValue(entry.value, "LanFile");
        SCOPED_TRACE(file);
        // English labels keep the layouts' font; the others switch to the system font of the language.
        JsonManager::useSystemFontOf(id);
        // The family is resolved after the language switch above, because the result depends on
        // the language then in force.
        TTF_Font* font = fonts.getFont(fonts.resolve(id == 0 ? engine::FontLibrary::DefaultFamily : ""), 24);
        ASSERT_NE(font, nullptr);
        const auto strings = readContent(file);
        ASSERT_TRUE(strings.IsObject());
        for (const auto& member : strings.GetObject()) {
            for (uint32_t point : codePoints(member.value.GetString())) {
                // A line break is not drawn, so the font needs no glyph for it.
                if (point == '\n') continue;
                // The 32-bit call also takes code points above U+FFFF. With EXPECT, one run
                // reports each missing character instead of stopping at the first.
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, point))
                    << member.name.GetString() << " has U+" << std::hex << point << " the font lacks";
            }
        }
    }
    fonts.setSystemFontLanguage(before);
}

TEST(StringFiles, StartupSearchPathsAreListed)
{
    const auto paths =
        melodrift::PlistReader::getInstance().getValueVectorFromFile(kContent + "Plists/Configs.plist", "SearchPaths");
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) EXPECT_FALSE(path.asString().empty());
}

} // namespace
