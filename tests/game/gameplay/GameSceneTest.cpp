/*
 * Plays runs of the play scene on a small made-up song, with frames, sound and ads under the
 * control of the tests. makeSong prepares the chart and the music, startScene opens the scene, and
 * a tap on the start tile sets the field moving; taps, keys or the autoplayer then play it while
 * frames are stepped. The tests compare the field with the music clock, the score and coins in
 * GameManager, the stored user data, and the layer or scene that follows. Director, managers and
 * bridge are shared, so tests that go through several cases mostly reset the director between them
 * and put changed settings back.
 */
#include "game/gameplay/GameScene.h"

#include "desktop/Autoplayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/InputQueue.h"
#include "engine/input/Touch.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchCover.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/GamePauseLayer.h"
#include "game/gameplay/GameReliveLayer.h"
#include "game/gameplay/GameRewardScene.h"
#include "game/menus/MainScene.h"
#include "game/sdk/SdkNativeCallbacks.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "tests/game/gameplay/PlayFixture.h"
#include "tests/game/sdk/RecordingBridge.h"
#include "tests/support/SqliteShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <utility>

namespace {

using melodrift::GameManager;
using melodrift::GameReliveLayer;
using melodrift::GameScene;

// Ten tiles over ten seconds of music: shorts, a two-tile row, an empty row, and long tiles
// of two, four and six rows (3, 5 and 7 release points).
const std::vector<std::string> kChart = {"1000,0,0,1,0,0,0",    "1500,0,0,0,1,0,0",    "2000,0,1000,0,0,1,0", "3000,0,0,1,0,0,1",
                                         "3500,0,0,0,1,0,0",    "4000,0,2000,1,0,0,0", "5000,0,0,0,0,0,0",    "6000,0,0,0,0,0,1",
                                         "6500,0,3000,0,1,0,0", "9500,0,0,0,0,1,0"};
// Ten tiles hit exactly earn 3 points each, and the three long tiles add their 3, 5 and 7 release
// points: 30 + 15 = 45.
constexpr int kExpectedScore = 10 * 3 + 3 + 5 + 7;

// Helpers for a run in progress. The scene is read afresh in each of them, since rows leave the
// field as they are played and layers come and go.
class GameSceneTest : public tests::PlayFixture {
protected:
    // True once the result screen is the running scene, which is how these tests recognise the end
    // of a run.
    bool onSummary() const
    {
        return dynamic_cast<melodrift::GameRewardScene*>(engine::Director::getInstance().getRunningScene());
    }
    // Finds the offer by its tag and gives null while there is none. After a relive the used offer
    // stays in the scene, hidden, so a result that is not null does not mean that an offer is
    // showing.
    GameReliveLayer* reliveLayer() const { return dynamic_cast<GameReliveLayer*>(m_scene->getChildByTag(10011)); }
    // The first tile of the lowest row. That is the start tile only until the field has moved on,
    // so it is meant for the time before the first tap.
    melodrift::TileNode* startTile() const { return m_scene->getTileRows().front().front().get(); }
    // Taps the middle of the tile's column at the height of the pitch line, not on the tile
    // itself. How exact the hit is therefore depends on where the row stands at that moment.
    void tapTile(const melodrift::TileNode& tile)
    {
        tap(engine::Vec2(tile.getPositionX() + tile.getContentSize().width * 0.5f, GameManager::getInstance().getPitchLineY()));
    }
    // Plays until the first miss has stopped the field.
    void missFirstRow()
    {
        // Starts the run and then taps nothing, so that the first real row falls past the line. A
        // failed ASSERT in here leaves only this helper, and the test itself goes on.
        tapTile(*startTile());
        ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
        ASSERT_TRUE(runUntil([this] { return !m_scene->isRunning(); }, 300));
    }
};

// Uneven frames are the hard case for keeping the field on the music: if the field added up its
// own steps, small errors would grow over the song. The drift may not reach 2 ms in any measured
// frame.
TEST_F(GameSceneTest, AutoplayWithJitteredFramesEarnsEverythingAndKeepsFieldAndMusicTogether)
{
    makeSong(kChart, 10.0);
    startScene();
    desktop::Autoplayer player;
    player.attach();
    // A fixed seed, so that the same row of frame times comes up in each run of the test.
    std::mt19937 random(7);
    // Frames between 8 and 25 ms long, which is 125 down to 40 frames a second.
    std::uniform_real_distribution<float> jitter(0.008f, 0.025f);
    double worstDrift = 0.0;
    double lastMusic = 0.0;
    int frameCount = 0;
    for (; frameCount < 5000 && !onSummary(); ++frameCount) {
        frames(1, jitter(random));
        if (!m_scene->isRunning() || m_scene->getTileRows().empty()) continue;
        // The music's position is a fair measure only while it plays, so frames before its start
        // and after its end are left out.
        if (engine::AudioEngine::getInstance().getState(m_scene->getMusicId()) != engine::AudioState::Playing) continue;
        // Rows leave the field from the front, so the last row can be measured for the longest
        // time.
        const melodrift::TileNode& tile = *m_scene->getTileRows().back().front();
        lastMusic = musicTime();
        worstDrift = std::max(worstDrift, std::fabs(fieldTime(tile) - lastMusic));
    }
    ASSERT_TRUE(onSummary()) << "the run never ended";
    // Shows that the comparison went on nearly to the end of the ten seconds. Without it the drift
    // would stay at its starting value of 0 and pass even if nothing had been measured.
    EXPECT_GT(lastMusic, 9.5);
    EXPECT_LT(worstDrift, 0.002);

    const GameManager& game = GameManager::getInstance();
    EXPECT_EQ(game.getGameScore(), kExpectedScore);
    EXPECT_EQ(game.getStarNum(), 3);
    EXPECT_EQ(m_scene->getPlayedTiles(), 10);
    // The autoplayer collects each bonus block, one coin apiece. The song itself brings 15 coins,
    // so 15 blocks, for example, would make 30 in all.
    EXPECT_GE(m_scene->getBonusCoinNum(), 15);
    EXPECT_EQ(static_cast<size_t>(m_scene->getBonusCoinNum()), m_scene->getBonusBlocks().size());
    EXPECT_EQ(game.getCoinNum(), 15 + m_scene->getBonusCoinNum());
    EXPECT_EQ(game.getCurPercent(), 100);
    EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().PlayCount, 1);
}

