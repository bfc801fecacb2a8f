// The slot reel pulled as a player pulls it: the price, the prize stored with it before the reel
// moves, the result row, the odds once everything is owned, and what claiming a prize does.
#include "tests/game/bonus/BonusFixture.h"

#include "game/bonus/PullRodScene.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AccessibilitySettings.h"
#include "game/download/DownloadScene.h"
#include "game/gameplay/GameScene.h"
#include "game/menus/MainScene.h"
#include "tests/support/Binomial.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using melodrift::Destination;
using melodrift::LocalDataManager;
using melodrift::PullRodReward;
using melodrift::PullRodScene;
using melodrift::SongDataManager;

// Counts that fit the odds fail by chance at most once in a million runs (see countsFitChances).
constexpr double kFalseAlarm = 1e-6;

class SlotReel : public tests::BonusFixture {
protected:
    // Every head, animal and song owned: only coins are left to win.
    static void ownEverything()
    {
        ownElements();
        SongDataManager& songs = SongDataManager::getInstance();
        LocalDataManager::getInstance().runTransaction([&songs] {
            for (melodrift::SongData song : songs.getAllSongList()) {
                song.IsUnlock = true;
                songs.saveSongRecord(song);
            }
            return true;
        });
    }

    static bool touchMaskUp(PullRodScene* reel) { return shown(find("Img_TouchMask", reel->getRoot())); }

    // Pulls with the button and runs until the reel has stopped and its prize is shown.
    static bool pull(PullRodScene* reel, const char* button = "ImgBtn_Coin")
    {
        tap(find(button, reel->getRoot()));
        if (!touchMaskUp(reel)) return false;
        return runUntil([reel] { return !touchMaskUp(reel); }, 12.f);
    }

    // Opens the reel until its first draw is of that kind; null if it never is.
    PullRodScene* openUntil(PullRodReward kind)
    {
        for (int visit = 0; visit < 3000; ++visit) {
            auto* reel = open<PullRodScene>(Destination::SlotReel);
            if (reel && reel->getRewardType() == kind) return reel;
        }
        return nullptr;
    }

    // The slots of the result row show the prize.
    static void expectResultRow(PullRodScene* reel, const std::string& picture)
    {
        for (int slot = PullRodScene::ResultSlot; slot < PullRodScene::SlotCount; ++slot) {
            auto* view = dynamic_cast<engine::ImageView*>(find("Img_Icon" + std::to_string(slot + 1), reel->getRoot()));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->getTextureFile(), picture) << slot;
        }
    }
};

TEST_F(SlotReel, WithEverythingOwnedPullsPayFiftyOrAHundredAtTheirOdds)
{
    launchWithCoins(1000000);
    ownEverything();
    // Every pull pays what the reel drew for it; the first pull of a visit pays the draw made
    // when the reel opened, so a thousand visits are a thousand pulls' odds.
    std::vector<int> counts(2, 0);
    for (int visit = 0; visit < 1000; ++visit) {
        auto* reel = open<PullRodScene>(Destination::SlotReel);
        ASSERT_NE(reel, nullptr);
        const PullRodReward kind = reel->getRewardType();
        ASSERT_TRUE(kind == PullRodReward::Coins50 || kind == PullRodReward::Coins100) << static_cast<int>(kind);
        ++counts[kind == PullRodReward::Coins50 ? 0 : 1];
    }
    EXPECT_TRUE(tests::countsFitChances(counts, {0.7, 0.3}, kFalseAlarm)) << counts[0] << " " << counts[1];

    // Pull after pull in one visit, what the screen shows is what the database holds.
    auto* reel = open<PullRodScene>(Destination::SlotReel);
    ASSERT_NE(reel, nullptr);
    int coins = 1000000;
    for (int n = 0; n < 40; ++n) {
        ASSERT_TRUE(pull(reel));
        const PullRodReward kind = reel->getRewardType();
        coins += PullRodScene::rewardCoins(kind) - PullRodScene::PullPrice;
        ASSERT_EQ(stored().Coin, coins);
        ASSERT_EQ(textOf("Text_Coin", reel->getRoot()), std::to_string(coins));
        ASSERT_EQ(textOf("Text_Content", reel->getRoot()), PullRodScene::resultText(kind));
        expectResultRow(reel, "pullrod_img_reward_" + std::to_string(static_cast<int>(kind)) + ".png");
    }
}

