// The language picker: each of the nine languages, once chosen, is kept in the preferences,
// re-labels the settings, the map, the song list and favourites at once and is still there after
// a restart; the language
// already chosen does nothing. Every label stays legible in every language.
#include "tests/game/menus/MenuFixture.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/localisation/LanguageLayer.h"
#include "game/localisation/SettingScene.h"
#include "game/menus/FavoriteScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"
#include "game/menus/WorldScene.h"

#include <functional>
#include <vector>

namespace {

using melodrift::JsonManager;
using melodrift::LanguageLayer;
using melodrift::LocalDataManager;

// Chooses languages in the picker and compares the stored id and the texts on screen with the
// shipped string files. The long test stays in one launch: each pass goes from the settings
// through the map and the song list to the favourites and back, so it has to end on the settings
// for the next pass to open the picker. The other tests cover a second launch and a tap on the
// language already in use.
constexpr const char* kToSettings = "wait-scene MainScene 2\nframes 30\ntap-node ImgBtn_Map\nwait-scene WorldScene 2\n"
                                    "tap-node ImgBtn_Set\nwait-scene SettingScene 2\n";

// The id is the number kept in the preferences; it is not the position in the picker.
struct Language {
    int id;
    const char* file;
};
// The order is that of the picker: entry i is the node Img_Language(i + 1) and the selected index
// i. Japanese, for example, is entry 5, node Img_Language6 and id 10, so moving an entry breaks
// the lookups.
constexpr Language kLanguages[] = {{0, "Strings_en.json"},  {2, "Strings_zht.json"}, {6, "Strings_es.json"},
                                   {8, "Strings_ru.json"},  {9, "Strings_ko.json"},  {10, "Strings_ja.json"},
                                   {12, "Strings_pt.json"}, {21, "Strings_vi.json"}, {22, "Strings_th.json"}};

// A text of the shipped string file, read without the game's string manager.
std::string shipped(const char* file, const char* key)
{
    // The path lies in the build folder, so the content must have been built before these tests
    // run.
    const std::string text =
        engine::FileUtils::getInstance().getStringFromFile(std::string(MELODRIFT_BUILD_DIR) + "/content/" + file);
    const auto strings = JsonManager::getInstance().readJsonString(text);
    return JsonManager::getInstance().getStringValue(strings, key);
}

class Languages : public tests::MenuFixture {
protected:
    LanguageLayer* openPicker()
    {
        tapNamed("ImgBtn_Language");
        // The node with this name sits inside the layer; the layer object itself is its parent.
        return dynamic_cast<LanguageLayer*>(find("LanguageLayer")->getParent());
    }
};

TEST_F(Languages, EachLanguageIsKeptAndRelabelsTheScreensAtOnce)
{
    ASSERT_EQ(launch(kToSettings), 0);
    // Runs backwards so that English comes last. The device is English, so a first pass with
    // English would tap the language already chosen, which stores nothing, and the check of the
    // stored id would fail.
    for (int index = static_cast<int>(std::size(kLanguages)) - 1; index >= 0; --index) {
        const Language& language = kLanguages[index];
        SCOPED_TRACE(language.file);
        const bool english = language.id == 0;
        LanguageLayer* picker = openPicker();
        ASSERT_NE(picker, nullptr);
        tap(find("Img_Language" + std::to_string(index + 1)));
        EXPECT_EQ(picker->getSelectedIndex(), index);
        // The fallback -1 is no language's id, so a choice that was not stored can be told from
        // English, whose id is 0.
        EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("user_select_lan_id", -1), language.id);
        EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().LanguageId, language.id);
        // English hides this text, so its wording is compared for the other eight languages only.
        EXPECT_EQ(shown(find("Text_Title", picker)), !english);
        if (!english) {
            EXPECT_EQ(textOf("Text_Title", picker), shipped(language.file, "set_title5"));
        }
        tapNamed("ImgBtn_Close");
        EXPECT_EQ(find("LanguageLayer"), nullptr);

