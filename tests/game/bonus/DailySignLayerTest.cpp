// The daily sign-in as a player meets it, coming home after a song on one day after another:
// what each claim pays and stores, the day-7 animal, a second claim on one day, the video.
#include "tests/game/bonus/BonusFixture.h"

#include "game/bonus/DailySignLayer.h"
#include "game/core/GDataManager.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"
#include "game/sdk/SdkTools.h"
#include "tests/support/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using melodrift::DailySignLayer;
using melodrift::Destination;
using melodrift::LocalDataManager;
using melodrift::MainScene;

constexpr double kDay = 86400.0;

class DailySign : public tests::BonusFixture {
protected:
    // Comes home as after a song's result, at that many seconds into the game's first day; the
    // sign-in pop-up when it opened.
    DailySignLayer* arriveHome(double at)
    {
        engine::Clock::getInstance().set(Now + at);
        melodrift::GDataManager::getInstance().setCheckSign(true);
        MainScene* home = open<MainScene>(Destination::Home);
        if (!home) return nullptr;
        frames(30);
        return layerOn(home);
    }

    static DailySignLayer* layerOn(engine::Node* scene)
    {
        for (const auto& child : scene->getChildren())
            if (auto* layer = dynamic_cast<DailySignLayer*>(child)) return layer;
        return nullptr;
    }

    // Taps a button of the layer with the clock at that many seconds into the first day.
    static void tapAt(DailySignLayer* layer, const char* button, double at)
    {
        engine::Clock::getInstance().set(Now + at);
        tap(find(button, layer));
    }

    // Taps a button of the layer and runs until the layer has gone.
    static bool tapAndWaitClosed(DailySignLayer* layer, const char* button, double at)
    {
        engine::RefPtr<DailySignLayer> keep(layer);
        tapAt(layer, button, at);
        return runUntil([layer] { return layer->getParent() == nullptr; }, 12.f);
    }
};

TEST_F(DailySign, SevenClaimsPayTheTableAndTheCycleStartsAgain)
{
    launchWithCoins(0);
    struct Claim {
        double day;    // days since the first, missed days included
        int coins;     // what the claim pays
        int signCount; // the stored count after it
    };
    // Missed days (3, 4) do not break the cycle; the first day 7 is the bear, later ones 150.
    const Claim claims[] = {{0, 50, 1},   {1, 60, 2},   {2, 80, 3},   {5, 100, 4},  {6, 100, 5},
                            {7, 100, 6},  {8, 0, 0},    {9, 50, 1},   {10, 60, 2},  {11, 80, 3},
                            {12, 100, 4}, {13, 100, 5}, {14, 100, 6}, {15, 150, 0}, {16, 50, 1}};
    int coins = 0;
    int attempts = 0;
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.day);
        const double at = c.day * kDay + 9 * 3600;
        DailySignLayer* layer = arriveHome(at);
        ASSERT_NE(layer, nullptr);
        // Today's card is the next day of the cycle; the days before it are ticked.
        const int today = (c.signCount + 6) % 7 + 1;
        for (int day = 1; day < 7; ++day)
            EXPECT_EQ(shown(find("Img_Select", find("Img_Item" + std::to_string(day), layer))), day < today) << day;
        ASSERT_TRUE(tapAndWaitClosed(layer, "ImgBtn_Sign", at));
        ++attempts;
        coins += c.coins;
        const melodrift::UserData user = stored();
        EXPECT_EQ(user.Coin, coins);
        EXPECT_EQ(user.SingCount, c.signCount);
        EXPECT_EQ(user.LastSignTime, static_cast<int64_t>(Now + at));
        EXPECT_EQ(textOf("Text_Coin", running<MainScene>()->getRoot()), std::to_string(coins));
        if (c.day == 8) {
            EXPECT_TRUE(user.IsGetSignAnimal);
            EXPECT_EQ(user.AnimalId, DailySignLayer::SignAnimalId);
            EXPECT_EQ(sql("select eId, IsUnlock, IsInUse from ElementRecord where eType = 7 order by eId"), "4|1|1\n");
        }
    }
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("sign_total_count", 0), attempts);
    // The bear came once: the second day 7 left it as it was.
    EXPECT_EQ(stored().AnimalId, DailySignLayer::SignAnimalId);
}

TEST_F(DailySign, OneClaimPerUtcDay)
{
    struct Case {
        double first, second; // seconds since the first day's midnight
        bool secondPays;
    };
    const Case cases[] = {
        {0, kDay - 1, false},        // the same day, a whole day less a second later
        {kDay - 1, kDay - 1, false}, // the same second
        {kDay - 1, kDay, true},      // a second later, past midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        nextRun("data" + std::to_string(static_cast<int>(c.first + c.second)));
        launchWithCoins(0);
        DailySignLayer* layer = arriveHome(c.first);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(tapAndWaitClosed(layer, "ImgBtn_Sign", c.first));
        const melodrift::UserData before = stored();
        ASSERT_EQ(before.Coin, 50);

        // Coming home again opens the pop-up only on a new day; claiming in one opened anyway
        // says so and pays nothing.
        DailySignLayer* again = arriveHome(c.second);
        EXPECT_EQ(again != nullptr, c.secondPays);
        if (!again) {
            again = DailySignLayer::createLayer(nullptr, nullptr);
            running<MainScene>()->addChild(again);
            frames(30);
        }
        tapAt(again, "ImgBtn_Sign", c.second);
        frames(30);
        const melodrift::UserData after = stored();
        if (c.secondPays) {
            EXPECT_EQ(after.Coin, 110);
            EXPECT_EQ(after.SingCount, 2);
        } else {
            EXPECT_EQ(after.Coin, before.Coin);
            EXPECT_EQ(after.SingCount, before.SingCount);
            EXPECT_EQ(after.LastSignTime, before.LastSignTime);
            EXPECT_TRUE(shown(find("Img_TipBg2", again)));
            EXPECT_EQ(textOf("Text_Title", find("Img_TipBg2", again)), "SIGNED");
        }
        // Refused claims count as attempts.
        EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("sign_total_count", 0), 2);
    }
}