TEST_F(SlotReel, APullNeedsItsPriceAndIsStoredBeforeTheReelMoves)
{
    for (const int coins : {99, 100, 101}) {
        SCOPED_TRACE(coins);
        nextRun("data" + std::to_string(coins));
        launchWithCoins(coins);
        ownEverything();
        auto* reel = open<PullRodScene>(Destination::SlotReel);
        ASSERT_NE(reel, nullptr);
        // The first pull shows what was drawn when the reel opened.
        const PullRodReward drawn = reel->getRewardType();
        tap(find("ImgBtn_Coin", reel->getRoot()));
        if (coins < PullRodScene::PullPrice) {
            EXPECT_FALSE(touchMaskUp(reel));
            EXPECT_TRUE(reel->getGetCoinFrame() && reel->getGetCoinFrame()->isVisible());
            EXPECT_EQ(stored().Coin, coins);
            continue;
        }
        EXPECT_EQ(reel->getRewardType(), drawn);
        const int after = coins - PullRodScene::PullPrice + PullRodScene::rewardCoins(drawn);
        // Stored while the reel is still rolling, so closing the game now loses nothing.
        frames(30);
        EXPECT_TRUE(touchMaskUp(reel));
        EXPECT_EQ(stored().Coin, after);
        EXPECT_EQ(textOf("Text_Coin", reel->getRoot()), std::to_string(coins - PullRodScene::PullPrice));
        ASSERT_TRUE(runUntil([reel] { return !touchMaskUp(reel); }, 12.f));
        EXPECT_EQ(textOf("Text_Coin", reel->getRoot()), std::to_string(after));
    }
}

TEST_F(SlotReel, AWonSongThatIsNotDownloadedOpensTheDownloadScreen)
{
    launchWithCoins(1000);
    // Only songs are left to win besides coins.
    ownElements();
    PullRodScene* reel = openUntil(PullRodReward::Song);
    ASSERT_NE(reel, nullptr);
    const int songId = reel->getPrizeId();
    const melodrift::SongData before = SongDataManager::getInstance().getSongDataById(songId);
    ASSERT_FALSE(before.IsUnlock);
    ASSERT_NE(before.UnlockType, 4);
    tap(find("ImgBtn_Coin", reel->getRoot()));
    EXPECT_EQ(sql("select IsUnlock from SongRecord where SongId = " + std::to_string(songId)), "1\n");
    EXPECT_EQ(stored().Coin, 900);
    ASSERT_TRUE(runUntil([reel] { return shown(find("Node_Element3", reel->getRoot())); }, 12.f));
    EXPECT_EQ(textOf("Text_SongName", reel->getRewardNode()), before.SongName);
    // The result row says what was won: the claim button stands clear of it.
    const engine::Rect said = find("Text_Content", reel->getRoot())->getBoundingBox();
    engine::Node* claim = find("ImgBtn_Claim", reel->getRewardNode());
    const engine::Rect button(claim->getParent()->convertToWorldSpace(claim->getBoundingBox().origin),
                              claim->getBoundingBox().size);
    const engine::Rect text(find("Text_Content", reel->getRoot())->getParent()->convertToWorldSpace(said.origin), said.size);
    EXPECT_FALSE(button.intersectsRect(text)) << "the claim button covers the result text";
    tap(claim);
    frames(2);
    EXPECT_NE(running<melodrift::DownloadScene>(), nullptr);
    EXPECT_EQ(SongDataManager::getInstance().getCurSongIdx(), before.SongIdx);
}

