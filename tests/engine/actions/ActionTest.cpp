// Actions under fixed frame times: sequences and repeats that end on time and carry leftover
// time, end values, easing ends, tags and stopping from inside callbacks.
#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

#include "tests/support/StageFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Actions : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_scene = stage();
        m_node = Node::create();
        m_scene->addChild(m_node);
    }

    // Frames until the node has no running actions; -1 if still running after max.
    int framesUntilIdle(int max = 600)
    {
        for (int i = 1; i <= max; ++i) {
            frames(1);
            if (m_node->getNumberOfRunningActions() == 0) return i;
        }
        return -1;
    }

    Scene* m_scene = nullptr;
    Node* m_node = nullptr;
};

TEST_F(Actions, SequenceOfScalesEndsOnTimeAndCarriesLeftoverTime)
{
    // The pop-up opening: 0.15 + 0.08 + 0.17 = 0.40 s = 24 frames.
    int doneFrame = -1;
    int frame = 0;
    m_node->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.08f, 0.9f), ScaleTo::create(0.17f, 1.f),
                                       CallFunc::create([&] { doneFrame = frame; })));
    for (frame = 1; frame <= 30; ++frame) frames(1);
    EXPECT_NEAR(doneFrame, 24, 1);
    EXPECT_FLOAT_EQ(m_node->getScale(), 1.f);

    // With 0.1 s frames the first step ends mid-frame; the rest of that frame goes to the second.
    m_node->setScale(0.f);
    m_node->runAction(Sequence::create(ScaleTo::create(0.15f, 1.f), ScaleTo::create(1.f, 2.f)));
    frames(1, 0.1f);
    EXPECT_NEAR(m_node->getScale(), 2.f / 3.f, 1e-4);
    frames(1, 0.1f); // 0.2 s: 0.05 s into the second step
    EXPECT_NEAR(m_node->getScale(), 1.05f, 1e-4);
}

TEST_F(Actions, DurationsOfComposites)
{
    struct Case {
        const char* what;
        std::function<Action*()> make; // made when run: create() results last one frame
        int frames;
    };
    const Case cases[] = {
        {"move by 0.5 s",
         [] {
             return MoveBy::create(0.5f, {10.f, 0.f});
         },
         30},
        {"together: longest wins",
         [] {
             return Spawn::create(MoveBy::create(0.25f, {0.f, 25.f}), FadeOut::create(0.5f));
         },
         30},
        {"repeat 3 x 0.2 s", [] { return Repeat::create(RotateBy::create(0.2f, 90.f), 3); }, 36},
        {"delay then call", [] { return Sequence::create(DelayTime::create(1.f), CallFunc::create([] {})); }, 60},
        {"eased", [] { return EaseBounceIn::create(ScaleTo::create(0.1f, 1.2f)); }, 6},
        {"double speed", [] { return Speed::create(DelayTime::create(0.5f), 2.f); }, 15},
    };
    for (const Case& c : cases) {
        m_node->runAction(c.make());
        EXPECT_NEAR(framesUntilIdle(), c.frames, 1) << c.what;
    }
}

TEST_F(Actions, EndValuesAndBlinkRestoresVisibility)
{
    m_node->setPosition(100.f, 100.f);
    m_node->setRotation(350.f);
    m_node->runAction(Spawn::create(MoveTo::create(0.3f, {0.f, 50.f}), RotateTo::create(0.3f, 10.f), FadeTo::create(0.3f, 128),
                                    Blink::create(0.3f, 3)));
    frames(9);
    EXPECT_FALSE(m_node->getPosition() == Vec2(0.f, 50.f));
    framesUntilIdle();
    EXPECT_EQ(m_node->getPosition(), Vec2(0.f, 50.f));
    EXPECT_NEAR(std::fmod(m_node->getRotation(), 360.f), 10.f, 1e-3) << "the short way round";
    EXPECT_EQ(m_node->getOpacity(), 128);
    EXPECT_TRUE(m_node->isVisible());

    // Repeated move-bys add up.
    m_node->runAction(Repeat::create(MoveBy::create(0.1f, {10.f, 0.f}), 4));
    framesUntilIdle();
    EXPECT_NEAR(m_node->getPositionX(), 40.f, 1e-3);
}

TEST_F(Actions, EasingCurvesKeepTheirEnds)
{
    float (*const curves[])(float) = {easing::quadIn,         easing::quadOut,    easing::quadInOut, easing::cubicIn,
                                      easing::cubicOut,       easing::sineIn,     easing::sineInOut, easing::exponentialIn,
                                      easing::exponentialOut, easing::backIn,     easing::backOut,   easing::bounceIn,
                                      easing::bounceOut,      easing::bounceInOut};
    for (auto curve : curves) {
        EXPECT_NEAR(curve(0.f), 0.f, 1e-3);
        EXPECT_NEAR(curve(1.f), 1.f, 1e-3);
    }
    EXPECT_LT(easing::bounceIn(0.5f), 0.5f);
    EXPECT_LT(easing::backIn(0.2f), 0.f) << "backs off first";
    EXPECT_NEAR(easing::elasticOut(1.f), 1.f, 1e-4);
}

