// Taps judged at their own time: touches and column keys at known instants between frames, just
// inside and just outside each band and each edge of a tile's touch area, on the design screen
// and on a taller one. The field has moved on by the time the frame reads them; they count
// where it was.
#include "engine/audio/AudioEngine.h"
#include "engine/input/InputQueue.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimingOffsets.h"
#include "game/gameplay/GameScene.h"
#include "tests/game/gameplay/PlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using melodrift::GameManager;
using melodrift::TileNode;

struct Screen {
    float height;
    float offset;
};
// 720 x 1280, and the usual phone shape, where the layout sits 140 higher.
const Screen kScreens[] = {{1280.f, 0.f}, {1560.f, 140.f}};

// One short tile in the first column, due at 2 s, and a long one of two rows in the last
// column, due at 4 s.
constexpr double kDue = 2.0;
constexpr double kLongDue = 4.0;

class TapTimingTest : public tests::PlayFixture {
protected:
    // The run started on that screen, its first chart row touchable.
    void startOn(const Screen& screen)
    {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().addFrameListener([](float dt) { engine::AudioEngine::getInstance().advance(dt); });
        engine::Director::getInstance().setFrameSize(engine::Size(720, screen.height));
        melodrift::GDataManager::getInstance().setOffset(screen.offset);
        makeSong({"2000,0,0,1,0,0,0", "4000,0,1000,0,0,0,1"}, 6.0);
        startScene();
        const TileNode& start = *m_scene->getTileRows().front().front();
        tap(start.convertToWorldSpace(engine::Vec2(50.f, 50.f)));
        ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
        m_tile = m_scene->getTileRows()[1].front().get();
        m_long = m_scene->getTileRows()[2].front().get();
        m_row = screen.height * 0.25f;
    }
    // Frames until the clock has passed songTime: the frame that reads a tap made then.
    void runPast(double songTime)
    {
        ASSERT_TRUE(runUntil([&] { return m_scene->getClock().getTime() > songTime; }, 600));
    }
    // When the clock read songTime, on the monotonic clock.
    double stampOf(double songTime) const { return m_scene->getClock().monotonicAt(songTime); }
    // A point of the first column, this far above the pitch line as drawn.
    engine::Vec2 aboveLine(float by) const
    {
        const float x = m_tile->convertToWorldSpace(engine::Vec2(m_tile->getContentSize().width * 0.5f, 0.f)).x;
        return {x, GameManager::getInstance().getPitchLineY() + by};
    }
    double secondsFor(float distance) const { return distance / m_scene->getSpeed(); }
    // The key of a column, pressed or let go at songTime, read by the frame after.
    void key(engine::KeyCode code, bool pressed, double songTime)
    {
        runPast(songTime);
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, pressed, stampOf(songTime)});
        frames(1);
    }

    TileNode* m_tile = nullptr;
    TileNode* m_long = nullptr;
    float m_row = 0.f;
};

TEST_F(TapTimingTest, ATouchAtTheDueMomentIsJudgedByWhereItLandsWhicheverFrameReadsIt)
{
    struct Case {
        float rows;   // the band's edge, in rows above the line (negative: below)
        float beyond; // design pixels past the edge, away from the line (negative: inside)
        int points;
    };
    // A quarter row is still exact, three eighths is the weakest already.
    const Case cases[] = {{0.25f, -0.5f, 3},  {0.25f, 0.5f, 2},  {0.375f, -0.5f, 2},  {0.375f, 0.5f, 1},
                          {-0.25f, -0.5f, 3}, {-0.25f, 0.5f, 2}, {-0.375f, -0.5f, 2}, {-0.375f, 0.5f, 1}};
    for (const Screen& screen : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << screen.height << " " << c.rows << " " << c.beyond);
            startOn(screen);
            runPast(kDue + 0.01);
            const float side = c.rows > 0.f ? 1.f : -1.f;
            tap(aboveLine(c.rows * m_row + side * c.beyond), stampOf(kDue));
            frames(1);
            EXPECT_TRUE(m_tile->getIsPlayed());
            EXPECT_EQ(GameManager::getInstance().getGameScore(), c.points);
        }
    }
}