TEST_F(SlotReel, AnItemIsOwnedWhenWonAndChosenOnlyWhenClaimed)
{
    struct Case {
        PullRodReward kind;
        int type;
        bool claim;
    };
    const Case cases[] = {
        {PullRodReward::Animal, melodrift::ElementTypeAnimal, true},
        {PullRodReward::Animal, melodrift::ElementTypeAnimal, false},
        {PullRodReward::TileHead, melodrift::ElementTypeHead, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.claim);
        nextRun("data" + std::to_string(static_cast<int>(c.kind) * 10 + c.claim));
        launchWithCoins(1000);
        PullRodScene* reel = openUntil(c.kind);
        ASSERT_NE(reel, nullptr);
        const int id = reel->getPrizeId();
        ASSERT_TRUE(pull(reel));
        const std::string element = "from ElementRecord where eType = " + std::to_string(c.type);
        EXPECT_EQ(sql("select eId, IsUnlock " + element), std::to_string(id) + "|1\n");
        ASSERT_TRUE(shown(find("Node_Element" + std::to_string(static_cast<int>(c.kind)), reel->getRewardNode())));
        tap(find(c.claim ? "ImgBtn_Claim" : "ImgBtn_RewardClose", reel->getRewardNode()));
        frames(2);
        const melodrift::UserData user = stored();
        const int chosen = c.type == melodrift::ElementTypeHead ? user.BlockHeadId : user.AnimalId;
        EXPECT_EQ(chosen, c.claim ? id : 1);
        EXPECT_EQ(sql("select eId " + element + " and IsInUse = 1"), c.claim ? std::to_string(id) + "\n" : "");
        if (c.kind == PullRodReward::TileHead) {
            // A new head is tried at once on the song played last.
            EXPECT_NE(running<melodrift::GameScene>(), nullptr);
        } else {
            // The panel goes; the player stays for another pull.
            EXPECT_EQ(running<PullRodScene>(), reel);
            EXPECT_FALSE(reel->getRewardNode()->isVisible());
        }
    }
}

TEST_F(SlotReel, WithReducedMotionThePullShowsItsResultWithoutTheRollAndStillPays)
{
    launchWithCoins(1000);
    // Coins only, so the light behind the result turns while they are counted.
    ownEverything();
    int frameCounts[2] = {0, 0};
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        melodrift::AccessibilitySettings::setReducedMotion(reduced);
        auto* reel = open<PullRodScene>(Destination::SlotReel);
        ASSERT_NE(reel, nullptr);
        const engine::Node* strip = find("Node_Reel", reel->getRoot());
        const engine::Node* light = find("Img_BgLight", reel->getRoot());
        ASSERT_NE(strip, nullptr);
        const int coinsBefore = stored().Coin;
        tap(find("ImgBtn_Coin", reel->getRoot()));
        ASSERT_TRUE(touchMaskUp(reel));
        std::set<float> stripPlaces;
        std::set<float> lightTurns;
        int& frameCount = frameCounts[reduced ? 1 : 0];
        for (; frameCount < 900 && touchMaskUp(reel); ++frameCount) {
            frames(1);
            stripPlaces.insert(strip->getPositionY());
            if (shown(light)) lightTurns.insert(light->getRotation());
        }
        // The result row is in place, and the prize shown: coins counted, or the item's panel up.
        ASSERT_FALSE(touchMaskUp(reel));
        EXPECT_EQ(*stripPlaces.rbegin(), 1860.f);
        if (reduced) {
            EXPECT_EQ(stripPlaces.size(), 1u) << "no roll";
            EXPECT_LE(lightTurns.size(), 1u) << "the light behind the result holds still";
        } else {
            EXPECT_GT(stripPlaces.size(), 60u);
            EXPECT_GT(lightTurns.size(), 1u);
        }
        EXPECT_EQ(stored().Coin, coinsBefore - 100 + PullRodScene::rewardCoins(reel->getRewardType()));
    }
    EXPECT_LT(frameCounts[1], frameCounts[0] - 120) << "the prize comes without the roll's two and a half seconds";
    melodrift::AccessibilitySettings::setReducedMotion(false);
}

} // namespace
