// The lucky wheel over many visits: the odds of its prizes, the wheel resting on the drawn
// segment, what a spin stores the moment it is made, the spins left and the ways out.
#include "tests/game/bonus/BonusFixture.h"

#include "game/bonus/TurnTableScene.h"
#include "game/core/AccessibilitySettings.h"
#include "game/gameplay/GameScene.h"
#include "game/menus/MainScene.h"
#include "tests/support/Binomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using melodrift::Destination;
using melodrift::LocalDataManager;
using melodrift::TurnTableReward;
using melodrift::TurnTableScene;

// Counts that fit the odds fail by chance at most once in a million runs (see countsFitChances).
constexpr double kFalseAlarm = 1e-6;

class LuckyWheel : public tests::BonusFixture {
protected:
    static int spinsLeft() { return LocalDataManager::getInstance().getTurnTableLeftNum(); }

    // Spins and runs until the prize is shown: coins counted, or the head's panel up.
    static bool spinToTheEnd(TurnTableScene* wheel)
    {
        tap(find("ImgBtn_Spin", wheel->getRoot()));
        if (!wheel->getIsSpun()) return false;
        return runUntil(
            [wheel] {
                if (wheel->getRewardType() == TurnTableReward::TileHead) return shown(find("Node_Reward", wheel->getRoot()));
                return running<TurnTableScene>() != wheel;
            },
            10.f);
    }

    // Visits until the wheel has drawn the head; null if it never does.
    TurnTableScene* visitUntilTheHead()
    {
        for (int visit = 0; visit < 5000; ++visit) {
            auto* wheel = open<TurnTableScene>(Destination::LuckyWheel);
            if (wheel && wheel->getRewardType() == TurnTableReward::TileHead) return wheel;
        }
        return nullptr;
    }
};

TEST_F(LuckyWheel, PrizesComeAtTheirOddsAndTheWheelRestsOnTheDrawnSegment)
{
    launchWithCoins(0);
    std::vector<int> counts(6, 0);
    int coins = 0;
    for (int visit = 0; visit < 1000; ++visit) {
        auto* wheel = open<TurnTableScene>(Destination::LuckyWheel);
        ASSERT_NE(wheel, nullptr);
        const TurnTableReward kind = wheel->getRewardType();
        const int index = static_cast<int>(kind) - 1;
        // Each kind once all the way: stored at the spin, shown when the wheel stops on it.
        if (counts[static_cast<size_t>(index)]++ > 0) continue;
        SCOPED_TRACE(index + 1);
        engine::Node* table = find("Img_Table", wheel->getRoot());
        const float start = table->getRotation();
        tap(find("ImgBtn_Spin", wheel->getRoot()));
        coins += TurnTableScene::rewardCoins(kind);
        EXPECT_EQ(stored().Coin, coins) << "stored when the wheel starts turning";
        if (kind == TurnTableReward::TileHead) {
            EXPECT_EQ(sql("select IsUnlock from ElementRecord where eType = 1 and eId = " + std::to_string(wheel->getHeadId())),
                      "1\n");
        }
        ASSERT_TRUE(
            runUntil([table, start] { return table->getNumberOfRunningActions() == 0 && table->getRotation() != start; }, 6.f));
        // How far from segment k's place the wheel rests, around the circle.
        const float off = std::fmod(table->getRotation() - start - 60.f * static_cast<float>(index + 1) + 720.f, 360.f);
        EXPECT_LT(std::min(off, 360.f - off), 0.01f) << table->getRotation() - start;
        // The coins fly in and the wheel goes home; the head waits for its panel.
        if (kind != TurnTableReward::TileHead) {
            ASSERT_TRUE(runUntil([wheel] { return running<TurnTableScene>() != wheel; }, 12.f));
            EXPECT_EQ(stored().Coin, coins);
        }
    }
    EXPECT_TRUE(tests::countsFitChances(counts, {0.50, 0.30, 0.15, 0.03, 0.01, 0.01}, kFalseAlarm))
        << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " " << counts[4] << " " << counts[5];
}

