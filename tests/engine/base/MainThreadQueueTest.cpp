// Work posted from other threads runs in order on the frame's drain, and work posted while
// draining waits for the next frame.
#include "engine/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, WorkFromOtherThreadsRunsInOrderOnDrain)
{
    auto& queue = engine::MainThreadQueue::getInstance();
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) queue.post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    queue.runPending();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(MainThreadQueue, WorkQueuedWhileDrainingWaitsForNextFrame)
{
    auto& queue = engine::MainThreadQueue::getInstance();
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    queue.runPending();
    EXPECT_EQ(runs, 1);
    queue.runPending();
    EXPECT_EQ(runs, 2);
}

} // namespace
