// The shared animations: how long each lasts, where it ends, and when its callback runs.
#include "game/ui/CommonActions.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/core/AccessibilitySettings.h"
#include "game/ui/Decoration.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/StageFixture.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace melodrift;

class CommonActionsTest : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_scene = stage();
    }
    // Being a child of the staged scene is what lets the node's actions advance with frames().
    Node* onStage()
    {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }

    Scene* m_scene = nullptr;
};

TEST_F(CommonActionsTest, FiniteBuildersLastTheirTimesAndEndWhereTheyShouldWithOrWithoutMotion)
{
    struct Case {
        const char* name;
        // A function instead of a finished action, so that both passes below get a new action,
        // made under the motion setting of that pass and wired to that pass's counter.
        std::function<ActionInterval*(const ActionCallback&)> make;
        float duration;
        // The nodes start at scale 1, so 1 is also the right end for builders that leave the scale
        // alone, such as the move.
        float endScale;
        // Expected callbacks, 0 for the builders that take none.
        int calls;
    };
    const std::vector<Case> cases = {
        {"zoom", [](const ActionCallback&) { return CommonZoomAction(2.f); }, 0.2f, 2.f, 0},
        {"show popup", [](const ActionCallback& cb) { return ShowPopupWindow(0.5f, cb); }, 0.40f, 0.5f, 1},
        {"close popup", [](const ActionCallback& cb) { return ClosePopupWindow(1.f, cb); }, 0.25f, 0.f, 1},
        {"star out",
         [](const ActionCallback& cb) {
             return GameStarOutAction({100.f, 200.f}, cb);
         },
         1.3f, 0.28f, 1},
        {"star shadow", [](const ActionCallback&) { return GameStarShadowAction(); }, 0.5f, 1.f, 0},
        {"bonus", [](const ActionCallback& cb) { return GameBonusAction(cb); }, 2.1f, 0.f, 1},
        {"bonus coin",
         [](const ActionCallback& cb) {
             return GameBonusCoinAction({5.f, 6.f}, cb);
         },
         0.25f, 0.4f, 1},
        {"reward tab 2", [](const ActionCallback& cb) { return RewardTabBtnAction(2, cb); }, 1.1f, 1.f, 1},
        {"coin cost", [](const ActionCallback&) { return CoinCostAction(); }, 0.25f, 1.f, 0},
        {"move by",
         [](const ActionCallback&) {
             return CommonMoveByAction(0.25f, {30.f, 0.f});
         },
         0.25f, 1.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // No node runs this action, so the RefPtr holds it while the test steps it by hand.
        RefPtr<ActionInterval> action(c.make([&] { ++calls; }));
        EXPECT_NEAR(action->getDuration(), c.duration, 1e-4f);
        RefPtr<Node> node(Node::create());
        action->startWithTarget(node.get());
        // A first step of zero starts the clock, and the next two land 0.01 s before and after the
        // end. For the popup of 0.40 s that is 0.39 s, not done, and 0.41 s, done.
        action->step(0.f);
        action->step(c.duration - 0.01f);
        EXPECT_FALSE(action->isDone());
        action->step(0.02f);
        EXPECT_TRUE(action->isDone());
        EXPECT_NEAR(node->getScaleX(), c.endScale, 1e-4f);
        EXPECT_EQ(calls, c.calls);
    }

    // With reduced motion: the same lengths, ends and callbacks, the callbacks no earlier, and no
    // bounce on the way (never beyond where it starts or ends) nor any flight.
    tests::GameSandbox sandbox;
    AccessibilitySettings::setReducedMotion(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("reduced motion: ") + c.name);
        int calls = 0;
        RefPtr<ActionInterval> action(c.make([&] { ++calls; }));
        EXPECT_NEAR(action->getDuration(), c.duration, 1e-4f);
        RefPtr<Node> node(Node::create());
        action->startWithTarget(node.get());
        // The range between start and end scale: 1 to 2 for the zoom, 0 to 1 for the closing
        // popup. A bounce such as the popup's usual overshoot would leave it.
        const float low = std::min(1.f, c.endScale), high = std::max(1.f, c.endScale);
        std::set<float> xs;
        // Runs at 60 steps a second and stops at least 0.02 s short of the end, so a callback seen
        // here came early. At 0.25 s the last step is at 13/60, about 0.217 s.
        for (float t = 0.f; t < c.duration - 0.02f; t += 1.f / 60.f) {
            action->step(t == 0.f ? 0.f : 1.f / 60.f);
            EXPECT_GE(node->getScaleX(), low - 1e-4f) << t;
            EXPECT_LE(node->getScaleX(), high + 1e-4f) << t;
            xs.insert(node->getPositionX());
        }
        EXPECT_EQ(calls, 0) << "not before its time";
        // Two places are allowed, the start and the end, so a jump passes. A slide would leave a
        // different x at nearly each step.
        EXPECT_LE(xs.size(), 2u) << "no flight";
        // Long enough to cross the end from where the loop stopped: 0.217 + 0.05 is 0.267 s, past
        // 0.25 s.
        action->step(0.05f);
        EXPECT_TRUE(action->isDone());
        EXPECT_NEAR(node->getScaleX(), c.endScale, 1e-4f);
        EXPECT_EQ(calls, c.calls);
    }
    AccessibilitySettings::setReducedMotion(false);
}