TEST_F(GameSceneTest, TheFieldFollowsASinkThatRunsOffTheFrameClock)
{
    // The sound device keeps its own time: here it plays 4 % fast, or the frames' clock runs
    // 4 % fast against it. The field stays with the music and every tap is still exact.
    for (const bool fastSink : {true, false}) {
        SCOPED_TRACE(fastSink);
        engine::Director::getInstance().reset();
        // Moves the sound by itself, apart from the frames. For a frame of 1/60 s the fast sink
        // plays about 17.3 ms instead of 16.7; in the other round the sound keeps to the frame and
        // the clock gets the extra 4 % instead.
        engine::Director::getInstance().addFrameListener([fastSink](float dt) {
            engine::AudioEngine::getInstance().advance(fastSink ? dt * 1.04f : dt);
            if (!fastSink) engine::Clock::getInstance().advanceFrame(dt * 0.04);
        });
        makeSong(kChart, 10.0);
        startScene();
        desktop::Autoplayer player;
        player.attach();
        double worstDrift = 0.0;
        for (int i = 0; i < 5000 && !onSummary(); ++i) {
            frames(1);
            if (!m_scene->isRunning() || m_scene->getTileRows().empty()) continue;
            if (engine::AudioEngine::getInstance().getState(m_scene->getMusicId()) != engine::AudioState::Playing) continue;
            // The same measure as in the test with uneven frames. A field that followed the frames
            // alone would be 4 % off, which is 40 ms after one second and twenty times the limit.
            worstDrift = std::max(worstDrift, std::fabs(fieldTime(*m_scene->getTileRows().back().front()) - musicTime()));
        }
        ASSERT_TRUE(onSummary());
        EXPECT_LT(worstDrift, 0.002);
        EXPECT_EQ(GameManager::getInstance().getGameScore(), kExpectedScore);
        // The player belongs to this round, so it is detached before the director is reset and the
        // next one is attached.
        player.detach();
        engine::Director::getInstance().reset();
    }
}

// A missing chart must not leave the player stuck in a run that cannot end. The scene still opens
// with its start tile, counts the song as finished from the beginning, and goes to the result
// screen once that tile is gone.
TEST_F(GameSceneTest, WithoutItsChartTheRunEndsAsACompletedSongOnceTheStartTileIsGone)
{
    makeSong(kChart, 10.0);
    // Removed after makeSong has written it and before the scene reads it.
    std::remove((m_sandbox->writable() + "chart_test.csv").c_str());
    startScene();
    // One row, the start tile, and nothing after it.
    ASSERT_EQ(m_scene->getTileRows().size(), 1u);
    EXPECT_TRUE(m_scene->getIsSongFinished());
    tapTile(*startTile());
    ASSERT_TRUE(runUntil([this] { return onSummary(); }, 300));
    EXPECT_EQ(GameManager::getInstance().getStarNum(), 0);
    EXPECT_EQ(GameManager::getInstance().getGameScore(), 0);
}

// Both rounds have an ad loaded and play the same short song; only the song id differs. For song
// 50 on its first run the ad is held back, and the result screen comes without waiting.
TEST_F(GameSceneTest, FinishedRunShowsALoadedInterstitialExceptOnTheFirstRunOfSong50)
{
    for (const int songId : {10001, 50}) {
        auto bridge = std::make_unique<tests::RecordingBridge>();
        bridge->answers["isFullAdLoaded"] = true;
        // Taken before the move. The bridge object itself stays where it is when its owner
        // changes, so the reference remains good while JavaBridge holds it.
        tests::RecordingBridge& calls = *bridge;
        melodrift::JavaBridge::setInstance(std::move(bridge));
        melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
        setUser(100, false);
        makeSong({"1000,0,0,1,0,0,0"}, 2.0, songId);
        startScene();
        desktop::Autoplayer player;
        player.attach();
        // Not asserted on purpose: for song 10001 the ad holds the run back, so this wait is
        // expected to run out.
        runUntil([this] { return onSummary(); }, 300);
        // A few more frames, so that an ad asked for right at the end is in the list of calls as
        // well.
        frames(10);
        const std::vector<std::string> shown = calls.names();
        const bool interstitial = std::find(shown.begin(), shown.end(), "showFullAd") != shown.end();
        EXPECT_EQ(interstitial, songId != 50) << songId;
        // Without the ad's answer the run waits on the play scene.
        EXPECT_EQ(onSummary(), songId == 50) << songId;
        player.detach();
        engine::Director::getInstance().reset();
    }
}

TEST_F(GameSceneTest, ARunIsStoredWhenItEndsBeforeItsInterstitialAndPaidOnce)
{
    // A kill while the interstitial shows leaves what the database file holds then: the run's
    // record, its coins and its tile reward must be there already, and the result screen after
    // the ad must not pay them again.
    auto bridge = std::make_unique<tests::RecordingBridge>();
    bridge->answers["isFullAdLoaded"] = true;
    melodrift::JavaBridge::setInstance(std::move(bridge));
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
    melodrift::LocalDataManager& store = melodrift::LocalDataManager::getInstance();
    // The tile reward is kept in a table of its own, which has to exist and be loaded before the
    // run ends.
    store.createElementRecordTable();
    store.loadAllElements();
    setUser(100);
    makeSong(kChart, 10.0);
    startScene();
    desktop::Autoplayer player;
    player.attach();
    // The play count rises when the run is stored, which makes it the sign that the run is over
    // while the play scene is still up.
    ASSERT_TRUE(runUntil([&store] { return store.getCurUserData().PlayCount > 0; }, 5000)) << "the run never ended";
    frames(10);
    ASSERT_FALSE(onSummary()) << "the run should wait on its interstitial";
    // The same rule as on the result screen: a run pays at least one coin.
    const int paid = std::max(GameManager::getInstance().getCoinNum(), 1);
    const std::string db = store.getDatabasePath();
    // Asks the database file from outside the game, so values that exist only in memory do not
    // count. Each query gives one line.
    const auto onDisk = [&db] {
        return tests::sqliteShell(db, "select Coin from UserRecord where id=1;") +
               tests::sqliteShell(db, "select BestScore || ' ' || BestStarNum from SongRecord where SongId=10001;") +
               tests::sqliteShell(db, "select IsUnlock from ElementRecord where eId=2 and eType=2 and CountryId=0;");
    };
    // With 30 coins earned, for example, the three lines are 130, then 45 3, then 1: the balance,
    // the best score with its stars, and the unlocked reward.
    const std::string expected = std::to_string(100 + paid) + "\n" + std::to_string(kExpectedScore) + " 3\n1\n";
    EXPECT_EQ(GameManager::getInstance().getStarNum(), 3);
    EXPECT_EQ(onDisk(), expected);

    // Plays the part of the platform reporting that the ad was closed. The run waits for this
    // before it moves on to the result screen.
    melodrift::onFullAdClosedNative(0);
    ASSERT_TRUE(runUntil([this] { return onSummary(); }, 300));
    // The result screen gets over three seconds to count up and settle, during which a second
    // payment would show in the file.
    frames(200);
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(store.getCurUserData().Coin, 100 + paid);
    player.detach();
}