TEST_F(LuckyWheel, WithEveryHeadOwnedTheHeadsDrawPaysTenCoins)
{
    launchWithCoins(0);
    ownElements(melodrift::ElementTypeHead);
    std::vector<int> counts(6, 0);
    for (int visit = 0; visit < 1000; ++visit) {
        auto* wheel = open<TurnTableScene>(Destination::LuckyWheel);
        ASSERT_NE(wheel, nullptr);
        ++counts[static_cast<size_t>(static_cast<int>(wheel->getRewardType()) - 1)];
    }
    EXPECT_EQ(counts[5], 0);
    EXPECT_TRUE(tests::countsFitChances(counts, {0.51, 0.30, 0.15, 0.03, 0.01, 0.0}, kFalseAlarm));
}

TEST_F(LuckyWheel, ASpinUsesOneOfTheDaysSpinsAndLeavingWithoutOneUsesNone)
{
    for (const int left : {5, 1, 0}) {
        SCOPED_TRACE(left);
        nextRun("data" + std::to_string(left));
        // Today's reset has run already.
        preferences(R"({"novice_step": 2, "last_update_time": 1798761600, "turntable_left_num": )" + std::to_string(left) + "}");
        launchWithCoins(0);
        // Leaving without spinning: straight home, no advertisement, the spins untouched.
        auto* wheel = open<TurnTableScene>(Destination::LuckyWheel);
        ASSERT_NE(wheel, nullptr);
        tap(find("ImgBtn_Close", wheel->getRoot()));
        frames(2);
        EXPECT_NE(running<melodrift::MainScene>(), nullptr);
        EXPECT_EQ(spinsLeft(), left);

        wheel = open<TurnTableScene>(Destination::LuckyWheel);
        ASSERT_NE(wheel, nullptr);
        tap(find("ImgBtn_Spin", wheel->getRoot()));
        EXPECT_EQ(spinsLeft(), std::max(left - 1, 0));
        // A second tap while it turns is not a second spin.
        tap(find("ImgBtn_Spin", wheel->getRoot()));
        EXPECT_EQ(spinsLeft(), std::max(left - 1, 0));
    }
}

TEST_F(LuckyWheel, ASpinIsUsedExactlyWhenItsPrizeIsStored)
{
    preferences(R"({"novice_step": 2, "last_update_time": 1798761600, "turntable_left_num": 5})");
    launchWithCoins(0);
    // A disk that refuses the spin's row: nothing paid, nothing used, the wheel still.
    sql("create trigger refuse before insert on TurnTableRecord begin select raise(abort, 'full'); end;");
    auto* wheel = open<TurnTableScene>(Destination::LuckyWheel);
    ASSERT_NE(wheel, nullptr);
    tap(find("ImgBtn_Spin", wheel->getRoot()));
    EXPECT_FALSE(wheel->getIsSpun());
    EXPECT_EQ(stored().Coin, 0);
    EXPECT_EQ(spinsLeft(), 5);
    EXPECT_EQ(sql("select count(*) from TurnTableRecord"), "0\n");

    sql("drop trigger refuse;");
    tap(find("ImgBtn_Spin", wheel->getRoot()));
    ASSERT_TRUE(wheel->getIsSpun());
    const int prize = stored().Coin;
    EXPECT_EQ(spinsLeft(), 4);

    // Killed before the preference followed the prize: the database still counts the spin.
    LocalDataManager::getInstance().setUserIntValue("turntable_left_num", 5);
    m_runner.reset();
    // Long enough for the interstitial to load: the list offers the wheel once it is ready.
    ASSERT_EQ(launch(std::string(ToList) + "wait 12\n"), 0);
    EXPECT_EQ(spinsLeft(), 4);
    EXPECT_EQ(stored().Coin, prize);
    engine::Node* onTheList = find("Node_TurnTable");
    ASSERT_TRUE(shown(onTheList));
    EXPECT_EQ(textOf("Text_Num", onTheList), "4");

    // The next day's reset: yesterday's spins count no more.
    m_runner.reset();
    sql("update TurnTableRecord set Day = 1798675200;");
    preferences(R"({"novice_step": 2, "last_update_time": 1798675200, "turntable_left_num": 0})");
    ASSERT_EQ(launch(ToList), 0);
    EXPECT_EQ(spinsLeft(), 5);
}