TEST_F(CommonActionsTest, ShowPopupWindowCallsBackAtFortyHundredths)
{
    Node* node = onStage();
    node->setScale(0.f);
    int calls = 0;
    node->runAction(ShowPopupWindow(1.f, [&] { ++calls; }));
    // The peak of the bounce, a tenth above the requested scale, before it settles back to 1.
    frames(9); // 0.15 s
    EXPECT_NEAR(node->getScale(), 1.1f, 1e-3f);
    frames(14); // 0.383 s
    EXPECT_EQ(calls, 0);
    // 25 frames make 0.417 s, the first check after the 0.40 s mark.
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getScale(), 1.f);
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(CommonActionsTest, OptionalCallbacksMayBeEmptyAndGameCallbacksAreAlwaysThere)
{
    Node* node = onStage();
    // Three actions run on one node at once. The longest takes 0.40 s, so after 30 frames (0.5 s)
    // they must have finished and left the node's list of running actions.
    node->runAction(ShowPopupWindow(1.f, nullptr));
    node->runAction(CommonFadeInAction(0.1f, nullptr));
    node->runAction(GameBonusCoinAction({1.f, 1.f}, nullptr));
    frames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getOpacity(), 255);

    int calls = 0;
    node->runAction(CommonFadeInAction(0.1f, [&] { ++calls; }));
    node->runAction(GameStarOutAction({0.f, 0.f}, [&] { ++calls; }));
    // 90 frames are 1.5 s, enough for the 1.3 s of the star.
    frames(90);
    EXPECT_EQ(calls, 2);
}

TEST_F(CommonActionsTest, StarsTwinkleInTurnOnAFiveSecondCycle)
{
    std::vector<Node*> stars;
    for (int i = 0; i < 3; ++i) {
        Node* star = Node::create();
        star->setOpacity(0);
        m_scene->addChild(star);
        star->runAction(CommonStarBlinkAction(i));
        stars.push_back(star);
    }
    // At 0.5 s + i the i-th star is at its brightest, the others dark.
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int i = 0; i < 3; ++i) {
            // The first wait is 0.5 s and the others 1 s, giving peaks at 0.5, 1.5 and 2.5 s. The
            // pause of 2 s below leads to 4.5 s, so the next wait lands on 5.5 s, the first star's
            // peak one cycle later.
            frames(cycle == 0 && i == 0 ? 30 : 60);
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(stars[j]->getOpacity(), i == j ? 255 : 0, 10) << cycle << i << j;
        }
        frames(120); // the rest of the 5 s
    }
}

