// The director: fitting the design screen, scene hooks on run, replace, push and pop, the order
// inside a frame, and objects freed at its end.
#include "engine/scene/Director.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "tests/support/StageFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The expected sizes follow from a scale that is the smaller of width / 720 and height / 1280,
// with the win size being the frame divided by it. For 1080x2400 that is min(1.5, 1.875) = 1.5,
// giving 720x1600. A frame wider than tall keeps 720x1280 instead, which is why 1000x1000 and
// 1001x1000 differ so much although they are one pixel apart.
TEST(DirectorFit, ShowAllAgainstTheDesignScreen)
{
    struct Case {
        Size frame;
        Size win;
    };
    const Case cases[] = {
        {{720.f, 1280.f}, {720.f, 1280.f}},
        {{1080.f, 2400.f}, {720.f, 1600.f}},
        {{1536.f, 2048.f}, {960.f, 1280.f}},
        {{432.f, 768.f}, {720.f, 1280.f}},
        {{1080.f, 1920.f}, {720.f, 1280.f}},
        {{1000.f, 1000.f}, {1280.f, 1280.f}},
        // Wider than tall: the design screen between bars.
        {{1001.f, 1000.f}, {720.f, 1280.f}},
        {{1280.f, 720.f}, {720.f, 1280.f}},
    };
    Director& director = Director::getInstance();
    for (const Case& c : cases) {
        director.setFrameSize(c.frame);
        EXPECT_EQ(director.getWinSize(), c.win) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(director.getVisibleSize(), c.win);
    }
    // Window pixels (y down) to design points (y up) and back.
    director.setFrameSize({1080.f, 2400.f});
    // At scale 1.5, pixel (540, 2400) becomes x = 540 / 1.5 = 360 and y = 1600 - 2400 / 1.5 = 0,
    // the bottom edge.
    EXPECT_EQ(director.convertFramePointToDesign({0.f, 0.f}), Vec2(0.f, 1600.f));
    EXPECT_EQ(director.convertFramePointToDesign({540.f, 2400.f}), Vec2(360.f, 0.f));
    EXPECT_EQ(director.convertDesignPointToFrame({360.f, 0.f}), Vec2(540.f, 2400.f));
    // The director is a single shared instance, so without this the tall frame would carry over
    // into tests that run later.
    director.setFrameSize({720.f, 1280.f});
}

// Unlike setFrameSize, fitFrameSize leaves the win size alone and works out only scale and bars.
// At 800x640 the scale is min(800 / 720, 640 / 1280) = 0.5, the picture 360x640 and the left bar
// (800 - 360) / 2 = 220. At 360x1000 the top bar is (1000 - 640) / 2 = 180.
TEST(Director, AResizedWindowKeepsTheWinSizeAndCentresItBetweenBars)
{
    Director& director = Director::getInstance();
    director.setFrameSize({432.f, 768.f});
    // Wider, then narrower than the screen the scenes were laid out for.
    const struct {
        Size frame;
        Vec2 topLeft;
        float scale;
    } cases[] = {
        {{800.f, 640.f}, {220.f, 0.f}, 0.5f},
        {{360.f, 1000.f}, {0.f, 180.f}, 0.5f},
    };
    for (const auto& c : cases) {
        director.fitFrameSize(c.frame);
        EXPECT_EQ(director.getWinSize(), Size(720.f, 1280.f));
        EXPECT_EQ(director.getFitScale(), c.scale);
        EXPECT_EQ(director.convertFramePointToDesign(c.topLeft), Vec2(0.f, 1280.f)) << c.frame.width;
        // Design (720, 0) is the bottom right corner, so it lies 720 * 0.5 by 1280 * 0.5 pixels
        // from the top left one.
        EXPECT_EQ(director.convertDesignPointToFrame({720.f, 0.f}), c.topLeft + Vec2(360.f, 640.f)) << c.frame.width;
    }
    director.setFrameSize({720.f, 1280.f});
    EXPECT_EQ(director.convertFramePointToDesign({0.f, 0.f}), Vec2(0.f, 1280.f));
}

// Kept outside the tests because scenes also write here from their destructor, which runs when the
// last owner lets go and not at a point the test picks.
std::vector<std::string> g_hooks;

// Each override calls the Scene version first and logs afterwards, so an entry means the base
// class has finished its part of that hook. The name is set in create, before the director sees
// the scene, so hook entries carry it.
class HookScene : public Scene {
public:
    static HookScene* create(const std::string& name)
    {
        auto* scene = createAndInit(new HookScene());
        scene->setName(name);
        return scene;
    }
    void onEnter() override
    {
        Scene::onEnter();
        g_hooks.push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        g_hooks.push_back(getName() + ".entered");
    }
    void onExitTransitionDidStart() override
    {
        Scene::onExitTransitionDidStart();
        g_hooks.push_back(getName() + ".leaving");
    }
    void onExit() override
    {
        Scene::onExit();
        g_hooks.push_back(getName() + ".exit");
    }
    void onCovered() override
    {
        Scene::onCovered();
        g_hooks.push_back(getName() + ".covered");
    }
    void onUncovered() override
    {
        Scene::onUncovered();
        g_hooks.push_back(getName() + ".uncovered");
    }
    ~HookScene() override { g_hooks.push_back(getName() + ".freed"); }
};