// One finger can cover two blocks at once, and both have to pay. The touch is placed on the point
// where the two meet, so neither is hit in its middle.
TEST_F(GameSceneTest, ATapBetweenTwoBonusBlocksCollectsBoth)
{
    makeSong(kChart, 10.0);
    startScene();
    tapTile(*startTile());
    frames(40);
    // Makes sure that blocks 0 and 2 exist before they are used by index.
    ASSERT_GE(m_scene->getBonusBlocks().size(), 15u);
    // Goes to the bonus round directly instead of playing the song through, so the run has no
    // other coins and the total at the end is just the two blocks.
    m_scene->initBonusLayer();
    ASSERT_TRUE(runUntil([] { return GameManager::getInstance().getCurGameState() == melodrift::GameStateBonus; }, 300));
    // Block 0 (first column) and block 2 (second column, a row higher) touch at a corner.
    const engine::Node& low = *m_scene->getBonusBlocks()[0];
    const engine::Node& high = *m_scene->getBonusBlocks()[2];
    const engine::Rect a = low.getBoundingBox();
    const engine::Rect b = high.getBoundingBox();
    // Halfway between the right edge of the low block and the left edge of the high one, at the
    // top edge of the low one. The point is in the blocks' parent's space and is converted to
    // world space for the touch.
    const engine::Vec2 corner((a.getMaxX() + b.getMinX()) * 0.5f, a.getMaxY());
    engine::Touch touch(1, low.getParent()->convertToWorldSpace(corner), 0.0);
    EXPECT_TRUE(m_scene->onBonusTouchBegan(&touch));
    // The blocks vanish at once, while their coins are counted only after the frames below.
    EXPECT_FALSE(low.isVisible());
    EXPECT_FALSE(high.isVisible());
    frames(40);
    EXPECT_EQ(m_scene->getBonusCoinNum(), 2);
    EXPECT_EQ(GameManager::getInstance().getCoinNum(), 2);
}

// With sound off there is no music clock to follow, so the field has to run by itself: all points
// can still be earned, but the stars, which depend on the music's progress, stay at 0.
TEST_F(GameSceneTest, SoundOffPlaysWithoutMusicOrStars)
{
    setUser(100, false);
    makeSong(kChart, 10.0);
    startScene();
    desktop::Autoplayer player;
    player.attach();
    ASSERT_TRUE(runUntil([this] { return onSummary(); }, 3000));
    // An id of -1 means that no music was started.
    EXPECT_EQ(m_scene->getMusicId(), -1);
    EXPECT_EQ(GameManager::getInstance().getStarNum(), 0);
    EXPECT_EQ(GameManager::getInstance().getGameScore(), kExpectedScore);
    // Either the round is left out altogether or it ends with nothing collected; both are
    // accepted.
    EXPECT_TRUE(m_scene->getBonusBlocks().empty() || m_scene->getBonusCoinNum() == 0);
}

// Follows a miss from the frame it happens in to the end of the run: field and music wind back
// together, the offer appears after a pause, the first Cancel leads to the confirm stage and the
// second to the result screen.
TEST_F(GameSceneTest, MissWindsBackAndTwoDeclinesEndTheRun)
{
    makeSong(kChart, 10.0);
    startScene();
    tapTile(*startTile());
    ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
    // The frame of the miss: the lowest row has fallen past the bottom unplayed.
    double musicBefore = 0.0;
    float rowY = 0.f;
    // Within the frame of the miss the row both falls and starts to wind back, so its lowest place
    // cannot be read afterwards. It is worked out beforehand instead, as the place before the
    // frame less one frame of falling.
    for (int i = 0; i < 300 && m_scene->isRunning(); ++i) {
        musicBefore = musicTime();
        rowY = m_scene->getTileRows().front().front()->getPositionY() - Speed * Frame;
        frames(1);
    }
    ASSERT_FALSE(m_scene->isRunning());
    EXPECT_EQ(GameManager::getInstance().getCurGameState(), melodrift::GameStateStopped);
    const melodrift::TileNode& missed = *m_scene->getTileRows().front().front();
    // The missed row is the one at one second, the first of the chart after the start tile.
    EXPECT_FLOAT_EQ(missed.getTileData().Time, 1.f);
    // Both move back by the distance to the start place, at the song's speed.
    const double c = dueY() - rowY;
    EXPECT_NEAR(musicTime(), musicBefore + Frame - c / Speed, 1e-4);
    // The music jumps back at once, while the field glides and needs some frames to arrive. The
    // offer must not be up yet at that point.
    frames(40);
    EXPECT_NEAR(missed.getPositionY(), dueY(), 0.5f);
    EXPECT_EQ(reliveLayer(), nullptr);

    // Together with the 40 frames above this makes 65, by which time the offer has opened.
    frames(25);
    GameReliveLayer* layer = reliveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(GameReliveLayer::getReliveType(), melodrift::ReliveTypeCoin);
    // A miss on the first row reports 1 percent, the least the offer shows.
    EXPECT_EQ(GameReliveLayer::getRelivePercent(), 1);
    tapNode("ImgBtn_Cancel");
    frames(30);
    EXPECT_TRUE(layer->isConfirmStage());
    EXPECT_FALSE(onSummary());
    tapNode("ImgBtn_Cancel");
    frames(2);
    EXPECT_TRUE(onSummary());
    // Declining costs nothing: only the run's coins are paid.
    EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin,
              100 + std::max(GameManager::getInstance().getCoinNum(), 1));
}

// Paying does not set the run going by itself. It takes the 30 coins, hides the offer and marks
// the missed row as the new start tile; the run goes on when the player taps that row.
TEST_F(GameSceneTest, PaidReliveRestartsFromTheMarkedRow)
{
    makeSong(kChart, 10.0);
    startScene();
    missFirstRow();
    frames(70);
    // The music is already wound back here, so this is the place from which it has to start again.
    const double pausedAt = musicTime();
    ASSERT_NE(reliveLayer(), nullptr);
    tapNode("ImgBtn_Coin");
    frames(1);
    EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, 70);
    EXPECT_EQ(GameManager::getInstance().getReliveCount(), 1);
    EXPECT_FALSE(reliveLayer()->isVisible());
    melodrift::TileNode* marked = m_scene->getTileRows().front().front().get();
    EXPECT_TRUE(marked->getIsStartTile());
    // The field waits for the marked row; the music waits where it was wound back to.
    frames(30);
    EXPECT_FALSE(m_scene->isRunning());
    EXPECT_NEAR(musicTime(), pausedAt, 1e-6);

    // Of the 31 frames the first one goes to the tap and the other 30 move the music, hence a gain
    // of 30 frames. The last check makes sure that field and music are together again after the
    // restart.
    tapTile(*marked);
    frames(31);
    EXPECT_TRUE(m_scene->isRunning());
    EXPECT_TRUE(marked->getIsPlayed());
    EXPECT_NEAR(musicTime(), pausedAt + 30 * Frame, 1e-3);
    EXPECT_NEAR(fieldTime(*m_scene->getTileRows().back().front()), musicTime(), 1e-3);
}

