// The menus driven by a gamepad through the automation layer: the d-pad puts a frame on a
// button and moves it, A presses the framed button, B goes back, a pop-up's buttons hide those
// under it, and a touch takes the frame away.
#include "tests/game/menus/MenuFixture.h"

#include "desktop/InputTranslator.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/TableView.h"
#include "game/core/AccessibilitySettings.h"
#include "game/localisation/KeyBindingScene.h"
#include "game/localisation/SettingScene.h"

namespace {

using engine::FocusNavigator;

// Feeds pad events into the input queue and reads the result from FocusNavigator: which widget has
// the focus and where its frame stands. Each test launches with a script whose "pad down" gives
// the first focus, then goes on with press(), which queues a button and runs the frames that
// handle it. The tests follow the focus between buttons, across screens, through scrolling lists
// and into a pop-up.
constexpr const char* kToSettings = "wait-scene MainScene 2\nframes 30\ntap-node ImgBtn_Map\nwait-scene WorldScene 2\n"
                                    "tap-node ImgBtn_Set\nwait-scene SettingScene 2\n";

class PadFocus : public tests::MenuFixture {
protected:
    // A pad button as the pad edge delivers it, and the frames its press takes.
    static void press(engine::KeyCode code)
    {
        // Down and up are queued together and the frames run afterwards, so the whole press is
        // over before the caller reads the focus.
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, true, 0.0});
        engine::InputQueue::getInstance().push(engine::KeyEvent{code, false, 0.0});
        frames(3);
    }

    static std::string focused()
    {
        const engine::Widget* widget = FocusNavigator::getInstance().getFocused();
        // With no focus this gives an empty name, so a comparison fails with a message instead of
        // reading through null.
        return widget ? widget->getName() : "";
    }

    // The frame stands round the focused button.
    static void expectFrameOnFocus()
    {
        const engine::Node* frame = FocusNavigator::getInstance().getFrame();
        const engine::Widget* widget = FocusNavigator::getInstance().getFocused();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(widget, nullptr);
        const engine::Size size = widget->getContentSize();
        // Button and frame may hang under different parents, so their centres are compared in
        // world space.
        const engine::Vec2 centre = widget->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        const engine::Size box = frame->getContentSize();
        const engine::Vec2 corner = frame->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        EXPECT_NEAR(corner.x + box.width * 0.5f, centre.x, 1.f);
        EXPECT_NEAR(corner.y + box.height * 0.5f, centre.y, 1.f);
        // The frame has to be wider than the button as drawn: a button 100 wide at scale 0.5 needs
        // a frame wider than 50.
        EXPECT_GT(box.width, size.width * widget->getScaleX());
    }
};

TEST_F(PadFocus, TheDpadMovesAFramedFocusAPressesAndBGoesBack)
{
    // The frame is hidden until the first pad press, even though the screen is already up.
    ASSERT_EQ(launch(std::string(kToSettings) + "expect-node Img_PadFocus hidden\n"
                                                "pad down\nexpect-node Img_PadFocus visible\n"),
              0);
    // The first press frames the top-left button.
    EXPECT_EQ(focused(), "ImgBtn_Return");
    expectFrameOnFocus();
    using engine::KeyCode;
    struct Step {
        KeyCode button;
        const char* focus;
    };
    // The second PadRight finds nothing further right and must leave the focus where it is. The
    // two ups then retrace the two downs.
    for (const Step& s : {Step{KeyCode::PadRight, "ImgBtn_Keys"}, Step{KeyCode::PadRight, "ImgBtn_Keys"},
                          Step{KeyCode::PadDown, "ImgBtn_Effect"}, Step{KeyCode::PadDown, "ImgBtn_Vibration"},
                          Step{KeyCode::PadUp, "ImgBtn_Effect"}, Step{KeyCode::PadUp, "ImgBtn_Keys"}}) {
        press(s.button);
        EXPECT_EQ(focused(), s.focus);
        expectFrameOnFocus();
    }
    press(KeyCode::PadA);
    ASSERT_NE(running<melodrift::KeyBindingScene>(), nullptr);
    // A new screen: the next move frames its top-left button.
    press(KeyCode::PadDown);
    EXPECT_EQ(focused(), "ImgBtn_Return");
    press(KeyCode::PadDown);
    EXPECT_EQ(focused(), "ImgBtn_Column1");
    press(KeyCode::PadA);
    // The pressed button is ImgBtn_Column1, which the scene counts as column 0.
    EXPECT_EQ(running<melodrift::KeyBindingScene>()->getWaitingColumn(), 0);
    // B must leave the screen even while a column is waiting for a key.
    press(KeyCode::PadB);
    // Gives the change of scene time to finish before the running scene is read.
    frames(30);
    ASSERT_NE(running<melodrift::SettingScene>(), nullptr);
    // A touch puts the pad down.
    press(KeyCode::PadDown);
    // Makes sure there is a frame to lose; otherwise the null check after the touch would prove
    // nothing.
    ASSERT_NE(FocusNavigator::getInstance().getFrame(), nullptr);
    desktop::InputTranslator::pushTouch(engine::TouchPhase::Began, 7, {360.f, 20.f});
    desktop::InputTranslator::pushTouch(engine::TouchPhase::Ended, 7, {360.f, 20.f});
    frames(2);
    EXPECT_EQ(FocusNavigator::getInstance().getFrame(), nullptr);
}

