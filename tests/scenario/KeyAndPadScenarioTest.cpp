// Whole headless runs of song 1 played with keys and a gamepad instead of touches: the keys a
// player chose in the settings, read from the preferences at launch, reach three stars.
#include "tests/game/app/LaunchFixture.h"

#include "engine/input/ColumnKeys.h"
#include "game/core/GameManager.h"

namespace {

using engine::ColumnKeys;
using engine::KeyCode;

class KeyAndPadPlay : public tests::LaunchFixture {
protected:
    void TearDown() override
    {
        ColumnKeys::getInstance().setKeys({KeyCode::D, KeyCode::F, KeyCode::J, KeyCode::K});
        LaunchFixture::TearDown();
    }

    // Song 1 from the start to its result screen; the stars it earned.
    int playSong1(const std::string& keptPreferences)
    {
        preferences(keptPreferences);
        m_options.playSong = 1;
        if (launch("wait-scene GameScene 10\nwait-scene GameRewardScene 400\nquit\n") != 0) return -1;
        return melodrift::GameManager::getInstance().getStarNum();
    }
};

TEST_F(KeyAndPadPlay, ReboundKeysPlayASongToThreeStars)
{
    m_options.autoplay = true;
    m_options.autoplayKeys = {"a", "s", "k", "l"};
    EXPECT_EQ(playSong1(R"({"novice_step": 2, "column_keys": "a,s,k,l"})"), 3) << dataFile("melodrift.log");
    EXPECT_EQ(ColumnKeys::getInstance().columnForKey(KeyCode::K), 2);
}

TEST_F(KeyAndPadPlay, APadsFaceButtonsPlayASongToThreeStarsAndStartPausesIt)
{
    m_options.autoplay = true;
    m_options.autoplayPad = true;
    preferences(R"({"novice_step": 2})");
    m_options.playSong = 1;
    ASSERT_EQ(launch("wait-scene GameScene 10\nwait 6\n"
                     "pad start\nexpect-node Img_PauseMask visible\n"
                     "wait 2\npad b\nwait 1\nexpect-node Img_PauseMask hidden\n"
                     "wait-scene GameRewardScene 400\nquit\n"),
              0)
        << dataFile("melodrift.log");
    EXPECT_EQ(melodrift::GameManager::getInstance().getStarNum(), 3);
    EXPECT_NE(dataFile("melodrift.log").find("Gamepad connected: Virtual Controller"), std::string::npos);
}

} // namespace