// Coming back from the background normally marks the lowest row so that a tap resumes the run.
// After a miss that would be a relive for nothing, so the row must stay unmarked while the offer
// is pending or open.
TEST_F(GameSceneTest, BackgroundAfterAMissLeavesTheRowToTheOffer)
{
    makeSong(kChart, 10.0);
    startScene();
    missFirstRow();
    GameManager& game = GameManager::getInstance();
    // The first round ends with 70 frames that bring the offer up, so the second one finds it
    // open.
    for (int stage = 0; stage < 2; ++stage) {
        // Once while the offer is pending, once while it is up.
        if (game.getGamePause()) game.getGamePause()();
        if (game.getGameResume()) game.getGameResume()();
        EXPECT_FALSE(m_scene->getNextTilesList().front()->getIsStartTile()) << stage;
        frames(70);
        ASSERT_NE(reliveLayer(), nullptr);
    }
    EXPECT_FALSE(m_scene->isRunning());
}

// The used first offer is still a child of the scene. If the scene judged by that hidden layer, it
// would take the second offer for closed and mark the row when the game returns.
TEST_F(GameSceneTest, BackgroundUnderTheSecondOfferLeavesTheRowToIt)
{
    makeSong(kChart, 10.0);
    startScene();
    missFirstRow();
    frames(70);
    // Leaves 70 of the 100 coins, enough for the second relive at 45, so the second miss brings an
    // offer and not the end.
    tapNode("ImgBtn_Coin");
    frames(1);
    // The first offer stays in the scene, hidden, under the second one.
    tapTile(*m_scene->getTileRows().front().front());
    ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
    ASSERT_TRUE(runUntil([this] { return !m_scene->isRunning(); }, 300));
    frames(70);
    GameManager& game = GameManager::getInstance();
    game.getGamePause()();
    game.getGameResume()();
    // Looks at each tile of the next row, as a mark on any one of them would let a tap start the
    // run again.
    for (const auto& tile : m_scene->getNextTilesList()) EXPECT_FALSE(tile->getIsStartTile());
}

TEST_F(GameSceneTest, OnATallScreenATapOnTheDrawnLineIsExact)
{
    // 720 x 1600: the layout sits 160 higher, as the start-up fit puts it.
    engine::Director::getInstance().setFrameSize(engine::Size(1080, 2400));
    melodrift::GDataManager::getInstance().setOffset(160.f);
    makeSong(kChart, 10.0);
    startScene();
    tapTile(*startTile());
    ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
    const melodrift::TileNode* first = m_scene->getTileRows()[1].front().get();
    // Where the row has to stand to be exactly due. A row is a quarter of the height, 1600 / 4 =
    // 400, so half of it is 200, and the layout offset of 160 comes off as well.
    const float due = GameManager::getInstance().getPitchLineY() - 400.f * 0.5f - 160.f;
    ASSERT_TRUE(runUntil([&] { return first->getPositionY() <= due; }, 120));
    const engine::Node* line = engine::seekNodeByName(m_scene.get(), "Img_Line");
    const engine::Vec2 drawn = line->convertToWorldSpaceAR(engine::Vec2());
    // The column comes from the tile, 50 units in from its left edge, and the height from the line
    // as it is drawn. Were the drawn line and the one used for judging apart, the tap would score
    // less than 3.
    tap(engine::Vec2(first->convertToWorldSpace(engine::Vec2(50.f, 0.f)).x, drawn.y));
    frames(1);
    EXPECT_TRUE(first->getIsPlayed());
    EXPECT_EQ(GameManager::getInstance().getGamePlayState(), melodrift::GamePlayStateBest);
    EXPECT_EQ(GameManager::getInstance().getGameScore(), 3);
}

// The tip is centred text whose height depends on the language, so its place has to be worked out
// from its size. It has to fit between a banner 112 high at the bottom and the lower edge of the
// start tile.
TEST_F(GameSceneTest, UnderABannerTheStartTipStaysBetweenTheBannerAndTheStartTile)
{
    melodrift::JsonManager& strings = melodrift::JsonManager::getInstance();
    strings.loadLanguageConfig();
    // The order counts: the language is stored first, then the name of the string file is fetched
    // and set, and then the strings are loaded. The user data is a copy and must be handed back.
    const auto useLanguage = [&](int language) {
        auto& local = melodrift::LocalDataManager::getInstance();
        melodrift::UserData user = local.getCurUserData();
        user.LanguageId = language;
        local.setCurUserData(user);
        melodrift::GDataManager::getInstance().setStringFile(strings.getCurStringFileName());
        strings.loadLanguageStrings();
    };
    for (const auto& [height, language] : {std::pair{1280.f, 0}, std::pair{1280.f, 22}, std::pair{1560.f, 0}}) {
        SCOPED_TRACE(testing::Message() << height << " language " << language);
        useLanguage(language);
        auto bridge = std::make_unique<tests::RecordingBridge>();
        bridge->answers["isBannerLoaded"] = true;
        bridge->answers["getBannerAdHeightWithScale"] = 112.f;
        melodrift::JavaBridge::setInstance(std::move(bridge));
        melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
        engine::Director::getInstance().setFrameSize(engine::Size(720, height));
        // Half of the height beyond 1280, so 0 for the first shape and (1560 - 1280) / 2 = 140 for
        // the taller one.
        melodrift::GDataManager::getInstance().setOffset((height - 1280.f) * 0.5f);
        makeSong(kChart, 10.0);
        startScene();
        auto* tip = dynamic_cast<engine::Text*>(engine::seekNodeByName(m_scene.get(), "Text_Tip"));
        ASSERT_NE(tip, nullptr);
        // The size of the text as drawn, which can differ from the size set for the label, for
        // instance when a translation wraps.
        const engine::Size size = tip->getRenderedSize();
        const float centre = tip->getParent()->convertToWorldSpace(tip->getPosition()).y;
        EXPECT_GE(centre - size.height * 0.5f, 112.f) << "above the banner";
        EXPECT_LE(centre + size.height * 0.5f, engine::worldBox(startTile()).getMinY()) << "below the start tile";
        // An empty label would fit anywhere, so the text has to have a real height.
        EXPECT_GT(size.height, 20.f);
        engine::Director::getInstance().reset();
    }
    // The language is kept in shared managers and is put back to 0 for the tests that follow.
    useLanguage(0);
}

