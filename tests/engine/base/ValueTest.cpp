// Numbers read from stored files convert to int without undefined behaviour at any size.
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Value, DoublesBeyondIntClampToItsEnds)
{
    constexpr int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    const struct {
        double stored;
        int expected;
    } cases[] = {
        {2147483646.0, 2147483646}, {2147483647.0, top}, {2147483648.0, top}, {1e300, top}, {-2147483648.0, bottom},
        {-2147483649.0, bottom},    {-1e300, bottom},    {std::nan(""), 0},   {-7.9, -7},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Value(c.stored).asInt(), c.expected) << c.stored;
}