class DirectorScenes : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        // Cleared after the base SetUp, so whatever was logged up to then does not leak into the
        // first take().
        g_hooks.clear();
    }
    // Returns the log and leaves it empty, so each comparison sees only the hooks since the
    // previous take().
    std::vector<std::string> take() { return std::exchange(g_hooks, {}); }
};

TEST_F(DirectorScenes, HooksInOrderOnRunReplacePushAndPop)
{
    Director& director = Director::getInstance();
    director.runWithScene(HookScene::create("A"));
    EXPECT_EQ(director.getRunningScene(), nullptr) << "takes effect next frame";
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"A.enter", "A.entered"}));
    EXPECT_EQ(director.getRunningScene()->getClassName(), "HookScene");

    director.replaceScene(HookScene::create("B"));
    EXPECT_EQ(director.getRunningScene()->getName(), "A");
    EXPECT_TRUE(take().empty());
    frames(1);
    // The old scene is left and freed before the new one enters, so an entering scene cannot count
    // on anything its predecessor owned.
    EXPECT_EQ(take(), (std::vector<std::string>{"A.leaving", "A.exit", "A.freed", "B.enter", "B.entered"}));

    director.pushScene(HookScene::create("C"));
    frames(1);
    // The scene below is covered, not left: what it built and runs is there when it comes back.
    EXPECT_EQ(take(), (std::vector<std::string>{"B.covered", "C.enter", "C.entered"}));
    EXPECT_EQ(director.getSceneStackSize(), 2u);

    director.popScene();
    frames(1);
    // B gets no second enter, matching the covered hook it got in place of leaving and exit.
    EXPECT_EQ(take(), (std::vector<std::string>{"C.leaving", "C.exit", "C.freed", "B.uncovered"}));
    director.popScene(); // nothing below: ignored
    frames(1);
    EXPECT_EQ(director.getRunningScene()->getName(), "B");
}

TEST_F(DirectorScenes, ACoveredSceneStandsStillAndGoesOnWhereItStopped)
{
    Director& director = Director::getInstance();
    HookScene* below = HookScene::create("B");
    director.runWithScene(below);
    frames(1);
    Node* child = Node::create();
    below->addChild(child);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    // The move lasts 60 frames. Only 6 pass before the scene is covered, so it is still under way
    // and the 30 covered frames would shift the node if actions went on.
    child->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(6);
    EXPECT_EQ(ticks, 6);
    const float x = child->getPositionX();

    director.pushScene(HookScene::create("C"));
    frames(30);
    EXPECT_EQ(ticks, 6);
    EXPECT_FLOAT_EQ(child->getPositionX(), x);
    // Covering pauses timers and actions but does not clear the running state, so isRunning() does
    // not tell whether a scene is on top.
    EXPECT_TRUE(below->isRunning());

    director.popScene();
    frames(3);
    EXPECT_EQ(ticks, 9) << "the frame that uncovers it steps it too";
    EXPECT_GT(child->getPositionX(), x);
    take();

    // Ending everything leaves the covered scene too.
    director.pushScene(HookScene::create("D"));
    frames(1);
    take();
    director.reset();
    // Only the presence of both exits is checked; the order in which the stack is unwound is left
    // open.
    const std::vector<std::string> hooks = take();
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "B.exit"), hooks.end());
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "D.exit"), hooks.end());
}

TEST_F(DirectorScenes, FrameOrderAndStoppedAnimation)
{
    Director& director = Director::getInstance();
    Scene* scene = stage();
    std::vector<std::string> order;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*) {
        order.push_back("input");
        // False declines the touch, so the listener does not claim it.
        return false;
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, scene);
    scene->schedule([&](float) { order.push_back("timer"); }, "t");
    const int id = director.addFrameListener([&](float dt) {
        order.push_back("listener");
        EXPECT_FLOAT_EQ(dt, 1.f / 60.f);
    });
    // The touch and the posted call are both waiting before the frame starts, so the recorded
    // order comes from the frame and not from the order of these lines.
    InputQueue::getInstance().push(TouchEvent{TouchPhase::Began, 1, {10.f, 10.f}, 0.0});
    MainThreadQueue::getInstance().post([&] { order.push_back("queue"); });
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "input", "timer", "queue"}));

    order.clear();
    director.stopAnimation();
    InputQueue::getInstance().push(TouchEvent{TouchPhase::Began, 2, {10.f, 10.f}, 0.0});
    MainThreadQueue::getInstance().post([&] { order.push_back("queue"); });
    frames(1);
    // With animation stopped, frame listeners and posted calls still run, while input and timers
    // do not.
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "queue"}));
    director.startAnimation();
    director.removeFrameListener(id);
    order.clear();
    frames(1);
    // The touch pushed while stopped is not delivered once animation starts again: this frame
    // records the timer alone.
    EXPECT_EQ(order, (std::vector<std::string>{"timer"}));
}

TEST_F(DirectorScenes, UnownedCreateResultsAreFreedAtTheEndOfTheFrame)
{
    Scene* scene = stage();
    // Weak references do not keep their nodes alive, so after the frame only the node held by the
    // scene is left.
    WeakRef<Node> loose(Node::create());
    WeakRef<Node> kept(Node::create());
    scene->addChild(kept.get());
    frames(1);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(kept);
}

} // namespace
