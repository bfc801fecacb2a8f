// Whole headless runs of song 1 played with keys and a gamepad instead of touches: the keys a
// player chose in the settings, read from the preferences at launch, reach three stars, and the
// hints before the start follow the last key or pad button pressed.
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
        ColumnKeys::getInstance().setLastInput(ColumnKeys::Input::Touch);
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

TEST_F(KeyAndPadPlay, TheHintsBeforeTheStartShowThePadsButtonsAfterThePadAndTheKeysAfterAKey)
{
    preferences(R"({"novice_step": 2})");
    m_options.playSong = 1;
    ColumnKeys::getInstance().setLastInput(ColumnKeys::Input::Touch);
    // Start and a key that plays no column: neither starts the song.
    ASSERT_EQ(
        launch("wait-scene GameScene 10\nframes 5\n"
               "expect-node Text_ColumnKey1 hidden\nexpect-node Img_PadColumn1 hidden\n"
               "pad start\nframes 2\n"
               "expect-node Img_PadColumn1 visible\nexpect-node Img_PadColumn4 visible\nexpect-node Text_ColumnKey1 hidden\n"
               "key a\nframes 2\n"
               "expect-node Text_ColumnKey1 visible\nexpect-node Text_ColumnKey4 visible\nexpect-node Img_PadColumn1 hidden\n"
               "pad start\nframes 2\n"
               "expect-node Img_PadColumn2 visible\nexpect-node Text_ColumnKey2 hidden\n"
               "expect-scene GameScene\nquit\n"),
        0)
        << dataFile("melodrift.log");
    EXPECT_EQ(melodrift::GameManager::getInstance().getCurGameState(), melodrift::GameStateNew) << "not started";
}

} // namespace