// The offer opens over the play scene, whose progress bar stays in view at the top. Both stages of
// the offer are checked, in two languages, as the height of a title depends on its text.
TEST_F(GameSceneTest, TheOffersTitlesStayClearOfTheStarProgressBar)
{
    melodrift::JsonManager& strings = melodrift::JsonManager::getInstance();
    strings.loadLanguageConfig();
    const auto useLanguage = [&](int language) {
        auto& local = melodrift::LocalDataManager::getInstance();
        melodrift::UserData user = local.getCurUserData();
        user.LanguageId = language;
        local.setCurUserData(user);
        melodrift::GDataManager::getInstance().setStringFile(strings.getCurStringFileName());
        strings.loadLanguageStrings();
    };
    for (const int language : {0, 8}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        makeSong(kChart, 10.0);
        startScene();
        missFirstRow();
        frames(70);
        ASSERT_NE(reliveLayer(), nullptr);
        const engine::Rect bar = engine::worldBox(engine::seekNodeByName(m_scene.get(), "Slider_Progress"));
        // Titles that are hidden or not part of the stage are skipped. The heights count upwards,
        // so the top of a title has to lie below the bottom of the bar.
        const auto clear = [&](const char* stage) {
            engine::Node* node = engine::seekNodeByName(reliveLayer(), stage);
            for (const char* name : {"Img_Title", "Text_Title", "Img_SubTitle", "Text_SubTitle"}) {
                const engine::Node* title = engine::seekShownNodeByName(node, name);
                if (!title) continue;
                EXPECT_LT(engine::worldBox(title).getMaxY(), bar.getMinY()) << stage << " " << name;
            }
        };
        clear("Node_Relive");
        // Cancel brings up the confirm stage, which has titles of its own; 30 frames are enough
        // for the change.
        tapNode("ImgBtn_Cancel");
        frames(30);
        ASSERT_TRUE(reliveLayer()->isConfirmStage());
        clear("Node_Confirm");
        engine::Director::getInstance().reset();
    }
    useLanguage(0);
}

TEST_F(GameSceneTest, ATileIsTouchedWhereItIsDrawnOnEveryScreenHeight)
{
    // 720 x 1280 and the usual phone shape, where the layout sits 140 higher.
    for (const auto& shape : {std::pair{1280.f, 0.f}, std::pair{1560.f, 140.f}}) {
        // Plain names: a lambda below takes them, which clang does not allow of a structured binding.
        const float height = shape.first;
        const float offset = shape.second;
        SCOPED_TRACE(height);
        engine::Director::getInstance().setFrameSize(engine::Size(720, height));
        melodrift::GDataManager::getInstance().setOffset(offset);
        makeSong(kChart, 10.0);
        startScene();
        // A point on the lower edge of the tile, 50 units in from the left, taken from the tile as
        // it is drawn and not from its place in the field.
        const auto drawnBottom = [](const melodrift::TileNode& tile) {
            return tile.convertToWorldSpace(engine::Vec2(50.f, 0.f));
        };

        // The start tile takes a tap just above its drawn bottom edge.
        tap(drawnBottom(*startTile()) + engine::Vec2(0.f, 10.f));
        ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));

        // Row 0 is the start tile, so rows 1 and 2 are the first two of the chart.
        const melodrift::TileNode* first = m_scene->getTileRows()[1].front().get();
        const melodrift::TileNode* second = m_scene->getTileRows()[2].front().get();
        const float row = height * 0.25f;
        ASSERT_TRUE(runUntil(
            [&] { return first->getPositionY() <= GameManager::getInstance().getPitchLineY() - row * 0.5f - offset; }, 120));
        // 100 below the due tile is inside its half-row margin; 300 above the next one is not.
        tap(drawnBottom(*second) + engine::Vec2(0.f, second->getContentSize().height + 300.f));
        // A row is 320 high on the short screen and 390 on the tall one, so half a row is 160 or
        // 195. The 100 used here lies within that on both, and the 300 used above lies beyond it.
        tap(drawnBottom(*first) - engine::Vec2(0.f, 100.f));
        frames(1);
        EXPECT_TRUE(first->getIsPlayed());
        EXPECT_FALSE(second->getIsPlayed());
        engine::Director::getInstance().reset();
    }
}

// The offer needs fewer than three relives so far and enough coins for the next one. The third
// case holds exactly the 60 coins that a third relive costs; the fourth breaks both rules, and the
// tutorial still gets its offer.
TEST_F(GameSceneTest, MissWithoutAnOfferEndsTheRun)
{
    struct Case {
        int relives;
        int coins;
        bool tutorial;
        bool offered;
    };
    // Three relives used, or too few coins, end the run; the tutorial always offers one, free.
    const Case cases[] = {{3, 100, false, false}, {0, 29, false, false}, {2, 60, false, true}, {3, 0, true, true}};
    for (const Case& c : cases) {
        setUser(c.coins);
        melodrift::LocalDataManager::getInstance().setUserIntValue("novice_step", c.tutorial ? 1 : 2);
        makeSong(kChart, 10.0);
        startScene();
        // Set on the open scene before the miss, which is when the count decides about the offer.
        GameManager::getInstance().setReliveCount(c.relives);
        missFirstRow();
        frames(70);
        EXPECT_EQ(reliveLayer() != nullptr, c.offered) << c.relives << " " << c.coins;
        EXPECT_EQ(onSummary(), !c.offered) << c.relives << " " << c.coins;
        engine::Director::getInstance().reset();
    }
}

// With one tile of a row played and the other missed, the relive has to mark the open tile.
// Marking the played one would leave the missed one without a tap to restart from.
TEST_F(GameSceneTest, HalfPlayedTwoTileRowIsMarkedAtItsOtherTileAfterARelive)
{
    makeSong({"1000,0,0,1,0,0,1", "2000,0,0,0,1,0,0"}, 4.0);
    startScene();
    tapTile(*startTile());
    ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
    // A copy of the row, so its tiles can still be reached by index whatever happens to the
    // field's own list.
    const GameScene::TileRow row = m_scene->getTileRows()[1];
    ASSERT_EQ(row.size(), 2u);
    ASSERT_TRUE(runUntil([&] { return row[0]->getPositionY() <= dueY(); }, 120));
    // Only the first of the two tiles is tapped; the second falls past and causes the miss.
    tapTile(*row[0]);
    ASSERT_TRUE(runUntil([this] { return reliveLayer() != nullptr; }, 300));
    reliveLayer()->onCoinBtnClick();
    EXPECT_FALSE(row[0]->getIsStartTile());
    ASSERT_TRUE(row[1]->getIsStartTile());
    tapTile(*row[1]);
    frames(2);
    EXPECT_TRUE(m_scene->isRunning());
    // The tile played before the miss keeps its count, so the two together make 2.
    EXPECT_EQ(m_scene->getPlayedTiles(), 2);
}

// The play scene has to pass the loaded video on to the offer: the video button is visible and the
// coin button is not.
TEST_F(GameSceneTest, OfferIsTheVideoWhenOneIsLoaded)
{
    auto bridge = std::make_unique<tests::RecordingBridge>();
    bridge->answers["isRewardAdLoaded"] = true;
    melodrift::JavaBridge::setInstance(std::move(bridge));
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
    makeSong(kChart, 10.0);
    startScene();
    missFirstRow();
    frames(70);
    ASSERT_NE(reliveLayer(), nullptr);
    EXPECT_EQ(GameReliveLayer::getReliveType(), melodrift::ReliveTypeVideo);
    EXPECT_TRUE(engine::seekShownNodeByName(reliveLayer(), "ImgBtn_AD"));
    EXPECT_FALSE(engine::seekShownNodeByName(reliveLayer(), "ImgBtn_Coin"));
}