TEST_F(TapTimingTest, ATouchCountsWhereTheTileWasWhenItHappenedNotWhereTheFrameFindsIt)
{
    struct Case {
        const char* what;
        float by;     // rows above the line
        double early; // seconds before the tile was due (negative: after)
        bool played;
    };
    // A short tile takes touches from half a row below it to half a row above it: at the due
    // moment from one row below the line to one row above it. The lower edge passes a point a
    // row below the line at that moment, the upper edge a point a row above it.
    const double e = 0.002;
    const Case cases[] = {
        {"below, just before the lower edge reaches it", -1.f, e, false},
        {"below, just after", -1.f, -e, true},
        {"above, just before the upper edge leaves it", 1.f, e, true},
        {"above, just after", 1.f, -e, false},
    };
    for (const Screen& screen : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << screen.height << " " << c.what);
            startOn(screen);
            // Read by the frame after the moment, when the field has moved on past the edge.
            runPast(kDue + e + 0.004);
            const float nudge = c.by > 0.f ? -0.1f : 0.1f;
            tap(aboveLine(c.by * m_row + nudge), stampOf(kDue - c.early));
            frames(1);
            EXPECT_EQ(m_tile->getIsPlayed(), c.played);
            // A row away from the line is the weakest judgement.
            EXPECT_EQ(GameManager::getInstance().getGameScore(), c.played ? 1 : 0);
        }
    }
}

TEST_F(TapTimingTest, AKeyJudgesItsColumnsTileByHowFarItWasFromTheLineAndCanMiss)
{
    struct Case {
        float rows;   // the band's edge, in rows of the tile's distance (negative: early)
        float beyond; // design pixels past the edge, away from the line (negative: inside)
        int points;   // 0: the key found no tile
    };
    // The same bands as a touch; a row away the tile's touch area no longer covers the line.
    const Case cases[] = {{0.25f, -0.5f, 3},   {0.25f, 0.5f, 2},   {0.375f, -0.5f, 2}, {0.375f, 0.5f, 1},
                          {1.f, -0.5f, 1},     {1.f, 0.5f, 0},     {-0.25f, -0.5f, 3}, {-0.25f, 0.5f, 2},
                          {-0.375f, -0.5f, 2}, {-0.375f, 0.5f, 1}, {-1.f, -0.5f, 1},   {-1.f, 0.5f, 0}};
    for (const Screen& screen : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << screen.height << " " << c.rows << " " << c.beyond);
            startOn(screen);
            const float side = c.rows > 0.f ? 1.f : -1.f;
            const double at = kDue + side * secondsFor(std::fabs(c.rows) * m_row + c.beyond);
            key(engine::KeyCode::D, true, at);
            key(engine::KeyCode::D, false, at + 0.05);
            EXPECT_EQ(m_tile->getIsPlayed(), c.points > 0);
            EXPECT_EQ(GameManager::getInstance().getGameScore(), c.points);
        }
    }
}

TEST_F(TapTimingTest, AKeyHoldsALongTileUntilItIsLetGo)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.height);
        startOn(screen);
        // The short tile first: its row opens the next one.
        key(engine::KeyCode::D, true, kDue);
        key(engine::KeyCode::D, false, kDue + 0.05);
        const TileNode* hold = m_long;
        key(engine::KeyCode::K, true, kLongDue);
        EXPECT_TRUE(hold->getIsPlayed());
        EXPECT_FALSE(hold->isTouchComplete());
        // Let go half way: a tap at its best and the release's three, before the top is reached.
        key(engine::KeyCode::K, false, kLongDue + 0.5);
        EXPECT_TRUE(hold->isTouchComplete());
        EXPECT_FALSE(hold->isFullyHeld());
        EXPECT_EQ(GameManager::getInstance().getGameScore(), 3 + 3 + 3);
    }
}

TEST_F(TapTimingTest, TheStartTilesColumnKeyStartsTheRunAndOtherKeysDoNot)
{
    makeSong({"2000,0,0,1,0,0,0"}, 4.0);
    startScene();
    for (const engine::KeyCode code : {engine::KeyCode::D, engine::KeyCode::A, engine::KeyCode::F}) {
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, true});
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, false});
        frames(1);
        EXPECT_EQ(m_scene->isRunning(), code == engine::KeyCode::F);
    }
}

TEST_F(TapTimingTest, OffsetsMoveTheClockAndTheFieldAndTheRunKeepsItsTapErrors)
{
    melodrift::TimingOffsets::setAudioMs(100);
    melodrift::TimingOffsets::setVisualMs(40);
    startOn(kScreens[0]);
    runPast(1.0);
    // Heard 100 ms after the mixer plays it; drawn 40 ms ahead of that.
    EXPECT_NEAR(musicTime() - m_scene->getClock().getTime(), 0.1, 0.001);
    EXPECT_NEAR(m_scene->getFieldTime() - m_scene->getClock().getTime(), 0.04, 1e-9);
    // A key 20 ms late, judged on the clock: the run remembers it.
    key(engine::KeyCode::D, true, kDue + 0.02);
    key(engine::KeyCode::D, false, kDue + 0.1);
    EXPECT_EQ(GameManager::getInstance().getGameScore(), 3);
    const melodrift::TimingStats& timing = GameManager::getInstance().getRunTiming();
    ASSERT_EQ(timing.count(), 1);
    EXPECT_NEAR(timing.mean(), 0.02, 1e-6);
}

} // namespace
