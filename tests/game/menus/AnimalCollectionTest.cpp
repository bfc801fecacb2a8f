// The animal collection as a player uses it: reached from a country row, buying at the edge of the
// price with the companion then shown on the country rows, the video animals' exposure once per
// visit, the country picture it stands on, and the hints of task animals.
#include "tests/game/menus/CollectionFixture.h"

#include "engine/ui/ImageView.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/menus/AnimalScene.h"
#include "game/menus/ElementItem.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"
#include "game/menus/TileSelectScene.h"
#include "game/sdk/SdkTools.h"

#include <algorithm>

namespace {

using melodrift::AnimalScene;
using melodrift::ElementTypeAnimal;
using melodrift::LocalDataManager;

constexpr int kAnimal2Price = 300;
// The whole logged event, name and arguments, as eventsSince() returns it. It is compared as text,
// so spacing and quotes matter.
const std::string kAnimalExposure = "adv_btn_exposure {\"Position\":\"AnimalSkin\"}";

std::string lan(const char* key) { return melodrift::JsonManager::getInstance().getMultyLanString(key); }

std::string picture(engine::Node* root, const std::string& name)
{
    // A null root, a missing node and a node that is no ImageView all give "", so the caller's
    // comparison fails instead of crashing.
    auto* view = dynamic_cast<engine::ImageView*>(root ? engine::seekNodeByName(root, name) : nullptr);
    return view ? view->getTextureFile() : "";
}

class AnimalCollection : public tests::CollectionFixture {};

TEST_F(AnimalCollection, AnAnimalIsBoughtForItsExactPriceAndThenRidesOnTheCountryRows)
{
    // One coin short and then the exact price: 299 must be refused and stay 299, 300 must buy and
    // leave 0.
    for (const int coins : {kAnimal2Price - 1, kAnimal2Price}) {
        SCOPED_TRACE(coins);
        // Each pass gets a data folder of its own, so neither the coins nor the purchase of one
        // reaches the other.
        freshData("data" + std::to_string(coins));
        ASSERT_EQ(launch(ToAnimals, [&] { seedUser(coins); }), 0) << log();
        AnimalScene* animals = running<AnimalScene>();
        ASSERT_NE(animals, nullptr);
        ASSERT_EQ(animals->getSelectedAnimal(), 0);
        // Items count from 0 and animal ids from 1, so item 1 is the animal logged and stored as
        // 2.
        tap(animals->getAnimalItem(1));
        const bool bought = coins >= kAnimal2Price;
        const std::string animal2 = "{\"Dogs_id\":2}";
        // The click and the attempt to unlock are logged in both passes; the two events added
        // below belong to a completed purchase.
        std::vector<std::string> expected{"click_product " + animal2, "coin_unlock " + animal2};
        if (bought) {
            expected.push_back("coin_unlock_sucess " + animal2);
            expected.push_back("unlock_product " + animal2);
        }
        std::vector<std::string> events = eventsSince("show_Dogs");
        // Exposures come from drawing the video animals and not from the purchase, so they are
        // taken out before the order of events is compared.
        events.erase(std::remove(events.begin(), events.end(), kAnimalExposure), events.end());
        // Events after the expected ones are ignored. The min keeps resize() from padding a short
        // list with empty strings.
        events.resize(std::min(events.size(), expected.size()));
        EXPECT_EQ(events, expected);
        // The database shell ends each row with a line break, hence the "\n" in the expected
        // texts.
        EXPECT_EQ(storedCoins(), std::to_string(bought ? 0 : coins) + "\n");
        // A refused purchase must leave no row for the animal at all, not one marked as locked.
        EXPECT_EQ(storedElement(2, ElementTypeAnimal), bought ? "1|1\n" : "");
        EXPECT_EQ(stored("select AnimalId from UserRecord"), bought ? "2\n" : "1\n");
        EXPECT_EQ(picture(animals->getRoot(), "Img_Animal"),
                  bought ? "animaltile_img_animal_02.png" : "animaltile_img_animal_01.png");
        if (!bought) {
            EXPECT_EQ(tipText(), lan("tip_text3"));
            // The get-coin frame that opened covers the return button until it is closed.
            frames(150);
            tap(engine::seekShownNodeByName(animals, "ImgBtn_Close"));
            frames(30);
        }

        // Back on the list, every country row carries the companion in use.
        tap(find("ImgBtn_Return", animals->getRoot()));
        frames(40);
        melodrift::MainScene* home = running<melodrift::MainScene>();
        ASSERT_NE(home, nullptr);
        // Row 0 is a country row, the kind that shows the companion; the cast gives null if the
        // cell is missing or of another class.
        auto* row = dynamic_cast<melodrift::SongDataCell*>(home->getTableView()->cellAtIndex(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(picture(row->getRowRoot(), "Img_Animal"), bought ? "main_img_animal_02.png" : "main_img_animal_01.png");
        // Runner and app are both torn down before the next pass changes the data folder, so
        // nothing kept in memory carries over.
        m_runner.reset();
        m_app.reset();
    }
}

TEST_F(AnimalCollection, AVideoAnimalIsOwnedAndChosenOnceTheVideoIsWatched)
{
    // The player has no coins, so the animal can only be gained through the video.
    ASSERT_EQ(launch(ToAnimals, [&] { seedUser(0); }), 0) << log();
    AnimalScene* animals = running<AnimalScene>();
    ASSERT_NE(animals, nullptr);
    // The simulated video loads some seconds after start; headless it plays to its end.
    for (int i = 0; i < 20 * 60 && !melodrift::SdkTools::getInstance().isRewardAdLoaded(); ++i) frames(1);
    // The wait above gives up after 1200 frames. Asserting here keeps a video that never loaded
    // apart from a fault in the unlocking.
    ASSERT_TRUE(melodrift::SdkTools::getInstance().isRewardAdLoaded());
    tap(animals->getAnimalItem(2));
    // Waits at most 7200 frames, two minutes at 60 a second, for the choice to move to item 2,
    // which is animal 3. If it never does, the comparisons below fail.
    for (int i = 0; i < 120 * 60 && animals->getSelectedAnimal() != 2; ++i) frames(1);
    const std::string animal3 = "{\"Dogs_id\":3}";
    const std::string position = "{\"Position\":\"AnimalSkin\"}";
    // Keeps, in their order, the clicks, the unlocks and the events placed at "AnimalSkin", so
    // that other events between them do not matter.
    std::vector<std::string> events;
    for (const std::string& event : eventsSince("show_Dogs"))
        if (event.rfind("click_product", 0) == 0 || event.rfind("unlock_product", 0) == 0 ||
            event.find("AnimalSkin") != std::string::npos)
            events.push_back(event);
    // The order is the point: the exposure precedes the click, and the unlock comes only after the
    // video has been shown with success.
    EXPECT_EQ(events,
              (std::vector<std::string>{"adv_btn_exposure " + position, "click_product " + animal3, "adv_btn_click " + position,
                                        "adv_show_success " + position, "unlock_product " + animal3}));
    EXPECT_EQ(storedElement(3, ElementTypeAnimal), "1|1\n");
    EXPECT_EQ(stored("select AnimalId, Coin from UserRecord"), "3|0\n");
}

TEST_F(AnimalCollection, EveryLanguageFitsTheItemCaptions)
{
    // The language is set in the options before each launch, and the folder is new each time, so
    // no saved choice from an earlier pass can decide it.
    for (const char* lang : {"ru", "vi", "es"}) {
        SCOPED_TRACE(lang);
        freshData(std::string("data-") + lang);
        m_options.lang = lang;
        ASSERT_EQ(launch(ToAnimals, [&] { seedUser(0); }), 0) << log();
        expectLegible(running<AnimalScene>(), std::string("animals ") + lang);
        // Goes back to the list to reach the tile shop in the same run, so both collections are
        // checked in each language.
        tap(find("ImgBtn_Return"));
        frames(40);
        tap(find("ImgBtn_Tile"));
        frames(10);
        ASSERT_NE(running<melodrift::TileSelectScene>(), nullptr);
        expectLegible(scene(), std::string("tile shop ") + lang);
        m_runner.reset();
        m_app.reset();
    }
}

TEST_F(AnimalCollection, VideoAnimalsAreExposedOncePerVisit)
{
    ASSERT_EQ(launch(ToAnimals, [&] { seedUser(0); }), 0) << log();
    AnimalScene* animals = running<AnimalScene>();
    ASSERT_NE(animals, nullptr);
    // Scrolling to the end and back draws the video animals 3, 6 and 9 again.
    animals->getAnimalTable()->setContentOffset(engine::Vec2(0.f, 0.f), false);
    // Without frames between the two moves the second offset would replace the first before the
    // rows at the end were drawn.
    frames(2);
    animals->getAnimalTable()->setContentOffset(animals->getAnimalTable()->minContainerOffset(), false);
    frames(2);
    // Counts from the showing of the main list, which comes before the first visit. The second
    // visit replaces the scene directly, without passing the list, so the total goes from 1 to 2.
    const auto exposures = [this] {
        const std::vector<std::string> events = eventsSince("show_Main");
        return std::count(events.begin(), events.end(), kAnimalExposure);
    };
    EXPECT_EQ(exposures(), 1);

    melodrift::NavigationArgs args;
    args.countryId = 1;
    melodrift::Navigation::getInstance().replaceScene(melodrift::Destination::Animals, args);
    frames(10);
    ASSERT_NE(running<AnimalScene>(), nullptr);
    EXPECT_EQ(exposures(), 2) << "a new visit shows them anew";
}

TEST_F(AnimalCollection, TheCompanionStandsOnTheLastPlayedCountryOrTheRowItCameFrom)
{
    struct Case {
        int lastPlayed;
        int animalId;
        const char* country;
        const char* animal;
    };
    // All three cases ask for country 3. Last played songs 31 and 95 override that with countries
    // 2 and 4, while 0 means no song yet, so the requested country stays.
    for (const Case c : {Case{31, 1, "animaltile_img_country2.jpg", "animaltile_img_animal_01.png"},
                         Case{0, 0, "animaltile_img_country3.jpg", "animaltile_img_animal_01.png"},
                         Case{95, 1, "animaltile_img_country4.jpg", "animaltile_img_animal_01.png"}}) {
        SCOPED_TRACE(c.lastPlayed);
        freshData("data" + std::to_string(c.lastPlayed));
        // Written before the launch, so that the run starts with this last played song.
        preferences("{\"novice_step\": 2, \"last_play_song_idx\": " + std::to_string(c.lastPlayed) + "}");
        ASSERT_EQ(launch("wait-scene MainScene 3\n", [&] { seedUser(0, 1, 1, c.animalId); }), 0) << log();
        melodrift::NavigationArgs args;
        args.countryId = 3;
        melodrift::Navigation::getInstance().replaceScene(melodrift::Destination::Animals, args);
        frames(10);
        AnimalScene* animals = running<AnimalScene>();
        ASSERT_NE(animals, nullptr);
        EXPECT_EQ(picture(animals->getRoot(), "Img_Country"), std::string(c.country));
        EXPECT_EQ(picture(animals->getRoot(), "Img_Animal"), c.animal) << "animal 0 leaves the layout's picture";
        m_runner.reset();
        m_app.reset();
    }
}

TEST_F(AnimalCollection, BeforeAnySongTheCompanionStandsOnTheCountryOfTheRowTapped)
{
    // The same state as the case with 0 above, but here the country comes from a real tap on a row
    // instead of hand-made arguments.
    preferences("{\"novice_step\": 2, \"last_play_song_idx\": 0}");
    ASSERT_EQ(launch("wait-scene MainScene 3\nframes 30\n", [&] { seedUser(0); }), 0) << log();
    auto* home = running<melodrift::MainScene>();
    ASSERT_NE(home, nullptr);
    // Country 3's row (row 62) brought into view, as scrolling down the list does.
    engine::TableView* table = home->getTableView();
    // The minimum offset is the top of the list, and adding to y scrolls down: 62 * 145 + 2 * 659
    // moves it by 10308.
    table->setContentOffset({0.f, table->minContainerOffset().y + 62 * 145.f + 2 * 659.f}, false);
    // The table needs frames at the new offset before it has a cell for row 62 to hand out.
    frames(5);
    auto* row = dynamic_cast<melodrift::SongDataCell*>(table->cellAtIndex(62));
    ASSERT_NE(row, nullptr);
    // Guards the scroll sum above: if the list or its row sizes change, the test stops here
    // instead of failing on a wrong picture.
    ASSERT_EQ(row->getCountryNumber(), 3);
    tap(find("ImgBtn_Animal", row->getRowRoot()));
    frames(10);
    AnimalScene* animals = running<AnimalScene>();
    ASSERT_NE(animals, nullptr);
    EXPECT_EQ(picture(animals->getRoot(), "Img_Country"), "animaltile_img_country3.jpg");
}

TEST_F(AnimalCollection, ATaskAnimalSaysWhichTask)
{
    ASSERT_EQ(launch(ToAnimals, [&] { seedUser(0); }), 0) << log();
    AnimalScene* animals = running<AnimalScene>();
    ASSERT_NE(animals, nullptr);
    tap(animals->getAnimalItem(3));
    EXPECT_EQ(tipText(), lan("tip_text7"));
    // A task animal cannot be chosen by tapping it: the hint appears and the first animal stays
    // selected.
    EXPECT_EQ(animals->getSelectedAnimal(), 0);

    // The collection has no second task of its own: that number gets the general text.
    namespace item = melodrift::element_item;
    // The flag decides for task 2: false gives the general text, true gives a text of its own.
    // Task 4 gets the general text even with true.
    EXPECT_EQ(item::taskHint(2, false), "You can get it from some activities.");
    EXPECT_EQ(item::taskHint(2, true), lan("tip_text6"));
    EXPECT_EQ(item::taskHint(4, true), "You can get it from some activities.");
}

} // namespace
