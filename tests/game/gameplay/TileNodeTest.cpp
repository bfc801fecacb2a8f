#include "game/gameplay/TileNode.h"

#include "engine/input/InputQueue.h"
#include "game/core/GameManager.h"
#include "tests/game/gameplay/PlayFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using melodrift::GameManager;
using melodrift::SongTileData;
using melodrift::TileNode;

// Tiles on a bare stage at the origin, with the pitch line 400 above their bottom edge.
class TileNodeTest : public tests::PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        GameManager::getInstance().initGameData();
        GameManager::getInstance().setPitchLineY(400.f);
        m_stage = stage();
    }
    TileNode* add(float height, bool isLong)
    {
        SongTileData data;
        data.Height = height;
        data.IsLong = isLong;
        TileNode* tile = TileNode::create(data);
        EXPECT_NE(tile, nullptr);
        tile->setShowGameScore([this](int points) { m_points.push_back(points); });
        m_stage->addChild(tile);
        return tile;
    }
    engine::Scene* m_stage = nullptr;
    std::vector<int> m_points;
};

TEST_F(TileNodeTest, TapJudgedByItsDistanceFromThePitchLine)
{
    struct Case {
        float distance;
        int points;
        melodrift::GamePlayState state;
    };
    // A quarter row (80) is still exact; three eighths (120) is already the weakest.
    const Case cases[] = {{0.f, 3, melodrift::GamePlayStateBest},    {80.f, 3, melodrift::GamePlayStateBest},
                          {100.f, 2, melodrift::GamePlayStateGood},  {119.f, 2, melodrift::GamePlayStateGood},
                          {120.f, 1, melodrift::GamePlayStateOther}, {-130.f, 1, melodrift::GamePlayStateOther}};
    for (const Case& c : cases) {
        m_points.clear();
        TileNode* tile = add(Row, false);
        tile->TouchBeginImp(engine::Vec2(50.f, 400.f - c.distance));
        EXPECT_TRUE(tile->getIsPlayed()) << c.distance;
        EXPECT_EQ(m_points, std::vector<int>{c.points}) << c.distance;
        EXPECT_EQ(GameManager::getInstance().getGamePlayState(), c.state) << c.distance;
    }
}

TEST_F(TileNodeTest, StreakCountsRepeatsAndTheLabelFiresOncePerTile)
{
    int shown = 0;
    TileNode* first = add(Row, false);
    TileNode* second = add(Row, true);
    for (TileNode* tile : {first, second}) tile->setShowGameState([&shown] { ++shown; });
    first->TouchBeginImp(engine::Vec2(50.f, 400.f));
    second->TouchBeginImp(engine::Vec2(50.f, 400.f));
    EXPECT_EQ(GameManager::getInstance().getStateCount(), 2);
    // A long tile judged again (another finger) neither scores nor shows the label twice.
    second->TouchBeginImp(engine::Vec2(50.f, 400.f));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(m_points, (std::vector<int>{3, 3}));
}

TEST_F(TileNodeTest, LongTileStartedTooHighIsIgnored)
{
    TileNode* tile = add(Row * 4.f, true);
    tile->TouchBeginImp(engine::Vec2(50.f, Row * 1.6f + 1.f));
    EXPECT_FALSE(tile->getIsPlayed());
    EXPECT_TRUE(m_points.empty());
}

TEST_F(TileNodeTest, ReleaseScoresTheRowsHeld)
{
    struct Case {
        float rows;
        int points;
    };
    const Case cases[] = {{2.5f, 3}, {3.f, 3}, {3.5f, 5}, {5.f, 5}, {5.5f, 7}};
    for (const Case& c : cases) {
        m_points.clear();
        TileNode* tile = add(Row * 10.f, true);
        // A tap at the bottom edge (one point, far from the line) puts the hold marker 120 up; the
        // field then climbs it. The release pays by rows whatever the tap earned.
        tile->TouchBeginImp(engine::Vec2(50.f, 0.f));
        tile->longTileUpdate(c.rows * Row - 120.f);
        tile->doTouchComplete();
        EXPECT_EQ(m_points, (std::vector<int>{1, c.points})) << c.rows;
        EXPECT_FALSE(tile->isFullyHeld());
    }
}

TEST_F(TileNodeTest, HeldToTheTopCountsTheWholeTileOnce)
{
    TileNode* tile = add(Row * 3.01f, true);
    tile->TouchBeginImp(engine::Vec2(50.f, 0.f));
    tile->longTileUpdate(Row * 2.f);
    tile->longTileUpdate(Row * 2.f);
    EXPECT_TRUE(tile->isFullyHeld());
    EXPECT_TRUE(tile->isTouchComplete());
    tile->doTouchComplete();
    EXPECT_EQ(m_points, (std::vector<int>{1, 5}));
}

TEST_F(TileNodeTest, TouchesHitAroundTheTileAndSlidingOffEndsTheHold)
{
    TileNode* tile = add(Row * 4.f, true);
    tile->setPosition(200.f, 0.f);
    tile->addListener();
    auto& input = engine::InputQueue::getInstance();
    // Just below the bottom edge and just beside it still count.
    input.push(engine::TouchEvent{engine::TouchPhase::Began, 1, engine::Vec2(200.f - 15.f, -150.f), 0.0});
    frames(1);
    ASSERT_TRUE(tile->getIsPlayed());
    input.push(engine::TouchEvent{engine::TouchPhase::Moved, 1, engine::Vec2(200.f - 60.f, 20.f), 0.0});
    frames(1);
    EXPECT_TRUE(tile->isTouchComplete());
    EXPECT_FALSE(tile->hasListener());
    EXPECT_EQ(m_points, (std::vector<int>{1, 3}));
}

} // namespace
