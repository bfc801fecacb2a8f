// The settings screen as a player uses it: the switches are saved at once and kept after a
// restart, sound off silences every screen and the song itself, and the other rows open what
// they name.
#include "tests/game/menus/MenuFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/GameScene.h"
#include "game/localisation/SettingScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"
#include "game/sdk/PlatformFunc.h"
#include "tests/support/WavFile.h"

#include <cmath>

namespace {

using melodrift::LocalDataManager;
using melodrift::SettingScene;

// The script waits for the scene that holds a button before tapping it, so a renamed scene or
// button stops the launches that use this script before any check of the settings.
constexpr const char* kToSettings = "wait-scene MainScene 2\nframes 30\ntap-node ImgBtn_Map\nwait-scene WorldScene 2\n"
                                    "tap-node ImgBtn_Set\nwait-scene SettingScene 2\n";

class Settings : public tests::MenuFixture {
protected:
    // A node that is missing or is not an ImageView gives "", so a comparison with a file name
    // fails with a readable message instead of crashing on null.
    static std::string picture(const char* button)
    {
        auto* image = dynamic_cast<engine::ImageView*>(find(button));
        return image ? image->getTextureFile() : "";
    }

    // Asks for record 1 by its id on each call, a different route from getCurUserData(), which the
    // check after the restart uses.
    static melodrift::UserData stored() { return LocalDataManager::getInstance().loadUserRecordById(1); }

