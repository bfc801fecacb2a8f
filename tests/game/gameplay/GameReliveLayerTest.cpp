/*
 * Drives the relive offer straight on a stage, without a running song. A test opens the layer with
 * a wanted payment type and a run percent, calls the button and ad handlers itself, steps frames,
 * and reads the remaining time, the stage of the offer and the closing callback. The callback's
 * bool is true when the run is to end and false when the player relives. The payment type is
 * settled while the layer opens, so the coins, the tutorial step and the ad bridge have to be in
 * place before open().
 */
#include "game/gameplay/GameReliveLayer.h"

#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/JavaBridge.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "tests/game/gameplay/PlayFixture.h"
#include "tests/game/sdk/RecordingBridge.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using melodrift::GameReliveLayer;

class GameReliveLayerTest : public tests::PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        melodrift::GameManager::getInstance().initGameData();
        m_stage = stage();
    }
    // The callback goes in before the layer joins the stage, so that no close can be missed, and
    // one frame then lets the layer take its first step. The scene has the layer as a child from
    // here on; the returned pointer is just for looking at it.
    GameReliveLayer* open(melodrift::ReliveType type, int percent)
    {
        GameReliveLayer* layer = GameReliveLayer::createLayer(type, percent);
        layer->setLayerCloseCallback([this](bool finish) { m_closed = finish; });
        m_stage->addChild(layer);
        frames(1);
        return layer;
    }
    int coins() const { return melodrift::LocalDataManager::getInstance().getCurUserData().Coin; }
    engine::Scene* m_stage = nullptr;
    // Empty means that the layer has not closed. A plain bool could not tell that apart from a
    // relive, which reports false.
    std::optional<bool> m_closed;
};

// Twenty coins do not cover the first price, so the press must take nothing and must not relive.
TEST_F(GameReliveLayerTest, FailedCoinPaymentFreezesTheCountdownUntilCancel)
{
    setUser(20);
    GameReliveLayer* layer = open(melodrift::ReliveTypeCoin, 0);
    // Opened at 0 percent, the offer still reports 1.
    EXPECT_EQ(GameReliveLayer::getRelivePercent(), 1);
    frames(30);
    layer->onCoinBtnClick();
    // Read after the failed press. The 120 frames that follow are two seconds, far more than a
    // countdown still running could hide.
    const float frozen = layer->getRemaining();
    frames(120);
    EXPECT_FLOAT_EQ(layer->getRemaining(), frozen);
    EXPECT_EQ(coins(), 20);
    // The first Cancel only ends the countdown; with the tick frozen a second one is needed.
    layer->onCancelBtnClick();
    frames(30);
    EXPECT_FALSE(layer->isConfirmStage());
    layer->onCancelBtnClick();
    EXPECT_TRUE(layer->isConfirmStage());
    EXPECT_FALSE(m_closed.has_value());
    // In the confirm stage a Cancel closes the layer at last, with true for a run that ends.
    layer->onCancelBtnClick();
    EXPECT_EQ(m_closed, std::optional<bool>(true));
}

TEST_F(GameReliveLayerTest, CancelledVideoResumesTheCountdownAndAPaymentInTheConfirmStageRelives)
{
    auto bridge = std::make_unique<tests::RecordingBridge>();
    // The answers are filled in before the move; afterwards this pointer is empty and the bridge
    // belongs to JavaBridge.
    bridge->answers["isRewardAdLoaded"] = true;
    melodrift::JavaBridge::setInstance(std::move(bridge));
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
    // Coins asked for, but a loaded video always wins.
    GameReliveLayer* layer = open(melodrift::ReliveTypeCoin, 40);
    EXPECT_EQ(GameReliveLayer::getReliveType(), melodrift::ReliveTypeVideo);
    layer->onVideoBtnClick();
    const float paused = layer->getRemaining();
    frames(60);
    EXPECT_FLOAT_EQ(layer->getRemaining(), paused);
    // Breaking off the video lets the time run on from where it was paused: 30 frames take half a
    // second off it.
    layer->onRewardAdCancelCallback();
    frames(30);
    EXPECT_NEAR(layer->getRemaining(), paused - 0.5f, 0.01f);
    // Left alone, the countdown runs out into the confirm stage; the video still relives there.
    frames(300);
    EXPECT_TRUE(layer->isConfirmStage());
    layer->onRewardAdViewCallback();
    EXPECT_EQ(m_closed, std::optional<bool>(false));
    EXPECT_EQ(melodrift::GameManager::getInstance().getReliveCount(), 1);
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(GameReliveLayerTest, VideoButtonWithNoVideoLeftSaysSoAndTheCountdownGoesOn)
{
    auto owned = std::make_unique<tests::RecordingBridge>();
    // A plain pointer kept beside the moved one, as this test has to change an answer while the
    // bridge is in use.
    tests::RecordingBridge* bridge = owned.get();
    bridge->answers["isRewardAdLoaded"] = true;
    melodrift::JavaBridge::setInstance(std::move(owned));
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
    GameReliveLayer* layer = open(melodrift::ReliveTypeVideo, 40);
    ASSERT_EQ(GameReliveLayer::getReliveType(), melodrift::ReliveTypeVideo);
    layer->onVideoBtnClick();
    layer->onRewardAdCancelCallback();
    // The cancelled video was the only one: a second press finds none.
    bridge->answers["isRewardAdLoaded"] = false;
    const float before = layer->getRemaining();
    // The press without a video must not pause the time as a started video does, hence the same
    // half second lost over 30 frames.
    layer->onVideoBtnClick();
    frames(30);
    EXPECT_NEAR(layer->getRemaining(), before - 0.5f, 0.01f);
    engine::Node* tip = layer->getTipFrame();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    auto* text = dynamic_cast<engine::Text*>(engine::seekNodeByName(tip, "Text_Content"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), melodrift::JsonManager::getInstance().getMultyLanString("tip_text1"));
    EXPECT_FALSE(m_closed.has_value());
}

// A novice_step of 1 stands for the tutorial. It overrules the video asked for and the empty
// purse: the coin button is shown, labelled as free, and pressing it relives with 0 coins before
// and after.
TEST_F(GameReliveLayerTest, DuringTheTutorialTheFirstReliveIsFree)
{
    setUser(0);
    melodrift::LocalDataManager::getInstance().setUserIntValue("novice_step", 1);
    melodrift::JsonManager::getInstance().loadLanguageStrings();
    GameReliveLayer* layer = open(melodrift::ReliveTypeVideo, 10);
    EXPECT_EQ(GameReliveLayer::getReliveType(), melodrift::ReliveTypeCoin);
    auto* value = dynamic_cast<engine::Text*>(engine::seekNodeByName(layer, "Text_Value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getString(), melodrift::JsonManager::getInstance().getMultyLanString("relive_free"));
    // Without this check a missing string would pass, since both sides of the comparison above
    // would be empty.
    EXPECT_FALSE(value->getString().empty());
    layer->onCoinBtnClick();
    EXPECT_EQ(m_closed, std::optional<bool>(false));
    EXPECT_EQ(coins(), 0);
}

} // namespace
