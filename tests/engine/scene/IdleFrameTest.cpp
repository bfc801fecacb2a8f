// A frame of a running screen that changes nothing allocates nothing.
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/ParticleSystem.h"
#include "tests/support/UiFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Only the test's own thread counts: workers left running by earlier tests in the same process
// (downloads, audio) allocate on their own schedule and are no part of the frame.
thread_local bool g_counting = false;
std::atomic<long> g_allocations{0};

} // namespace

// Counts heap allocations while a test asks; the rest of the program allocates as usual. GCC
// cannot see that these replace the global pair and takes malloc/free for a mismatch. Address
// sanitizer builds keep the sanitizer's own pair.
#if !defined(__SANITIZE_ADDRESS__)
#define MELODRIFT_COUNT_ALLOCATIONS 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (g_counting) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using namespace engine;

class IdleFrame : public testsupport::UiFixture {};

TEST_F(IdleFrame, AFrameOfARunningScreenAllocatesNothing)
{
#if !defined(MELODRIFT_COUNT_ALLOCATIONS)
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    Scene* scene = stage();
    Node* root = LayoutReader::createNode("layout/Fixture.csb");
    scene->addChild(root);
    dynamic_cast<ParticleSystem*>(seekNodeByName(root, "Particle_Coin"))->resetSystem();
    // Moving things too: a looping clip, an endless action, a timer.
    ActionTimeline* timeline = LayoutReader::createTimeline("layout/Fixture.csb");
    root->runAction(timeline);
    timeline->play("Pop", true);
    seekNodeByName(root, "ImgBtn_Close")
        ->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.f), CallFunc::create([] {}))));
    int ticks = 0;
    root->schedule([&](float) { ++ticks; }, "tick");
    // Warm up: textures upload, buffers reach their size, particles fill up.
    frames(120);
    // The counter works: a vector that grows is seen.
    static std::vector<int> grown;
    g_counting = true;
    grown.resize(1000);
    g_counting = false;
    ASSERT_GT(g_allocations.load(), 0);
    g_allocations = 0;
    g_counting = true;
    frames(10);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(ticks, 0);
}

} // namespace