TEST_F(Actions, EasingCurvesPassThroughTheirKnownPoints)
{
    // Values from the curves' formulas worked by hand. The in-out curves are checked on both
    // sides of their middle and the bounce at the joints of its arcs, where each arc touches 1.
    struct Case {
        const char* name;
        float (*curve)(float);
        float t, expected;
    };
    const float j1 = 1.f / 2.75f, j2 = 2.f / 2.75f, j3 = 2.5f / 2.75f;
    const Case cases[] = {
        {"quadIn", easing::quadIn, 0.5f, 0.25f},
        {"quadOut", easing::quadOut, 0.5f, 0.75f},
        {"quadInOut", easing::quadInOut, 0.25f, 0.125f},
        {"quadInOut", easing::quadInOut, 0.75f, 0.875f},
        {"cubicIn", easing::cubicIn, 0.5f, 0.125f},
        {"cubicOut", easing::cubicOut, 0.5f, 0.875f},
        {"cubicInOut", easing::cubicInOut, 0.25f, 0.0625f},
        {"cubicInOut", easing::cubicInOut, 0.75f, 0.9375f},
        {"sineIn", easing::sineIn, 0.5f, 0.2928932f},
        {"sineOut", easing::sineOut, 0.5f, 0.7071068f},
        {"sineInOut", easing::sineInOut, 0.25f, 0.1464466f},
        {"exponentialIn", easing::exponentialIn, 0.5f, 0.03125f},
        {"exponentialOut", easing::exponentialOut, 0.5f, 0.96875f},
        {"exponentialInOut", easing::exponentialInOut, 0.25f, 0.015625f},
        {"exponentialInOut", easing::exponentialInOut, 0.75f, 0.984375f},
        {"backIn", easing::backIn, 0.5f, -0.0876975f},
        {"backOut", easing::backOut, 0.5f, 1.0876975f},
        {"bounceOut", easing::bounceOut, 0.25f, 0.47265625f},
        {"bounceOut", easing::bounceOut, j1 - 1e-4f, 1.f},
        {"bounceOut", easing::bounceOut, j1, 1.f},
        {"bounceOut", easing::bounceOut, 0.5f, 0.765625f},
        {"bounceOut", easing::bounceOut, j2 - 1e-4f, 1.f},
        {"bounceOut", easing::bounceOut, j2, 1.f},
        {"bounceOut", easing::bounceOut, j3 - 1e-4f, 1.f},
        {"bounceOut", easing::bounceOut, j3, 1.f},
        {"bounceOut", easing::bounceOut, 0.95f, 0.98453125f},
        {"bounceIn", easing::bounceIn, 0.5f, 0.234375f},
        {"bounceInOut", easing::bounceInOut, 0.25f, 0.1171875f},
        {"bounceInOut", easing::bounceInOut, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 1e-3) << c.name << " at " << c.t;
    // The default elastic period 0.3: the wave's crest after the first overshoot.
    EXPECT_NEAR(easing::elasticOut(0.5f, 0.3f), 1.015625f, 1e-4);
    EXPECT_NEAR(easing::elasticIn(0.5f, 0.3f), -0.015625f, 1e-4);
    EXPECT_NEAR(easing::powerIn(0.5f, 3.f), 0.125f, 1e-5);
    EXPECT_NEAR(easing::powerOut(0.125f, 3.f), 0.5f, 1e-5);
}

TEST_F(Actions, RepeatForeverKeepsItsRhythm)
{
    // The star twinkle: a 5 s cycle of delay i, fade in 0.5, fade out 0.5, delay 4 - i.
    int cycles = 0;
    m_node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.f), FadeIn::create(0.5f), FadeOut::create(0.5f),
                                                             DelayTime::create(3.f), CallFunc::create([&] { ++cycles; }))));
    frames(60 * 20 + 1);
    EXPECT_EQ(cycles, 4);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, TagsAndStoppingFromCallbacks)
{
    Action* press = ScaleTo::create(0.05f, 0.95f);
    press->setTag(10001);
    m_node->runAction(press);
    m_node->runAction(MoveBy::create(1.f, {1.f, 0.f}));
    EXPECT_EQ(m_node->getActionByTag(10001), press);
    m_node->stopActionByTag(10001);
    EXPECT_EQ(m_node->getActionByTag(10001), nullptr);
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 1u);

    // A callback that removes its own node ends every action of it, and the node goes away.
    WeakRef<Node> weak(m_node);
    bool after = false;
    m_node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    m_node->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { after = true; })));
    frames(20);
    EXPECT_FALSE(weak);
    EXPECT_FALSE(after) << "the stopped sequence did not run on";

    // A node off stage keeps its actions paused until it returns.
    Node* node = Node::create();
    m_scene->addChild(node);
    node->runAction(MoveBy::create(0.5f, {50.f, 0.f}));
    node->retain();
    node->removeFromParentAndCleanup(false);
    frames(60);
    EXPECT_EQ(node->getPositionX(), 0.f);
    m_scene->addChild(node);
    node->release();
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3);
}

} // namespace