        auto* settings = running<melodrift::SettingScene>();
        ASSERT_NE(settings, nullptr);
        // In English the settings show this picture title; in the other languages the text rows
        // checked below carry the wording.
        EXPECT_EQ(shown(find("Img_Title1")), english);
        if (!english) {
            for (int row = 1; row <= 6; ++row) {
                const std::string key = "set_title" + std::to_string(row);
                EXPECT_EQ(textOf("Text_Title" + std::to_string(row)), shipped(language.file, key.c_str()));
            }
            EXPECT_EQ(textOf("Text_Title"), shipped(language.file, "set_title"));
        }
        expectLegible(settings->getRoot(), "settings");

        // From here on the screens are reached by their own buttons, without a restart, so they
        // must pick up the new language while the app runs.
        tapNamed("ImgBtn_Return");
        auto* map = running<melodrift::WorldScene>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(shown(find("Text_Country1")), !english);
        if (!english) {
            EXPECT_EQ(textOf("Text_Title"), shipped(language.file, "map_title"));
            EXPECT_EQ(textOf("Text_City3"), shipped(language.file, "map_city3"));
        }
        expectLegible(map->getRoot(), "map");

        // The song list's star lock and the empty favourites follow too.
        tapNamed("ImgBtn_Return");
        auto* list = running<melodrift::MainScene>();
        ASSERT_NE(list, nullptr);
        frames(60);
        // Rows count from 0, so this is the sixth song, one that carries the star lock.
        auto* starSong = dynamic_cast<melodrift::SongDataCell*>(list->getTableView()->cellAtIndex(5));
        ASSERT_NE(starSong, nullptr);
        // Searched from the row's own root so that another row's lock cannot be found instead.
        auto* lock = dynamic_cast<engine::ImageView*>(find("Img_Unlock_Text", starSong->getRowRoot()));
        ASSERT_NE(lock, nullptr);
        // The lock's wording is a picture, so the language shows in the file name; this holds for
        // English too.
        EXPECT_EQ(lock->getTextureFile(), "main_unlock_text_" + melodrift::GetLanguageShortString(language.id) + ".png");
        tapNamed("ImgBtn_Favorite");
        auto* favourites = running<melodrift::FavoriteScene>();
        ASSERT_NE(favourites, nullptr);
        EXPECT_EQ(shown(find("Text_Content")), !english);
        if (!english) {
            EXPECT_EQ(textOf("Text_Content"), shipped(language.file, "favorite_text1"));
        }
        expectLegible(favourites->getRoot(), "favourites");
        // Walks back from the favourites to the settings, where the next pass expects the picker
        // button.
        tapNamed("ImgBtn_All");
        tapNamed("ImgBtn_Map");
        tapNamed("ImgBtn_Set");
    }
}

TEST_F(Languages, TheChoiceIsKeptAfterARestart)
{
    ASSERT_EQ(launch(kToSettings), 0);
    openPicker();
    tap(find("Img_Language6")); // Japanese
    tapNamed("ImgBtn_Close");
    m_runner.reset();
    // No fresh data folder is asked for between the two launches, so this one finds the choice the
    // first one stored.
    ASSERT_EQ(launch(kToSettings), 0);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().LanguageId, 10);
    EXPECT_EQ(textOf("Text_Title1"), shipped("Strings_ja.json", "set_title1"));
    // The font language must follow the stored choice and not the device.
    EXPECT_EQ(engine::FontLibrary::getInstance().getSystemFontLanguage(), "ja") << "the device is English";
}

TEST_F(Languages, ChoosingTheLanguageAlreadyChosenDoesNothing)
{
    m_options.lang = "ru";
    ASSERT_EQ(launch(kToSettings), 0);
    LanguageLayer* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    // Nothing has been chosen yet, so the picker takes its selection from the device: Russian is
    // entry 3, the node Img_Language4.
    EXPECT_EQ(picker->getSelectedIndex(), 3);
    // Any line logged by the tap would make the two copies differ.
    const std::string before = log();
    tap(find("Img_Language4"));
    EXPECT_EQ(log(), before) << "no click logged, nothing reloaded";
    // Reading back the fallback shows that the tap stored no id; a stored one would replace the
    // device language from then on.
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("user_select_lan_id", -1), -1)
        << "the device language is still followed";
    EXPECT_EQ(picker->getSelectedIndex(), 3);
}

} // namespace