TEST_F(LuckyWheel, AClaimedHeadIsSelectedAndPlayedAClosedOneOnlyOwned)
{
    for (const bool claim : {true, false}) {
        SCOPED_TRACE(claim);
        nextRun(claim ? "claimed" : "closed");
        // No advertisement on the way out: the next scene comes at once.
        m_options.ads = "none";
        launchWithCoins(0);
        TurnTableScene* wheel = visitUntilTheHead();
        ASSERT_NE(wheel, nullptr);
        const int head = wheel->getHeadId();
        ASSERT_TRUE(spinToTheEnd(wheel));
        EXPECT_EQ(sql("select IsUnlock from ElementRecord where eType = 1 and eId = " + std::to_string(head)), "1\n");
        tap(find(claim ? "ImgBtn_Claim" : "ImgBtn_RewardClose", wheel->getRoot()));
        ASSERT_TRUE(runUntil([wheel] { return running<TurnTableScene>() != wheel; }, 2.f));
        EXPECT_EQ(stored().BlockHeadId, claim ? head : 1);
        if (claim) {
            EXPECT_EQ(sql("select eId from ElementRecord where eType = 1 and IsInUse = 1"), std::to_string(head) + "\n");
            // The player tries it at once on the song played last.
            EXPECT_NE(running<melodrift::GameScene>(), nullptr);
        } else {
            EXPECT_NE(running<melodrift::MainScene>(), nullptr);
        }
    }
}

TEST_F(LuckyWheel, WithReducedMotionTheWheelTurnsStraightToItsPrizeAndStillPays)
{
    launchWithCoins(0);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        melodrift::AccessibilitySettings::setReducedMotion(reduced);
        auto* wheel = open<TurnTableScene>(Destination::LuckyWheel);
        ASSERT_NE(wheel, nullptr);
        const int coinsBefore = stored().Coin;
        engine::Node* table = find("Img_Table", wheel->getRoot());
        engine::Node* flash = find("Node_Ani", wheel->getRoot());
        const float start = table->getRotation();
        tap(find("ImgBtn_Spin", wheel->getRoot()));
        ASSERT_TRUE(wheel->getIsSpun());
        EXPECT_EQ(stored().Coin, coinsBefore + TurnTableScene::rewardCoins(wheel->getRewardType())) << "stored at the spin";
        float farthest = 0.f;
        int turning = 0;
        for (; turning < 600 && table->getNumberOfRunningActions() > 0; ++turning) {
            frames(1);
            farthest = std::max(farthest, std::fabs(table->getRotation() - start));
        }
        const float off =
            std::fmod(table->getRotation() - start - 60.f * static_cast<float>(wheel->getRewardType()) + 720.f, 360.f);
        EXPECT_LT(std::min(off, 360.f - off), 0.01f) << "resting on the prize";
        // The light after the stop: a blinking one, or one that comes up and fades once.
        int falls = 0;
        int rises = 0;
        for (int frame = 0, last = flash->getOpacity(); frame < 50; ++frame, last = flash->getOpacity()) {
            frames(1);
            if (flash->getOpacity() < last) ++falls;
            else if (flash->getOpacity() > last && falls > 0) ++rises;
        }
        if (reduced) {
            EXPECT_LE(turning, static_cast<int>(TurnTableScene::ReducedTurnSeconds * 60.f) + 2);
            EXPECT_LE(farthest, 180.01f) << "the shortest way";
            EXPECT_EQ(rises, 0) << "no blinking";
        } else {
            EXPECT_GE(turning, 200);
            EXPECT_GT(farthest, 1080.f);
            EXPECT_GT(rises, 0);
        }
        // The prize is shown all the same: coins counted home, or the head's panel up.
        if (wheel->getRewardType() == TurnTableReward::TileHead) {
            EXPECT_TRUE(runUntil([wheel] { return shown(find("Node_Reward", wheel->getRoot())); }, 10.f));
        } else {
            EXPECT_TRUE(runUntil([wheel] { return running<TurnTableScene>() != wheel; }, 12.f));
        }
    }
    melodrift::AccessibilitySettings::setReducedMotion(false);
}

} // namespace