// The two callbacks stand for the app going to the background and returning. Returning alone must
// not start the music, as the player may not be ready; the lowest row is marked and waits for a
// tap.
TEST_F(GameSceneTest, BackgroundPausesAndATapOnTheMarkedRowResumes)
{
    makeSong(kChart, 10.0);
    startScene();
    tapTile(*startTile());
    frames(30);
    ASSERT_TRUE(m_scene->isRunning());
    GameManager& game = GameManager::getInstance();
    game.getGamePause()();
    const double pausedAt = musicTime();
    frames(30);
    EXPECT_FALSE(m_scene->isRunning());
    EXPECT_EQ(engine::AudioEngine::getInstance().getState(m_scene->getMusicId()), engine::AudioState::Paused);
    game.getGameResume()();
    EXPECT_EQ(game.getCurGameState(), melodrift::GameStateResumed);
    frames(30);
    EXPECT_NEAR(musicTime(), pausedAt, 1e-6);
    // The mark is on the next row to play, wherever it stood when the pause came, so the tap goes
    // to the tile as drawn and not to the pitch line.
    melodrift::TileNode* marked = m_scene->getNextTilesList().front().get();
    ASSERT_TRUE(marked->getIsStartTile());
    tap(marked->convertToWorldSpace(engine::Vec2(50.f, 50.f)));
    frames(10);
    EXPECT_TRUE(m_scene->isRunning());
    EXPECT_GT(musicTime(), pausedAt);
}

// Adds keys and buttons to the play scene tests. Both are followed by one frame, in which the
// scene gets to act on the input.
class GamePauseTest : public GameSceneTest {
protected:
    // A running song, 30 frames in, with its first tile played.
    void startRunning()
    {
        makeSong(kChart, 10.0);
        startScene();
        tapTile(*startTile());
        frames(30);
        ASSERT_TRUE(m_scene->isRunning());
    }
    // Queues the press and the release together, so a single frame sees the whole keystroke and no
    // key stays down for the next call.
    static void press(engine::KeyCode code)
    {
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, true, engine::Clock::getInstance().monotonic()});
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, false, engine::Clock::getInstance().monotonic()});
        frames(1);
    }
    void click(const char* name)
    {
        tapNode(name);
        frames(1);
    }
    // False both for a node that is hidden and for one that does not exist.
    bool shown(const char* name) const { return engine::seekShownNodeByName(m_scene.get(), name) != nullptr; }
};

// Three ways in and three ways out are paired so that pausing and resuming with different keys is
// covered too. In each pair resuming just closes the overlay and marks the row; the run starts
// with the tap after it.
TEST_F(GamePauseTest, EachPauseWayStopsTheRunAndEachResumeWayMarksTheLowestRow)
{
    struct Case {
        const char* pause;
        const char* resume;
    };
    for (const Case& c : {Case{"escape", "space"}, Case{"space", "escape"}, Case{"button", "button"}}) {
        SCOPED_TRACE(c.pause);
        startRunning();
        EXPECT_TRUE(shown("ImgBtn_Pause"));
        if (std::string(c.pause) == "button") click("ImgBtn_Pause");
        else press(std::string(c.pause) == "escape" ? engine::KeyCode::Escape : engine::KeyCode::Space);
        ASSERT_NE(m_scene->getPauseLayer(), nullptr);
        EXPECT_FALSE(m_scene->isRunning());
        // The button disappears while the overlay is up, so it cannot be pressed a second time
        // underneath.
        EXPECT_FALSE(shown("ImgBtn_Pause"));
        EXPECT_EQ(engine::AudioEngine::getInstance().getState(m_scene->getMusicId()), engine::AudioState::Paused);
        const double pausedAt = musicTime();
        const int score = GameManager::getInstance().getGameScore();
        // A column key and a tap on the field play nothing under the overlay.
        press(engine::KeyCode::F);
        // Two seconds under the overlay, in which neither the music nor the score may move.
        frames(120);
        EXPECT_NEAR(musicTime(), pausedAt, 1e-6);
        EXPECT_EQ(GameManager::getInstance().getGameScore(), score);

        if (std::string(c.resume) == "button") click("ImgBtn_Resume");
        else press(std::string(c.resume) == "escape" ? engine::KeyCode::Escape : engine::KeyCode::Space);
        EXPECT_EQ(m_scene->getPauseLayer(), nullptr);
        EXPECT_FALSE(shown("Img_PauseMask"));
        // The overlay is gone, but the field still waits for the marked row.
        EXPECT_FALSE(m_scene->isRunning());
        frames(30);
        EXPECT_NEAR(musicTime(), pausedAt, 1e-6);
        melodrift::TileNode* marked = m_scene->getNextTilesList().front().get();
        ASSERT_TRUE(marked->getIsStartTile());
        tap(marked->convertToWorldSpace(engine::Vec2(50.f, 50.f)));
        frames(10);
        EXPECT_TRUE(m_scene->isRunning());
        EXPECT_TRUE(shown("ImgBtn_Pause"));
        EXPECT_GT(musicTime(), pausedAt);
        // The tap that resumes also plays the marked tile, so the score goes up.
        EXPECT_GT(GameManager::getInstance().getGameScore(), score);
    }
}

// Paused early, the row to play next still stands high above the line: its column's key starts
// the run again all the same, as a tap on it does.
TEST_F(GamePauseTest, TheMarkedRowsKeyResumesWhereverTheRowWaits)
{
    // The first row comes at two seconds, so after 10 frames it is still far up the screen.
    makeSong({"2000,0,0,0,0,1,0", "2500,0,0,1,0,0,0"}, 10.0);
    startScene();
    tapTile(*startTile());
    frames(10);
    // The first Escape pauses and the second one resumes, which marks the row.
    press(engine::KeyCode::Escape);
    press(engine::KeyCode::Escape);
    const double pausedAt = musicTime();
    melodrift::TileNode* marked = m_scene->getNextTilesList().front().get();
    ASSERT_TRUE(marked->getIsStartTile());
    const float line = GameManager::getInstance().getPitchLineY();
    // Even a whole row height below its lower edge the row is above the line. A key judged at the
    // line, as in normal play, would therefore miss it.
    ASSERT_GT(marked->convertToWorldSpace(engine::Vec2()).y - Row, line) << "the line is far below the row";
    // J is the key of the third column, where the chart has its first tile.
    press(engine::KeyCode::J);
    frames(10);
    EXPECT_TRUE(marked->getIsPlayed());
    EXPECT_TRUE(m_scene->isRunning());
    EXPECT_GT(musicTime(), pausedAt);
}

// The overlay belongs to a running song. Before the first tap the button is missing and the key
// does nothing, and after a stop from the background the key opens nothing either.
TEST_F(GamePauseTest, NoPauseBeforeTheStartOrWhileStopped)
{
    makeSong(kChart, 10.0);
    startScene();
    EXPECT_FALSE(shown("ImgBtn_Pause"));
    press(engine::KeyCode::Space);
    EXPECT_EQ(m_scene->getPauseLayer(), nullptr);
    tapTile(*startTile());
    frames(30);
    GameManager::getInstance().getGamePause()();
    press(engine::KeyCode::Escape);
    EXPECT_EQ(m_scene->getPauseLayer(), nullptr);
}