    static int count(const std::string& text, const std::string& line)
    {
        // The search resumes one character after each hit, so overlapping hits count too: "aa" is
        // found twice in "aaa". The line must not be empty, as an empty one matches at every
        // position and gives text.size() + 1.
        int n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
};

TEST_F(Settings, SwitchesAreSavedAtOnceAndKeptAfterARestart)
{
    ASSERT_EQ(launch(kToSettings), 0);
    // Both switches share one pair of pictures, where _1 is on and _0 is off. On a new player's
    // record both start on.
    EXPECT_EQ(picture("ImgBtn_Effect"), "setting_btn_effect_1.png");
    EXPECT_EQ(picture("ImgBtn_Vibration"), "setting_btn_effect_1.png");

    tapNamed("ImgBtn_Effect");
    EXPECT_EQ(stored().EffectEnable, 0);
    EXPECT_EQ(picture("ImgBtn_Effect"), "setting_btn_effect_0.png");
    tapNamed("ImgBtn_Vibration");
    EXPECT_EQ(stored().Vibration, 0);
    EXPECT_EQ(picture("ImgBtn_Vibration"), "setting_btn_effect_0.png");
    // The count runs over the log so far, so 0 here and 1 after the next tap show that the single
    // shake came from turning the switch on.
    EXPECT_EQ(count(log(), "vibrate 0.02 s"), 0) << "turning it off does not shake the phone";
    tapNamed("ImgBtn_Vibration");
    EXPECT_EQ(stored().Vibration, 1);
    EXPECT_EQ(count(log(), "vibrate 0.02 s"), 1);
    // Leaves both switches off before the restart. They start on for a new player, so a default
    // could not pass for a kept value.
    tapNamed("ImgBtn_Vibration");

    // The first run has to end before the second starts. The data folder is not renewed in
    // between, so the second launch reads what the first one saved.
    m_runner.reset();
    ASSERT_EQ(launch(kToSettings), 0);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().EffectEnable, 0);
    EXPECT_EQ(picture("ImgBtn_Effect"), "setting_btn_effect_0.png");
    EXPECT_EQ(picture("ImgBtn_Vibration"), "setting_btn_effect_0.png");
    // Turning one switch on must leave the other as it was: the effect goes back to 1 while the
    // vibration, untouched in this run, stays 0.
    tapNamed("ImgBtn_Effect");
    EXPECT_EQ(stored().EffectEnable, 1);
    EXPECT_EQ(stored().Vibration, 0);
}

// One table drives both halves: the three switches start off, are turned on, must still be on
// after a restart, and are then turned off again.
TEST_F(Settings, ComfortSwitchesApplyAtOnceAndAreKeptAfterARestart)
{
    using melodrift::AccessibilitySettings;
    const struct {
        const char* button;
        const char* key;
    } switches[] = {{"ImgBtn_Palette", AccessibilitySettings::SafePaletteKey},
                    {"ImgBtn_Motion", AccessibilitySettings::ReducedMotionKey},
                    {"ImgBtn_Captions", AccessibilitySettings::StrongCaptionsKey}};
    // The rows sit at the end of the list: scrolled to, as a player would.
    const auto toEnd = [] {
        // The frame after the scroll lets the list take its new place before anything is tapped. A
        // failed ASSERT in here leaves the lambda but not the test, so the checks that follow
        // still run.
        auto* list = dynamic_cast<engine::ScrollView*>(find("Scroll_List"));
        ASSERT_NE(list, nullptr);
        list->setContentOffset(list->maxContainerOffset());
        frames(1);
    };
    ASSERT_EQ(launch(kToSettings), 0);
    toEnd();
    for (const auto& s : switches) {
        SCOPED_TRACE(s.button);
        EXPECT_EQ(picture(s.button), "setting_btn_effect_0.png");
        tapNamed(s.button);
        EXPECT_EQ(picture(s.button), "setting_btn_effect_1.png");
        // The default passed is the opposite of what is expected, so a key that was never written
        // fails the check.
        EXPECT_TRUE(LocalDataManager::getInstance().getUserBoolValue(s.key, false));
    }
    EXPECT_TRUE(engine::Text::getStrongRims()) << "the labels took the rims without a restart";
    // Each row's label in the player's language.
    EXPECT_EQ(textOf("Text_MotionTitle"), melodrift::JsonManager::getInstance().getMultyLanString("comfort_motion"));
    // Two empty strings would pass the comparison above, so the label must also hold some text.
    EXPECT_NE(textOf("Text_MotionTitle"), "");

    m_runner.reset();
    // The rims are static state that outlives the runner. Cleared by hand, they can be true after
    // the next launch only if the launch itself applied the saved value.
    engine::Text::setStrongRims(false);
    ASSERT_EQ(launch(kToSettings), 0);
    EXPECT_TRUE(engine::Text::getStrongRims()) << "applied at launch";
    EXPECT_TRUE(AccessibilitySettings::getSafePalette());
    EXPECT_TRUE(AccessibilitySettings::getReducedMotion());
    toEnd();
    for (const auto& s : switches) {
        SCOPED_TRACE(s.button);
        EXPECT_EQ(picture(s.button), "setting_btn_effect_1.png");
        tapNamed(s.button);
        // Here the default is true, so the check passes only when the tap really stored false.
        EXPECT_FALSE(LocalDataManager::getInstance().getUserBoolValue(s.key, true));
    }
    EXPECT_FALSE(engine::Text::getStrongRims());
}

TEST_F(Settings, ReducedMotionStillsTheTwinklingStarsOfAnOpenMenu)
{
    ASSERT_EQ(launch(ToList), 0);
    // The free-coin frame of the song list, whose claim button's stars twinkle.
    auto* list = running<melodrift::MainScene>();
    ASSERT_NE(list, nullptr);
    list->showGetCoinFrame(nullptr, nullptr);
    frames(60);
    engine::Node* star = find("Img_AniStar1", list->getGetCoinFrame());
    ASSERT_NE(star, nullptr);
    // Over one five-second cycle: how far the star's opacity moves.
    const auto spread = [star] {
        // The limits start crossed, so the first frame sets both. At 60 frames a second, 300
        // frames cover the whole cycle, and the phase at which the measuring starts does not
        // matter. A star fading between 0 and 255 gives 255, a steady one 0.
        int low = 255, high = 0;
        for (int frame = 0; frame < 300; ++frame) {
            frames(1);
            low = std::min<int>(low, star->getOpacity());
            high = std::max<int>(high, star->getOpacity());
        }
        return high - low;
    };
    EXPECT_GT(spread(), 200) << "twinkling";
    melodrift::AccessibilitySettings::setReducedMotion(true);
    // Gives the star time to settle before measuring, as a last step towards full opacity would
    // otherwise count as movement.
    frames(40);
    EXPECT_EQ(spread(), 0) << "steady at once, without leaving the screen";
    // A star frozen halfway or invisible would also have a spread of 0, so it must be fully opaque
    // as well.
    EXPECT_EQ(star->getOpacity(), 255);
    // The setting is changed through a static call and not through this screen, so it is put back
    // by hand for whatever runs next.
    melodrift::AccessibilitySettings::setReducedMotion(false);
}

TEST_F(Settings, SoundOffSilencesTheMenusAndTheSong)
{
    // The pass with sound on is the control: it proves that the recording catches the clicks and
    // the song, without which a silent file would mean nothing.
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        freshData(soundOn ? "on" : "off");
        m_options.autoplay = true;
        ASSERT_EQ(launch(kToSettings), 0);
        // The switch is tapped in a run of its own, so the recorded run starts with the saved
        // value and not with one just set.
        if (!soundOn) tapNamed("ImgBtn_Effect");
        m_runner.reset();
        // After a restart: every click, pop-up and the first seconds of a song, recorded.
        ASSERT_EQ(launch(kToSettings), 0);
        const std::string file = m_dir.path() + (soundOn ? "/on.wav" : "/off.wav");
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        ASSERT_TRUE(audio.startRecording(file));
        tapNamed("ImgBtn_Rate");
        frames(30);
        tapNamed("ImgBtn_Close");
        frames(30);
        // The first tap leaves the settings for the map, the second leaves the map for the song
        // list.
        tapNamed("ImgBtn_Return");
        tapNamed("ImgBtn_Return");
        frames(30);
        auto* list = running<melodrift::MainScene>();
        ASSERT_NE(list, nullptr);
        // Row 0 of the list is a country row, so the first song is at index 1.
        auto* first = dynamic_cast<melodrift::SongDataCell*>(list->getTableView()->cellAtIndex(1));
        ASSERT_NE(first, nullptr);
        // The search starts at this row's root, so a play button of the same name in another row
        // cannot be taken instead.
        tap(find("ImgBtn_Play", first->getRowRoot()));
        frames(240);
        ASSERT_NE(running<melodrift::GameScene>(), nullptr);
        EXPECT_GT(melodrift::GameManager::getInstance().getTilePlayCount(), 0) << "the song is under way";
        // The recording is stopped before the file is read back, so the samples are complete.
        audio.stopRecording();
        tests::WavData wav;
        ASSERT_TRUE(tests::readWav16(file, wav));
        float loudest = 0.f;
        // Samples swing both ways, so the peak is taken from absolute values: -0.3 counts as 0.3.
        for (float sample : wav.samples) loudest = std::max(loudest, std::fabs(sample));
        // Silence is checked without any tolerance: one sample other than zero, from a click, a
        // pop-up or the song, fails the pass with sound off.
        if (soundOn) EXPECT_GT(loudest, 0.05f);
        else EXPECT_EQ(loudest, 0.f);
        m_runner.reset();
    }
}