TEST_F(CommonActionsTest, LoopingMovesComeBackToTheirStart)
{
    Node* node = onStage();
    node->setPosition(50.f, 60.f);
    node->runAction(GameStartAction());
    frames(27); // one hop: 0.45 s
    EXPECT_NEAR(node->getPositionY(), 60.f, 1e-3f);
    // Five frames into the second hop the node is off the ground again, so the action repeats.
    frames(5);
    EXPECT_GT(node->getPositionY(), 60.f);

    Node* hand = onStage();
    hand->runAction(NoviceRightHandAction());
    // The hand is furthest out after 0.25 s, moved by 20 and grown by a tenth, and is back at its
    // start by 0.75 s.
    frames(15);
    EXPECT_NEAR(hand->getPositionX(), 20.f, 1e-3f);
    EXPECT_NEAR(hand->getScale(), 1.1f, 1e-3f);
    frames(30);
    EXPECT_NEAR(hand->getPositionX(), 0.f, 1e-3f);
    EXPECT_NEAR(hand->getScale(), 1.f, 1e-3f);

    Node* ad = onStage();
    // The argument is the resting scale of the pulse: 2 swells to 2.3 at half a second and returns
    // to 2 at a full one.
    ad->runAction(ReliveAdBtnAction(2.f));
    frames(30);
    EXPECT_NEAR(ad->getScale(), 2.3f, 1e-3f);
    frames(30);
    EXPECT_NEAR(ad->getScale(), 2.f, 1e-3f);
}

// The loops that decorate a screen, each on a node at rest, as the motion setting goes off, on and off.
TEST_F(CommonActionsTest, LoopingDecorationsHoldTheirRestWhileMotionIsReducedAndMoveWhenItIsNot)
{
    tests::GameSandbox sandbox;
    struct Case {
        const char* name;
        std::function<Action*()> make;
    };
    const std::vector<Case> cases = {
        {"ad button pulse", [] { return CommonAdBtnScaleAction(); }},
        {"start hop", [] { return GameStartAction(); }},
        {"relive pulse", [] { return ReliveAdBtnAction(1.f); }},
        {"tutorial hand", [] { return NoviceRightHandAction(); }},
        {"spinning rays", [] { return Decoration::create(RepeatForever::create(RotateBy::create(0.2f, 10.f))); }},
    };
    // The values are compared exactly, so the slightest drift in place, scale or rotation counts
    // as movement.
    const auto pose = [](const Node* node) {
        return std::vector<float>{node->getPositionX(), node->getPositionY(), node->getScaleX(), node->getScaleY(),
                                  node->getRotation()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccessibilitySettings::setReducedMotion(true);
        Node* node = onStage();
        node->setPosition(50.f, 60.f);
        // Taken before the action starts, so a jump on its first frame would be noticed as well.
        const std::vector<float> rest = pose(node);
        node->runAction(c.make());
        bool moved = false;
        for (int frame = 0; frame < 90; ++frame) {
            frames(1);
            moved = moved || pose(node) != rest;
        }
        EXPECT_FALSE(moved) << "still while reduced";
        // The same running action has to notice the change, as nothing is started again here.
        AccessibilitySettings::setReducedMotion(false);
        for (int frame = 0; frame < 60; ++frame) {
            frames(1);
            moved = moved || pose(node) != rest;
        }
        EXPECT_TRUE(moved) << "moving once motion is back";
        // Switched on half way through a loop: back at rest at once.
        frames(7);
        AccessibilitySettings::setReducedMotion(true);
        // One frame is all the action gets to put the node back exactly where it was.
        frames(1);
        EXPECT_EQ(pose(node), rest);
        // The action holds still but does not end. If it finished under reduced motion, it could
        // not move again when motion returns.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
    // The last case leaves motion reduced, so the setting is put back here.
    AccessibilitySettings::setReducedMotion(false);
}

} // namespace