// Two pauses lie on top of each other here. The return from the background must not undo the one
// the player made: the overlay stays and no row is marked until Resume is clicked.
TEST_F(GamePauseTest, BackgroundUnderTheOverlayWaitsForItsResume)
{
    startRunning();
    press(engine::KeyCode::Escape);
    GameManager& game = GameManager::getInstance();
    game.getGamePause()();
    game.getGameResume()();
    frames(5);
    EXPECT_FALSE(m_scene->getNextTilesList().front()->getIsStartTile());
    ASSERT_NE(m_scene->getPauseLayer(), nullptr);
    click("ImgBtn_Resume");
    EXPECT_TRUE(m_scene->getNextTilesList().front()->getIsStartTile());
}

// Both buttons leave the paused run for good: one opens a new play scene and the other the song
// list.
TEST_F(GamePauseTest, RestartOpensANewRunAndHomeLeavesForTheSongList)
{
    for (const char* button : {"ImgBtn_Restart", "ImgBtn_Home"}) {
        SCOPED_TRACE(button);
        startRunning();
        click("ImgBtn_Pause");
        click(button);
        frames(3);
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        // A restart gives another scene of the same class, so the type alone would not prove it.
        // m_scene still holds the old one, which keeps a new scene from getting the same address.
        ASSERT_NE(running, m_scene.get());
        if (std::string(button) == "ImgBtn_Restart") EXPECT_NE(dynamic_cast<GameScene*>(running), nullptr);
        else EXPECT_NE(dynamic_cast<melodrift::MainScene*>(running), nullptr);
    }
}

} // namespace

// Offscreen, mid-song: the field, the pitch line, the score and the progress are all drawn.
class GameSceneScreenTest : public GameSceneTest {
protected:
    // The base goes first, then the renderer is switched from none to offscreen. Frame and design
    // size are both 720 by 1280, so one design unit is one pixel.
    void SetUp() override
    {
        GameSceneTest::SetUp();
        engine::Renderer::getInstance().start("offscreen", {720.f, 1280.f});
        engine::Director::getInstance().setFrameSize(engine::Size(720, 1280));
    }
    // Drawing is turned off again before the base cleans up, so the tests that follow run without
    // it.
    void TearDown() override
    {
        engine::Renderer::getInstance().start("none", {720.f, 1280.f});
        GameSceneTest::TearDown();
    }
};

TEST_F(GameSceneScreenTest, MidSongShowsTheField)
{
    makeSong(kChart, 10.0);
    startScene();
    desktop::Autoplayer player;
    player.attach();
    // 1.7 s in: the long tile of column 3 stands over the pitch line, held.
    frames(100);
    const std::string shot = m_sandbox->writable() + "mid.png";
    // Only a request: the picture is written by the frame that comes after it.
    engine::Renderer::getInstance().requestScreenshot(shot);
    frames(1);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(shot));
    // Takes a point in design units, converts it to the frame and reads that pixel. Points must be
    // chosen where nothing else is drawn on top.
    auto pixel = [](float x, float y) {
        const engine::Vec2 at = engine::Director::getInstance().convertDesignPointToFrame({x, y});
        return engine::Renderer::getInstance().readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const engine::Color4B line = pixel(60.f, GameManager::getInstance().getPitchLineY());
    // The darkest channel is above 200, so the pixel is close to white.
    EXPECT_GT(std::min({line.r, line.g, line.b}), 200) << "the pitch line";
    const engine::Color4B tile = pixel(400.f, 700.f);
    // The brightest channel is below 120, so the pixel is dark whatever its hue.
    EXPECT_LT(std::max({tile.r, tile.g, tile.b}), 120) << "the long tile's body";
}

// The tips are compared with fixed texts and not with the string table, so a wrong table would be
// noticed as well.
TEST_F(GameSceneTest, TheStartTipSpeaksThePlayersLanguage)
{
    makeSong(kChart, 10.0);
    melodrift::JsonManager& strings = melodrift::JsonManager::getInstance();
    strings.loadLanguageConfig();
    const auto useLanguage = [&](int language) {
        auto& local = melodrift::LocalDataManager::getInstance();
        melodrift::UserData user = local.getCurUserData();
        user.LanguageId = language;
        local.setCurUserData(user);
        melodrift::GDataManager::getInstance().setStringFile(strings.getCurStringFileName());
        strings.loadLanguageStrings();
    };
    for (const auto& [language, tip] : {std::pair{0, "Tap the start tile"}, std::pair{6, "Toca la ficha de inicio"}}) {
        useLanguage(language);
        // A new scene for each language, opened after the strings are loaded, so that its label is
        // built from them.
        startScene();
        auto* label = dynamic_cast<engine::Text*>(engine::seekShownNodeByName(m_scene.get(), "Text_Tip"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), tip) << "language " << language;
    }
    useLanguage(0);
}

// Leaving before the first tap must not have started the music, hence the id of -1.
TEST_F(GameSceneTest, ReturnBeforeTheStartGoesBackToTheSongList)
{
    makeSong(kChart, 10.0);
    startScene();
    tapNode("ImgBtn_Return");
    frames(2);
    EXPECT_TRUE(dynamic_cast<melodrift::MainScene*>(engine::Director::getInstance().getRunningScene()));
    EXPECT_EQ(m_scene->getMusicId(), -1);
}

