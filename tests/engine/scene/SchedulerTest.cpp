// The scheduler under fixed frame times: timing, order, keys and pause, changes from inside
// callbacks, the virtual clock, and nodes off the stage.
#include "engine/scene/Scheduler.h"

#include "engine/platform/Clock.h"
#include "tests/support/StageFixture.h"

#include <string>
#include <vector>

using engine::Scheduler;

namespace {

constexpr float Frame = 1.f / 60.f;

// Frame numbers (1-based) at which a timer fired.
std::vector<int> firingFrames(float interval, unsigned repeat, float delay, int frames)
{
    Scheduler scheduler;
    std::vector<int> fired;
    int frame = 0;
    int target = 0;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &target, interval, repeat, delay, false, "t");
    for (frame = 1; frame <= frames; ++frame) scheduler.update(Frame);
    return fired;
}

// The repeat count is the number of firings after the first. A delay of 0.1 s is 6 frames and an
// interval of 0.05 s is 3, so a repeat of 2 fires at 6, 9 and 12. The table looks at 6 frames
// only, hence its single 6; the 60-frame run below shows all three and that no fourth follows.
TEST(Scheduler, TimingUnderFixedDt)
{
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"every frame", 0.f, Scheduler::RepeatForever, 0.f, {1, 2, 3, 4, 5, 6}},
        {"half second forever", 0.5f, Scheduler::RepeatForever, 0.f, {}},
        {"one-shot after 0.1 s", 0.f, 0, 0.1f, {6}},
        {"every 0.05 s, twice more after a 0.1 s delay", 0.05f, 2, 0.1f, {6}},
    };
    for (const Case& c : cases) EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, 6), c.expected) << c.what;
    EXPECT_EQ(firingFrames(0.5f, Scheduler::RepeatForever, 0.f, 90), (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(firingFrames(0.05f, 2, 0.1f, 60), (std::vector<int>{6, 9, 12}));
    // A long frame catches an interval timer up rather than losing ticks.
    Scheduler scheduler;
    int target = 0, count = 0;
    scheduler.schedule([&](float) { ++count; }, &target, 0.1f, false, "t");
    scheduler.update(0.35f);
    // 0.35 s holds three whole intervals of 0.1 s, so one update makes three calls.
    EXPECT_EQ(count, 3);
}

TEST(Scheduler, OrderIsTimersThenUpdatesByPriority)
{
    Scheduler scheduler;
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    scheduler.scheduleUpdate([&](float) { order.push_back("update+5"); }, &a, 5, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("update-1"); }, &b, -1, false);
    scheduler.schedule([&](float) { order.push_back("timer1"); }, &c, 0.f, false, "one");
    scheduler.schedule([&](float) { order.push_back("timer2"); }, &c, 0.f, false, "two");
    scheduler.update(Frame);
    // Timers run first although they were scheduled last, in the order they were added; updates
    // follow from the lowest priority number up.
    EXPECT_EQ(order, (std::vector<std::string>{"timer1", "timer2", "update-1", "update+5"}));
}

// Both targets use the key "tick", so this also shows that a timer is identified by key and target
// together: removing a's leaves b's in place.
TEST(Scheduler, KeyedUnscheduleAndPause)
{
    Scheduler scheduler;
    int a = 0, b = 0;
    int firedA = 0, firedB = 0;
    scheduler.schedule([&](float) { ++firedA; }, &a, 0.f, false, "tick");
    scheduler.schedule([&](float) { ++firedB; }, &b, 0.f, false, "tick");
    scheduler.update(Frame);
    scheduler.unschedule("tick", &a);
    EXPECT_FALSE(scheduler.isScheduled("tick", &a));
    EXPECT_TRUE(scheduler.isScheduled("tick", &b));
    scheduler.pauseTarget(&b);
    scheduler.update(Frame);
    EXPECT_EQ(firedA, 1);
    EXPECT_EQ(firedB, 1);
    scheduler.resumeTarget(&b);
    scheduler.update(Frame);
    EXPECT_EQ(firedB, 2);
    scheduler.unscheduleAllForTarget(&b);
    scheduler.update(Frame);
    EXPECT_EQ(firedB, 2);
}

