// Tap errors summed up, and the two offsets as the preferences keep them.
#include "game/core/TimingStats.h"
#include "game/core/TimingOffsets.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using melodrift::TimingOffsets;
using melodrift::TimingStats;

TimingStats of(const std::vector<double>& errors)
{
    TimingStats stats;
    for (const double e : errors) stats.add(e);
    return stats;
}

TEST(TimingStats, MeanMedianAndASpreadThatStrayTapsCannotMake)
{
    EXPECT_EQ(of({}).mean(), 0.0);
    EXPECT_EQ(of({}).median(), 0.0);
    EXPECT_EQ(of({}).spread(), 0.0);
    const TimingStats even = of({0.010, 0.020, 0.030, 0.040});
    EXPECT_NEAR(even.mean(), 0.025, 1e-12);
    EXPECT_NEAR(even.median(), 0.025, 1e-12);
    // Deviations 15, 5, 5, 15 ms: their median is 10 ms.
    EXPECT_NEAR(even.spread(), 1.4826 * 0.010, 1e-12);
    // Two wild taps among steady ones move the mean, hardly the median, not the spread.
    const TimingStats stray = of({0.020, 0.021, 0.019, 0.020, 0.022, 0.018, 0.020, 0.4, -0.3});
    EXPECT_NEAR(stray.median(), 0.020, 1e-12);
    EXPECT_LT(stray.spread(), 0.003);
    EXPECT_GT(stray.mean(), 0.025);
}

TEST(TimingOffsets, StoredInWholeMillisecondsWithinHalfASecond)
{
    tests::GameSandbox sandbox;
    EXPECT_EQ(TimingOffsets::getAudioMs(), 0);
    EXPECT_EQ(TimingOffsets::getVisualMs(), 0);
    for (const auto& [set, kept] : {std::pair{499, 499}, std::pair{500, 500}, std::pair{501, 500}, std::pair{-501, -500}}) {
        TimingOffsets::setAudioMs(set);
        EXPECT_EQ(TimingOffsets::getAudioMs(), kept) << set;
        EXPECT_EQ(melodrift::LocalDataManager::getInstance().getUserIntValue("audio_offset_ms", 0), kept);
    }
    // Kept apart.
    TimingOffsets::setVisualMs(-35);
    EXPECT_EQ(TimingOffsets::getVisualMs(), -35);
    EXPECT_EQ(TimingOffsets::getAudioMs(), -500);
    // A value written by hand beyond the limit reads within it.
    melodrift::LocalDataManager::getInstance().setUserIntValue("visual_offset_ms", 9000);
    EXPECT_EQ(TimingOffsets::getVisualMs(), 500);
}

} // namespace