TEST_F(DailySign, ASecondTapAfterTheClaimNeitherSaysSignedNorPlaysAVideo)
{
    for (const char* second : {"ImgBtn_Sign", "ImgBtn_AD"}) {
        SCOPED_TRACE(second);
        nextRun(std::string("data") + second);
        launchWithCoins(0);
        ASSERT_TRUE(runUntil([] { return melodrift::SdkTools::getInstance().isRewardAdLoaded(); }, 20.f));
        DailySignLayer* layer = arriveHome(3600);
        ASSERT_NE(layer, nullptr);
        engine::RefPtr<DailySignLayer> keep(layer);
        tapAt(layer, "ImgBtn_Sign", 3600);
        frames(6);
        // A quick second tap while the coins fly: the day is claimed, nothing more happens.
        tapAt(layer, second, 3600);
        frames(2);
        EXPECT_FALSE(shown(find("Img_TipBg2", layer))) << "the claim just made is not called a second one";
        const std::vector<std::string> events = tests::analyticsEvents(dataFile("analytics.jsonl"), "click_Daily_Claim");
        EXPECT_EQ(std::count(events.begin(), events.end(), "adv_btn_click {\"Position\":\"DailyRewards\"}"), 0)
            << "no video is offered for a day already claimed";
        ASSERT_TRUE(runUntil([layer] { return layer->getParent() == nullptr; }, 12.f));
        EXPECT_EQ(stored().Coin, 50);
        EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("sign_total_count", 0), 1);
    }
}

TEST_F(DailySign, TheVideoDoublesTheDaysCoins)
{
    struct Case {
        int signCount;
        bool animalAwarded;
        int paid;
    };
    const Case cases[] = {{0, false, 100}, {6, true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signCount);
        nextRun("data" + std::to_string(c.signCount));
        launchWithCoins(0, [c] {
            melodrift::UserData user = LocalDataManager::getInstance().loadUserRecordById(1);
            user.SingCount = c.signCount;
            user.IsGetSignAnimal = c.animalAwarded;
            LocalDataManager::getInstance().updateUserRecord(user);
        });
        // The simulated video loads some seconds after start.
        ASSERT_TRUE(runUntil([] { return melodrift::SdkTools::getInstance().isRewardAdLoaded(); }, 20.f));
        DailySignLayer* layer = arriveHome(3600);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(shown(find("ImgBtn_AD", layer)));
        // Headless, the video plays to its end and counts as watched.
        ASSERT_TRUE(tapAndWaitClosed(layer, "ImgBtn_AD", 3600));
        EXPECT_EQ(stored().Coin, c.paid);
        EXPECT_EQ(stored().SingCount, (c.signCount + 1) % 7);
    }
}

TEST_F(DailySign, TheFirstDaySevenOffersTheBearAloneAndReleasesTheAnimalInUse)
{
    launchWithCoins(0, [] {
        melodrift::UserData user = LocalDataManager::getInstance().loadUserRecordById(1);
        user.SingCount = 6;
        user.AnimalId = 2;
        LocalDataManager::getInstance().updateUserRecord(user);
        // Animal 2 bought and in use.
        melodrift::ElementData bought;
        bought.eId = 2;
        bought.eType = melodrift::ElementTypeAnimal;
        bought.IsUnlock = 1;
        bought.IsInUse = 1;
        LocalDataManager::getInstance().insertElementRecord(bought);
    });
    DailySignLayer* layer = arriveHome(3600);
    ASSERT_NE(layer, nullptr);
    auto* countryRow = dynamic_cast<melodrift::SongDataCell*>(running<MainScene>()->getTableView()->cellAtIndex(0));
    ASSERT_NE(countryRow, nullptr);
    EXPECT_FALSE(shown(find("ImgBtn_AD", layer)));
    EXPECT_FLOAT_EQ(find("ImgBtn_Sign", layer)->getPositionX(), 0.f);
    EXPECT_TRUE(shown(find("Img_Icon", find("Img_Item7", layer))));
    ASSERT_TRUE(tapAndWaitClosed(layer, "ImgBtn_Sign", 3600));
    const melodrift::UserData user = stored();
    EXPECT_EQ(user.Coin, 0);
    EXPECT_EQ(user.AnimalId, 4);
    EXPECT_EQ(user.SingCount, 0);
    EXPECT_EQ(sql("select eId, IsUnlock, IsInUse from ElementRecord where eType = 7 order by eId"), "2|1|0\n4|1|1\n");
    // The list under the pop-up shows the new companion at once, not on the next visit.
    auto* animal = dynamic_cast<engine::ImageView*>(find("Img_Animal", countryRow->getRowRoot()));
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->getTextureFile(), "main_img_animal_04.png");
}

} // namespace