TEST(Scheduler, ChangesFromInsideACallbackAreSafe)
{
    Scheduler scheduler;
    int target = 0;
    std::vector<std::string> log;
    // Unschedules itself and a later timer, and schedules a new one that starts next frame.
    scheduler.schedule(
        [&](float) {
            log.push_back("first");
            // The callback goes on using its captures after unscheduling itself, so the scheduler
            // has to keep the function alive until the call returns.
            scheduler.unschedule("first", &target);
            scheduler.unschedule("second", &target);
            scheduler.schedule([&](float) { log.push_back("third"); }, &target, 0.f, false, "third");
        },
        &target, 0.f, false, "first");
    scheduler.schedule([&](float) { log.push_back("second"); }, &target, 0.f, false, "second");
    scheduler.update(Frame);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    scheduler.update(Frame);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    // Rescheduling the running key from its own callback replaces it cleanly.
    int runs = 0;
    scheduler.schedule(
        [&](float) {
            ++runs;
            scheduler.schedule([&](float) { runs += 10; }, &target, 0.f, false, "again");
        },
        &target, 0.f, false, "again");
    scheduler.update(Frame);
    scheduler.update(Frame);
    // The first frame adds 1 and the second adds 10. A replacement that ran in the frame it was
    // scheduled, or an old timer that survived, would push the sum past 11.
    EXPECT_EQ(runs, 11);
}

class NodeScheduling : public testsupport::StageFixture {};

TEST_F(NodeScheduling, TimersKeepStepWithTheVirtualClock)
{
    // As headless runs do: the clock advances first in every frame, by the frame's dt.
    engine::Clock& clock = engine::Clock::getInstance();
    clock.useVirtual(1'700'000'000.0);
    engine::Director::getInstance().addFrameListener([&](float dt) { clock.advance(dt); });
    engine::Scene* scene = stage();
    std::vector<double> seen;
    // Delay 2, interval 0.5 and repeat 3 give four firings, near 2, 2.5, 3 and 3.5 s. The 300
    // frames span 5 s, so a fifth would be noticed.
    scene->schedule([&](float) { seen.push_back(clock.now() - 1'700'000'000.0); }, 0.5f, 3, 2.f, "tick");
    frames(60 * 5);
    // An assertion that stops the test, since the loop below indexes four entries.
    ASSERT_EQ(seen.size(), 4u);
    const double expected[] = {2.0 + 1.0 / 60, 2.5 + 1.0 / 60, 3.0 + 1.0 / 60, 3.5 + 1.0 / 60};
    // Centred one frame late with a tolerance of one frame, this accepts a firing from the due
    // time up to two frames after it.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], expected[i], 1.0 / 60 + 1e-6) << i;
    // The clock is shared by the whole process, so real time is put back for later tests.
    clock.useReal();
}

TEST_F(NodeScheduling, OffStageNodesWaitAndRemovalFromOwnCallbackIsSafe)
{
    engine::Scene* scene = stage();
    engine::Node* node = engine::Node::create();
    // Without an owner the node would be freed at the end of the first frame. The extra reference
    // is given up once the scene holds the node, and the same is done around the removal further
    // down.
    node->retain();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    frames(2);
    EXPECT_EQ(ticks, 0) << "not on stage yet";
    scene->addChild(node);
    node->release();
    frames(2);
    EXPECT_EQ(ticks, 2);
    node->retain();
    // False keeps the timers: they are paused while the node is off stage and go on when it
    // returns.
    node->removeFromParentAndCleanup(false);
    EXPECT_TRUE(node->isScheduled("tick"));
    frames(2);
    EXPECT_EQ(ticks, 2) << "off stage: paused";
    scene->addChild(node);
    node->release();
    frames(1);
    EXPECT_EQ(ticks, 3) << "back on stage: resumed";

    engine::WeakRef<engine::Node> weak(node);
    // 0.05 s is three frames, so the node ticks three more times, from 3 to 6, and is gone by the
    // fourth. The weak reference above does not keep it alive.
    node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.05f, "bye");
    frames(4);
    EXPECT_FALSE(weak) << "removed from its own callback and freed";
    EXPECT_EQ(ticks, 6);
    // Two more frames after the node is freed, in which the scheduler must not call anything of
    // it.
    frames(2);
}

} // namespace
