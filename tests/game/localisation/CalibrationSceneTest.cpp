// The timing rows of the settings and the calibration they open, played through the whole game:
// the offsets move a step per press and are kept; taps along the click track, stamped at known
// moments, give their median as the audio offset, and too few or too uneven taps are refused.
#include "tests/game/menus/MenuFixture.h"

#include "engine/input/InputQueue.h"
#include "game/core/GameManager.h"
#include "game/core/TimingOffsets.h"
#include "game/gameplay/TimingResultPanel.h"
#include "game/localisation/CalibrationScene.h"
#include "game/localisation/SettingScene.h"

#include <vector>

namespace {

using melodrift::CalibrationScene;
using melodrift::TimingOffsets;

constexpr const char* kToSettings = "wait-scene MainScene 2\nframes 30\ntap-node ImgBtn_Map\nwait-scene WorldScene 2\n"
                                    "tap-node ImgBtn_Set\nwait-scene SettingScene 2\n";

class Calibration : public tests::MenuFixture {
protected:
    // One pass of the click track with a tap at each error (seconds late), from the first
    // click after the count-in on; then the track plays out.
    static void playAlong(const std::vector<double>& errors)
    {
        tapNamed("ImgBtn_Start");
        CalibrationScene* calibration = running<CalibrationScene>();
        ASSERT_NE(calibration, nullptr);
        ASSERT_TRUE(calibration->isRunning());
        for (size_t i = 0; i < errors.size(); ++i) {
            const double at = CalibrationScene::FirstClick +
                              CalibrationScene::ClickGap * static_cast<double>(CalibrationScene::CountIn + i) + errors[i];
            // Read by the frame after the tap, as a player's would be.
            while (calibration->getClock().getTime() <= at) frames(1);
            const double stamp = calibration->getClock().monotonicAt(at);
            engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Began, 9, {360.f, 700.f}, stamp});
            engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Ended, 9, {360.f, 700.f}, stamp});
        }
        for (int i = 0; i < 3000 && calibration->isRunning(); ++i) frames(1);
        ASSERT_FALSE(calibration->isRunning());
    }
};

TEST_F(Calibration, TheSettingsKeepTwoOffsetsAndTheCalibrationFindsTheAudioOne)
{
    ASSERT_EQ(launch(kToSettings), 0);
    EXPECT_EQ(textOf("Text_AudioValue"), "0 ms");
    tapNamed("ImgBtn_AudioPlus");
    tapNamed("ImgBtn_VisualMinus");
    tapNamed("ImgBtn_VisualMinus");
    EXPECT_EQ(TimingOffsets::getAudioMs(), 5);
    EXPECT_EQ(TimingOffsets::getVisualMs(), -10);
    EXPECT_EQ(textOf("Text_AudioValue"), "+5 ms");
    EXPECT_EQ(textOf("Text_VisualValue"), "-10 ms");

    tapNamed("ImgBtn_Calibrate");
    ASSERT_NE(running<CalibrationScene>(), nullptr);
    EXPECT_FALSE(shown(find("ImgBtn_Save")));

    struct Case {
        const char* what;
        std::vector<double> errors;
        bool found;
        int ms;
    };
    const std::vector<double> steady49(49, 0.020);
    const std::vector<double> steady50(50, 0.020);
    // Alternately 20 ms either side of 20 ms late: a spread of 29.7 ms, which reads 30; at 21 ms
    // either side it reads 31.
    std::vector<double> spread30, spread31;
    for (int i = 0; i < 60; ++i) {
        spread30.push_back(i % 2 ? 0.040 : 0.000);
        spread31.push_back(i % 2 ? 0.041 : -0.001);
    }
    const Case cases[] = {{"49 taps are too few", steady49, false, 0},
                          {"50 taps are enough", steady50, true, 20},
                          {"a spread of 30 ms is kept", spread30, true, 20},
                          {"a spread of 31 ms is refused", spread31, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playAlong(c.errors);
        const CalibrationScene* calibration = running<CalibrationScene>();
        EXPECT_EQ(calibration->getTaps().count(), static_cast<int>(c.errors.size()));
        EXPECT_EQ(calibration->hasFound(), c.found);
        EXPECT_EQ(shown(find("ImgBtn_Save")), c.found);
        if (c.found) {
            EXPECT_EQ(calibration->getFoundMs(), c.ms);
            EXPECT_EQ(textOf("Text_Value"), "+20 ms");
        }
    }
    // Nothing is kept until the player says so; then the settings show it.
    EXPECT_EQ(TimingOffsets::getAudioMs(), 5);
    playAlong(steady50);
    tapNamed("ImgBtn_Save");
    EXPECT_EQ(TimingOffsets::getAudioMs(), 20);
    tapNamed("ImgBtn_Return");
    ASSERT_NE(running<melodrift::SettingScene>(), nullptr);
    EXPECT_EQ(textOf("Text_AudioValue"), "+20 ms");
}

TEST_F(Calibration, TheResultSaysHowLateTheRunWasAndOffersToDrawTheFieldAhead)
{
    ASSERT_EQ(launch(ToList), 0);
    const auto stats = [](int taps, double error) {
        melodrift::TimingStats run;
        for (int i = 0; i < taps; ++i) run.add(error);
        return run;
    };
    // Too few taps say nothing; a mean under 3 ms is on time, with nothing to apply.
    EXPECT_EQ(melodrift::TimingResultPanel::create(stats(9, 0.012)), nullptr);
    engine::RefPtr<melodrift::TimingResultPanel> onTime(melodrift::TimingResultPanel::create(stats(10, 0.0024)));
    ASSERT_NE(onTime, nullptr);
    EXPECT_EQ(textOf("Text_Timing", onTime.get()), "Taps right on time");
    EXPECT_FALSE(find("ImgBtn_Apply", onTime.get())->isVisible());
    engine::RefPtr<melodrift::TimingResultPanel> early(melodrift::TimingResultPanel::create(stats(10, -0.003)));
    EXPECT_EQ(textOf("Text_Timing", early.get()), "Taps 3 ms early on average");

    TimingOffsets::setVisualMs(5);
    engine::RefPtr<melodrift::TimingResultPanel> late(melodrift::TimingResultPanel::create(stats(12, 0.012)));
    EXPECT_EQ(textOf("Text_Timing", late.get()), "Taps 12 ms late on average");
    late->onApplyBtnClick(nullptr);
    EXPECT_EQ(TimingOffsets::getVisualMs(), 17);
    EXPECT_EQ(textOf("Text_Timing", late.get()), "Visual offset set: +17 ms");
    EXPECT_FALSE(find("ImgBtn_Apply", late.get())->isVisible());
}

} // namespace