namespace {

// Stars follow the part of the music played, not the score. Each mark counts as reached at exactly
// its value, so 30.0 gives the first star and 29.9 none.
TEST_F(GameSceneTest, StarsComeAtThirtySixtyAndNinetyPercentOfTheMusic)
{
    makeSong(kChart, 10.0);
    startScene();
    desktop::Autoplayer player;
    player.attach();
    // The length of the music is not known at once, and the percent below divides by it, so the
    // test waits until it is above 0.
    ASSERT_TRUE(runUntil([this] { return m_scene->getSong().MusicDuration > 0.f; }, 60));
    const auto percent = [this] { return m_scene->getSong().PlayTime / m_scene->getSong().MusicDuration * 100.f; };
    // Just below, at and just above each mark, reached in ascending order within one run.
    const std::pair<float, int> cases[] = {{29.9f, 0}, {30.f, 1},  {30.1f, 1}, {59.9f, 1}, {60.f, 2},
                                           {60.1f, 2}, {89.9f, 2}, {90.f, 3},  {92.f, 3}};
    for (const auto& [target, stars] : cases) {
        SCOPED_TRACE(target);
        // Frames of a sixtieth, the last one cut to land on the mark.
        for (int i = 0; i < 1000 && percent() < target; ++i) {
            // The time still missing to the mark. With ten seconds of music and 29.8 percent
            // played, 0.1 percent is missing to 29.9, which is 0.01 s, so that frame lasts 10 ms
            // instead of 16.7. The lower bound of the clamp keeps a tiny remainder from stalling
            // the loop.
            const float left = (target - percent()) / 100.f * m_scene->getSong().MusicDuration;
            frames(1, std::clamp(left, 1e-4f, Frame));
        }
        // Within 0.02 percent, or 2 ms of ten seconds: close enough to tell 29.9 from 30.
        ASSERT_NEAR(percent(), target, 0.02f);
        EXPECT_EQ(GameManager::getInstance().getStarNum(), stars);
    }
}

TEST_F(GameSceneTest, EveryHoldAboveZeroIsALongTile)
{
    // Hold cells in milliseconds: 0 and empty are short tiles, anything above 0 a long one.
    const std::pair<const char*, bool> holds[] = {{"0", false}, {"", false},   {"1", true},   {"50", true},
                                                  {"99", true}, {"100", true}, {"101", true}, {"500", true}};
    // One row a second from 1000 to 8000, with the same column in each and just the hold cell
    // changing, so a difference in the result can come from the hold alone.
    std::vector<std::string> rows;
    int time = 1000;
    for (const auto& [hold, isLong] : holds) {
        rows.push_back(std::to_string(time) + ",0," + hold + ",1,0,0,0");
        time += 1000;
    }
    makeSong(rows, 10.0);
    startScene();
    // The list is filled when the scene opens, so nothing has to be played.
    const std::vector<melodrift::SongTileData>& loaded = m_scene->getSong().TileList;
    ASSERT_EQ(loaded.size(), std::size(holds));
    for (size_t i = 0; i < std::size(holds); ++i)
        EXPECT_EQ(loaded[i].IsLong, holds[i].second) << "hold \"" << holds[i].first << "\"";
}

TEST_F(GameSceneTest, TheBonusRoundHasFifteenToTwentyBlocks)
{
    setUser(100, false);
    makeSong(kChart, 10.0);
    // The numbers of blocks that have come up so far. The loop stops as soon as both 15 and 20 are
    // among them and gives up after 120 runs.
    std::set<size_t> seen;
    for (int run = 0; run < 120 && !(seen.count(15) && seen.count(20)); ++run) {
        // The draw is seeded from the clock's microseconds: start each run at another one.
        engine::Clock::getInstance().advance(0.001037);
        startScene();
        tapTile(*startTile());
        // The blocks are there shortly after the start, long before the bonus round, so 25 frames
        // are enough to count them.
        frames(25);
        const size_t blocks = m_scene->getBonusBlocks().size();
        EXPECT_GE(blocks, 15u);
        EXPECT_LE(blocks, 20u);
        seen.insert(blocks);
        engine::Director::getInstance().reset();
    }
    // Each end comes once in six runs: missing one in 120 happens about once in 3e9.
    EXPECT_TRUE(seen.count(15)) << "no run of 15";
    EXPECT_TRUE(seen.count(20)) << "no run of 20";
}

// The price depends on the relives already used: 30, 45, then 60. Paying with exactly the price
// leaves 0, and with 61 coins the third relive leaves 1.
TEST_F(GameSceneTest, TheSecondAndThirdReliveCost45And60)
{
    struct Case {
        int relives;
        int coins;
        bool offered;
    };
    // One coin short of each price ends the run; the price itself pays for the relive.
    const Case cases[] = {{0, 29, false}, {0, 30, true}, {1, 44, false}, {1, 45, true},
                          {2, 59, false}, {2, 60, true}, {2, 61, true}};
    // Indexed by the relives used so far, which the cases keep between 0 and 2.
    const int prices[] = {30, 45, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relives) + " relives, " + std::to_string(c.coins) + " coins");
        setUser(c.coins);
        makeSong(kChart, 10.0);
        startScene();
        GameManager::getInstance().setReliveCount(c.relives);
        missFirstRow();
        frames(70);
        ASSERT_EQ(reliveLayer() != nullptr, c.offered);
        if (c.offered) {
            engine::Node* value = engine::seekShownNodeByName(reliveLayer(), "Text_Value");
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->getAutomationText(), std::to_string(prices[c.relives]));
            tapNode("ImgBtn_Coin");
            frames(1);
            EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, c.coins - prices[c.relives]);
            EXPECT_EQ(GameManager::getInstance().getReliveCount(), c.relives + 1);
        } else {
            EXPECT_TRUE(onSummary());
        }
        engine::Director::getInstance().reset();
    }
}

// Reduced motion takes away the hop and the popping but nothing that the run depends on: the same
// song must still end with the same score, and the words still have to fade away.
TEST_F(GameSceneTest, WithReducedMotionTheStartMarkerAndTheJudgementWordsHoldStillAndTheSongStillEnds)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        melodrift::AccessibilitySettings::setReducedMotion(reduced);
        makeSong(kChart, 10.0);
        startScene();
        // The start tile's caption hops until the first tap.
        const engine::Node* marker = engine::seekShownNodeByName(startTile(), "Img_Start");
        ASSERT_NE(marker, nullptr);
        // The different heights seen over 30 frames. A marker at rest leaves one value in the set,
        // a hopping one several.
        std::set<float> heights;
        for (int frame = 0; frame < 30; ++frame) {
            frames(1);
            heights.insert(marker->getPositionY());
        }
        EXPECT_EQ(heights.size() > 1, !reduced) << "the start marker's hop";
        desktop::Autoplayer player;
        player.attach();
        // Each judgement word as it shows: its sizes, and whether it faded out.
        std::set<float> wordScales;
        bool faded = false;
        for (int frame = 0; frame < 5000 && !onSummary(); ++frame) {
            frames(1);
            if (onSummary()) break;
            // There are three judgement words, and those not showing are skipped, so just the
            // scales of visible ones are gathered.
            for (int i = 1; i <= 3; ++i) {
                const engine::Node* word = engine::seekShownNodeByName(m_scene.get(), "Node_PlayState" + std::to_string(i));
                if (!word) continue;
                wordScales.insert(word->getScale());
                // An opacity strictly between 0 and 255 is seen only during a fade; a word that
                // was simply switched off would not pass.
                faded = faded || (word->getOpacity() > 0 && word->getOpacity() < 255);
            }
        }
        ASSERT_TRUE(onSummary()) << "the run never ended";
        EXPECT_EQ(GameManager::getInstance().getGameScore(), kExpectedScore);
        // With no word seen at all, the checks on the sizes would have nothing to go by.
        ASSERT_FALSE(wordScales.empty());
        if (reduced) EXPECT_EQ(wordScales, std::set<float>{1.f}) << "shown at rest";
        else EXPECT_GT(wordScales.size(), 3u) << "popping";
        EXPECT_TRUE(faded) << "and faded out";
        // Lets go of the scene before the director is reset, so the next round begins without it.
        m_scene = nullptr;
        engine::Director::getInstance().reset();
    }
    // The setting is shared by the whole program and has to be off again for other tests.
    melodrift::AccessibilitySettings::setReducedMotion(false);
}

} // namespace