TEST_F(PadFocus, MovingPastTheLastShownButtonOfAListScrollsItOn)
{
    ASSERT_EQ(launch(std::string(kToSettings) + "pad down\n"), 0);
    using engine::KeyCode;
    // The comfort switches end the settings list, below its first view.
    const auto pressUntil = [](KeyCode button, const std::string& name) {
        // Stops after 30 presses so that an unreachable button cannot hang the test. The focus
        // reached is returned, so a failure shows where the walk ended.
        for (int i = 0; i < 30 && focused() != name; ++i) press(button);
        return focused();
    };
    EXPECT_EQ(pressUntil(KeyCode::PadDown, "ImgBtn_Captions"), "ImgBtn_Captions");
    expectFrameOnFocus();
    press(KeyCode::PadDown);
    // Pressing on at the end neither wraps round nor drops the focus.
    EXPECT_EQ(focused(), "ImgBtn_Captions") << "the list's end";
    // Switches the option on, which shows that a button scrolled into view can be pressed as well
    // as framed.
    press(KeyCode::PadA);
    EXPECT_TRUE(melodrift::AccessibilitySettings::getStrongCaptions());
    EXPECT_EQ(pressUntil(KeyCode::PadUp, "ImgBtn_Effect"), "ImgBtn_Effect") << "and back up to the first row";
    expectFrameOnFocus();
    // The setting is reached through static calls and not through this fixture, so it is put back
    // for later tests.
    melodrift::AccessibilitySettings::setStrongCaptions(false);
}

TEST_F(PadFocus, APopUpsButtonsHideThoseUnderIt)
{
    ASSERT_EQ(launch(std::string(kToSettings) + "tap-node ImgBtn_Language\nwait-node ImgBtn_Close 2\npad down\n"), 0);
    const std::vector<engine::Widget*> reachable = FocusNavigator::getInstance().reachableButtons();
    // With an empty list the loop below would pass without checking a single button.
    ASSERT_FALSE(reachable.empty());
    for (const engine::Widget* button : reachable) {
        EXPECT_NE(button->getName(), "ImgBtn_Return");
        EXPECT_NE(button->getName(), "ImgBtn_Keys");
    }
    EXPECT_FALSE(focused().empty());
}

TEST_F(PadFocus, DownPastTheLastButtonOnScreenTurnsTheListUnderIt)
{
    ASSERT_EQ(launch(std::string(ToList) + "pad down\n"), 0);
    // Searches the tree depth first. It is a std::function because the lambda has to call itself
    // by name.
    const std::function<engine::TableView*(engine::Node*)> table = [&](engine::Node* node) -> engine::TableView* {
        if (auto* found = dynamic_cast<engine::TableView*>(node)) return found;
        for (engine::Node* child : node->getChildren())
            if (engine::TableView* found = table(child)) return found;
        return nullptr;
    };
    engine::TableView* songs = table(scene());
    ASSERT_NE(songs, nullptr);
    const float before = songs->getContentOffset().y;
    // Far more presses than one view should need, so the focus runs past the last visible button
    // and the list has to turn.
    for (int i = 0; i < 30; ++i) press(engine::KeyCode::PadDown);
    EXPECT_NE(songs->getContentOffset().y, before);
    EXPECT_FALSE(focused().empty());
    const float turned = songs->getContentOffset().y;
    for (int i = 0; i < 30; ++i) press(engine::KeyCode::PadUp);
    // Compared with the turned offset and not the first one: the list has to move again, but need
    // not return exactly to its start.
    EXPECT_NE(songs->getContentOffset().y, turned);
}

} // namespace