TEST_F(Settings, RowsOpenWhatTheyName)
{
    ASSERT_EQ(launch(kToSettings), 0);
    // Kept to compare at the end: the same pointer shows that the last row left this screen in
    // place.
    SettingScene* settings = running<SettingScene>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(textOf("Text_Version"), melodrift::PlatformFunc::getVersionName());
    EXPECT_NE(textOf("Text_Version"), "");

    tapNamed("ImgBtn_Rate");
    EXPECT_NE(find("RateLayer"), nullptr);
    tapNamed("ImgBtn_Close");
    // The layer is given a second to go away before its absence is checked.
    frames(60);
    EXPECT_EQ(find("RateLayer"), nullptr);

    tapNamed("ImgBtn_Privacy");
    // The address is not opened in a test run but written to the log, so the log shows which one
    // the row asked for.
    EXPECT_NE(log().find(std::string("URL not opened: ") + MELODRIFT_PRIVACY_URL), std::string::npos);

    // Checked before the tap, so that the true afterwards can only come from the row.
    EXPECT_FALSE(LocalDataManager::getInstance().getShowCmp());
    tapNamed("ImgBtn_CMP");
    EXPECT_TRUE(LocalDataManager::getInstance().getShowCmp());
    EXPECT_EQ(running<SettingScene>(), settings);
}

// A row's title is read between its icon and the switch or arrow at its end, in every row.
TEST_F(Settings, RowTitlesStandClearOfTheirIconAndOfTheirSwitchOrArrow)
{
    // Portuguese chosen by the player, on the fixture's English device.
    preferences(R"({"novice_step": 2, "user_select_lan_id": 12})");
    ASSERT_EQ(launch(kToSettings), 0);
    // Without this guard a preference that was ignored would have the test measure titles in
    // another language and pass.
    ASSERT_EQ(LocalDataManager::getInstance().getCurUserData().LanguageId, 12);
    // Both corners are converted to world space, which takes in the scale and place of the
    // parents, so nodes under different parents can be compared. A missing node gives an empty
    // rectangle, which the width check below catches for a title.
    const auto box = [](const std::string& name) {
        engine::Node* node = find(name);
        if (!node) return engine::Rect();
        const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 high =
            node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    // Indexed by row - 1: rows 1 and 2 end in a switch, rows 3 to 6 in the arrow of their own
    // number.
    const char* ends[] = {"ImgBtn_Effect", "ImgBtn_Vibration", "Img_Arrow3", "Img_Arrow4", "Img_Arrow5", "Img_Arrow6"};
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        const engine::Rect icon = box("Img_Icon" + std::to_string(row));
        const engine::Rect title = box("Text_Title" + std::to_string(row));
        const engine::Rect end = box(ends[row - 1]);
        ASSERT_GT(title.size.width, 0.f);
        // An icon that ends at 100 needs a title starting at 108 or later, while at its other side
        // the title may touch the switch or arrow.
        EXPECT_GE(title.getMinX(), icon.getMaxX() + 8.f);
        EXPECT_LE(title.getMaxX(), end.getMinX());
    }
}

} // namespace
