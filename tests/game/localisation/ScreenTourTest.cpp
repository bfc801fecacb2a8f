// Every screen the screen tours reach (scripts/screen-tour, the same walks scripts/screenshots
// photographs), in each of the nine languages on an English device: no shown label draws a
// character its font has no glyph for, and none is left in English but the brand, the stylised
// words and song titles.
#include "tests/game/app/LaunchFixture.h"

#include "game/catalogue/SongDataManager.h"
#include "game/core/JsonManager.h"
#include "tests/support/FileText.h"

#include <rapidjson/document.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

namespace {

using melodrift::JsonManager;

struct Language {
    const char* code;
    int id;
    // Written in Latin letters: an English word is told from the language's own only by the
    // language's string file not using it.
    bool latin;
};
constexpr Language kLanguages[] = {{"zht", 2, false}, {"es", 6, true},  {"ru", 8, false}, {"ko", 9, false},
                                   {"ja", 10, false}, {"pt", 12, true}, {"vi", 21, true}, {"th", 22, false}};

struct Tour {
    const char* name;
    int noviceStep;
    bool autoplay;
    // A song to start at once (a catalogue index; 0: none), fetched from nowhere.
    int playSong;
};
constexpr Tour kTours[] = {
    {"tutorial", 0, false, 0}, {"menus", 2, false, 0}, {"play", 2, false, 0}, {"result", 2, true, 0}, {"download", 2, false, 10}};

// Brand and stylised words every language shows as they are.
const std::set<std::string> kAllowedWords = {"melodrift", "perfect", "great", "good", "bonus", "ok"};

std::string shippedStrings(const std::string& code)
{
    return tests::readFile(std::string(MELODRIFT_BUILD_DIR) + "/content/Strings_" + code + ".json");
}

// Runs of Latin letters, lower-cased; runs of one or two letters are left out (units, "x3").
std::vector<std::string> latinWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalpha(c)) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        // A letter with an accent belongs to a word of the language, not to English.
        if (c >= 0x80) {
            word += '\x80';
            continue;
        }
        if (word.size() >= 3 && word.find('\x80') == std::string::npos) words.push_back(word);
        word.clear();
    }
    return words;
}

// Every word of every text of a string file.
std::set<std::string> wordsOfStrings(const std::string& json)
{
    std::set<std::string> words;
    const rapidjson::Document strings = JsonManager::getInstance().readJsonString(json);
    if (!strings.IsObject()) return words;
    for (auto it = strings.MemberBegin(); it != strings.MemberEnd(); ++it)
        if (it->value.IsString())
            for (const std::string& word : latinWords(it->value.GetString())) words.insert(word);
    return words;
}

class ScreenTours : public tests::LaunchFixture {
protected:
    // The tour's script with its dumps written under out/ and its screenshots left out.
    static std::string tourScript(const Tour& tour, const std::string& out)
    {
        std::istringstream lines(
            tests::readFile(std::string(MELODRIFT_TEST_FIXTURES) + "/../../scripts/screen-tour/" + tour.name + ".txt"));
        std::string script;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("screenshot ", 0) == 0) continue;
            if (line.rfind("dump-tree ", 0) == 0) line = "dump-tree " + out + "/" + line.substr(10);
            script += line + "\n";
        }
        return script;
    }

    // Checks every shown label of one dump.
    void checkDump(const std::filesystem::path& file, const Language& language)
    {
        rapidjson::Document tree;
        tree.Parse(tests::readFile(file.string()).c_str());
        ASSERT_TRUE(tree.IsObject() && tree.HasMember("scene")) << file;
        const std::string where = file.stem().string();
        const std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& node) {
            if (!node["visible"].GetBool() || node["opacity"].GetInt() == 0) return;
            const std::string name = node["name"].GetString();
            const std::string text = node["text"].GetString();
            if (node.HasMember("missing_glyphs")) {
                EXPECT_EQ(node["missing_glyphs"].GetInt(), 0)
                    << language.code << " " << where << ": " << name << " \"" << text << "\" draws boxes";
            }
            if (!text.empty() && m_songTitles.count(text) == 0) {
                for (const std::string& word : latinWords(text)) {
                    if (kAllowedWords.count(word)) continue;
                    const bool english = language.latin ? m_englishWords.count(word) && !m_ownWords.count(word) : true;
                    EXPECT_FALSE(english) << language.code << " " << where << ": " << name << " \"" << text << "\" is English (\""
                                          << word << "\")";
                }
            }
            for (const auto& child : node["children"].GetArray()) walk(child);
        };
        walk(tree["scene"]);
    }

    std::set<std::string> m_englishWords = wordsOfStrings(shippedStrings("en"));
    std::set<std::string> m_ownWords;
    std::set<std::string> m_songTitles;
};

TEST_F(ScreenTours, EveryScreenDrawsItsLanguageWithoutBoxesOrEnglish)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.code);
        m_ownWords = wordsOfStrings(shippedStrings(language.code));
        for (const Tour& tour : kTours) {
            SCOPED_TRACE(tour.name);
            const std::string data = std::string(language.code) + "-" + tour.name;
            const std::string out = m_dir.path() + "/" + data + "-dumps";
            std::filesystem::create_directories(out);
            m_runner.reset();
            m_app.reset();
            tests::resetSdkSession();
            freshData(data);
            preferences("{\"novice_step\": " + std::to_string(tour.noviceStep) +
                        ", \"user_select_lan_id\": " + std::to_string(language.id) + "}");
            m_options.lang = "en";
            m_options.autoplay = tour.autoplay;
            m_options.playSong = tour.playSong;
            m_options.contentUrl = "http://127.0.0.1:9/";
            ASSERT_EQ(launch(tourScript(tour, out)), 0);
            for (const melodrift::SongData& song : melodrift::SongDataManager::getInstance().getAllSongList())
                m_songTitles.insert(song.SongName);
            int dumps = 0;
            for (const auto& entry : std::filesystem::directory_iterator(out)) {
                checkDump(entry.path(), language);
                ++dumps;
            }
            EXPECT_GT(dumps, 0);
        }
    }
}

} // namespace
