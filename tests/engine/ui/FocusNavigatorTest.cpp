// The pad's focus on a bare stage: which buttons a tap could reach (a mask widget or a pop-up's
// own swallowing listener hides those under it), where the d-pad goes, what A presses, and that
// a field asking it to stand aside keeps the pad's buttons.
#include "engine/ui/FocusNavigator.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Layer.h"
#include "tests/support/StageFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Focus : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_scene = stage();
        FocusNavigator::getInstance().attach();
    }
    void TearDown() override
    {
        FocusNavigator::getInstance().detach();
        FocusNavigator::getInstance().setStandAside(nullptr, nullptr);
        StageFixture::TearDown();
    }

    // A 100 x 60 button centred at (x, y) that counts its clicks.
    Widget* button(Node* parent, const std::string& name, float x, float y)
    {
        Widget* b = Widget::create();
        b->setName(name);
        b->setContentSize({100.f, 60.f});
        b->setPosition(x, y);
        b->setTouchEnabled(true);
        b->addClickEventListener([this, name](Ref*) { m_clicks.push_back(name); });
        parent->addChild(b);
        return b;
    }

    static std::vector<std::string> reachable()
    {
        std::vector<std::string> names;
        for (const Widget* w : FocusNavigator::getInstance().reachableButtons()) names.push_back(w->getName());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string focused()
    {
        const Widget* w = FocusNavigator::getInstance().getFocused();
        return w ? w->getName() : "";
    }

    static void press(KeyCode code)
    {
        FocusNavigator::getInstance().onPadButton(code);
        frames(2);
    }

    // A key of the keyboard, down and up, as the window delivers it.
    static void key(KeyCode code)
    {
        InputQueue::getInstance().push(KeyEvent{code, true, 0.0});
        InputQueue::getInstance().push(KeyEvent{code, false, 0.0});
        frames(2);
    }

    Scene* m_scene = nullptr;
    std::vector<std::string> m_clicks;
};

TEST_F(Focus, TheDpadWalksTheButtonsAndAPressesTheFramedOne)
{
    button(m_scene, "TopLeft", 100.f, 1200.f);
    button(m_scene, "TopRight", 600.f, 1200.f);
    button(m_scene, "Middle", 360.f, 640.f);
    button(m_scene, "Bottom", 340.f, 100.f);
    EXPECT_EQ(reachable(), (std::vector<std::string>{"Bottom", "Middle", "TopLeft", "TopRight"}));
    // A first A only shows the focus, on the top-left button.
    press(KeyCode::PadA);
    EXPECT_EQ(focused(), "TopLeft");
    EXPECT_TRUE(m_clicks.empty());
    struct Step {
        KeyCode pad;
        const char* focus;
    };
    // The only button to the left of Bottom is far up, and still the one Left goes to.
    for (const Step& s : {Step{KeyCode::PadRight, "TopRight"}, Step{KeyCode::PadRight, "TopRight"},
                          Step{KeyCode::PadDown, "Middle"}, Step{KeyCode::PadDown, "Bottom"}, Step{KeyCode::PadLeft, "TopLeft"},
                          Step{KeyCode::PadUp, "TopLeft"}, Step{KeyCode::PadDown, "Middle"}}) {
        press(s.pad);
        EXPECT_EQ(focused(), s.focus);
    }
    press(KeyCode::PadA);
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"Middle"}));
}

TEST_F(Focus, AMaskOrAPopUpsOwnListenerHidesTheButtonsUnderIt)
{
    button(m_scene, "Under", 360.f, 640.f);
    button(m_scene, "Aside", 360.f, 100.f);
    // A mask: touch-enabled, no handler of its own, over the middle.
    Widget* mask = Widget::create();
    mask->setContentSize({720.f, 400.f});
    mask->setPosition(360.f, 640.f);
    mask->setTouchEnabled(true);
    m_scene->addChild(mask);
    EXPECT_EQ(reachable(), (std::vector<std::string>{"Aside"}));
    mask->setVisible(false);
    EXPECT_EQ(reachable(), (std::vector<std::string>{"Aside", "Under"}));

    // A pop-up layer that swallows every touch with a listener of its own, with one button.
    Layer* popUp = Layer::create();
    m_scene->addChild(popUp);
    auto* stop = EventListenerTouchOneByOne::create();
    stop->setSwallowTouches(true);
    stop->onTouchBegan = [](Touch*) { return true; };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(stop, popUp);
    button(popUp, "Close", 600.f, 900.f);
    EXPECT_EQ(reachable(), (std::vector<std::string>{"Close"}));
}

TEST_F(Focus, AFieldThatStandsAsideKeepsThePadsButtons)
{
    button(m_scene, "Pause", 60.f, 1220.f);
    bool playing = true;
    FocusNavigator::getInstance().setStandAside(m_scene, [&playing] { return playing; });
    EXPECT_FALSE(FocusNavigator::getInstance().onPadButton(KeyCode::PadA));
    EXPECT_FALSE(FocusNavigator::getInstance().onPadButton(KeyCode::PadDown));
    EXPECT_EQ(focused(), "");
    playing = false;
    EXPECT_TRUE(FocusNavigator::getInstance().onPadButton(KeyCode::PadDown));
    EXPECT_EQ(focused(), "Pause");
}

TEST_F(Focus, TheArrowsAndEnterWalkAsTheDpadAndAUnlessAScreenTakesTheKeys)
{
    button(m_scene, "Top", 100.f, 1200.f);
    button(m_scene, "Bottom", 100.f, 100.f);
    key(KeyCode::Down);
    EXPECT_EQ(focused(), "Top");
    key(KeyCode::Down);
    EXPECT_EQ(focused(), "Bottom");
    key(KeyCode::Enter);
    EXPECT_EQ(m_clicks, (std::vector<std::string>{"Bottom"}));
    // A screen waiting for a key to bind keeps the keyboard; the pad still walks.
    bool binding = true;
    FocusNavigator::getInstance().setKeysAside(m_scene, [&binding] { return binding; });
    key(KeyCode::Up);
    key(KeyCode::Enter);
    EXPECT_EQ(focused(), "Bottom");
    EXPECT_EQ(m_clicks.size(), 1u);
    press(KeyCode::PadUp);
    EXPECT_EQ(focused(), "Top");
    binding = false;
    key(KeyCode::Down);
    EXPECT_EQ(focused(), "Bottom");
    FocusNavigator::getInstance().setKeysAside(nullptr, nullptr);
}

} // namespace
