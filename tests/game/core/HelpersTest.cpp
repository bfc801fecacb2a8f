/*
 * Checks the small text, colour and random helpers, mostly through tables of inputs and expected
 * results. Malformed input is part of what is fixed here: bad digits and missing parts give
 * defined values, not errors. The random test drives the shared engine clock by hand, because the
 * draws are seeded from it, and hands it back to real time at the end.
 */
#include "game/core/Helpers.h"

#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace melodrift;

TEST(Helpers, Split2IntAppendsNonEmptyPieces)
{
    struct Case {
        std::string text;
        std::vector<int> expected;
    };
    // Numbers are read up to the first character that does not fit: "12ab" gives 12, "1.5" gives 1
    // and "x" gives 0.
    const std::vector<Case> cases = {
        {"3&&5&", {3, 5}}, {"&7", {7}}, {"12ab", {12}}, {"1.5&x", {1, 0}},
        {"", {}},          {"&&&", {}}, {"4", {4}},     {"10&-2&0", {10, -2, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int> out;
        Split2Int(c.text, out, "&");
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    }
    // Results are appended, never replacing what the vector held.
    std::vector<int> out = {9};
    Split2Int("1&2", out, "&");
    EXPECT_EQ(out, (std::vector<int>{9, 1, 2}));
}

TEST(Helpers, Hex2Color4BReadsThreePairs)
{
    EXPECT_EQ(Hex2Color4B("FF8000"), engine::Color4B(255, 128, 0, 255));
    // The pair "0Z" reads as 0, and pairs missing from a short string, as in "FF", are 0 too;
    // alpha is 255 throughout.
    EXPECT_EQ(Hex2Color4B("00000Z"), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(Hex2Color4B("a1b2c3"), engine::Color4B(0xa1, 0xb2, 0xc3, 255));
    EXPECT_EQ(Hex2Color4B("FF"), engine::Color4B(255, 0, 0, 255));
}

TEST(Helpers, RandomValueStaysInItsRange)
{
    auto& clock = engine::Clock::getInstance();
    clock.useVirtual(1798761600.0);
    struct Case {
        int count, base, low, high;
    };
    // Results run from base to base + count - 1, so 200 values from -100 end at 99.
    for (const Case c : {Case{100, 1, 1, 100}, Case{200, -100, -100, 99}, Case{51, 100, 100, 150}, Case{1, 7, 7, 7}}) {
        for (int i = 0; i < 500; ++i) {
            // Moves the clock by 137 microseconds so that each draw gets a new seed.
            clock.advance(0.000137);
            const int v = RandomValue(c.count, c.base);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
        }
    }
    // Reseeded from the microsecond clock: the same instant draws the same value.
    EXPECT_EQ(RandomValue(1000, 0), RandomValue(1000, 0));
    clock.useReal();
}

TEST(Helpers, TextHelpers)
{
    EXPECT_EQ(Int2String(-42), "-42");
    const std::vector<std::pair<int, std::string>> codes = {{0, "en"},  {1, "en"},  {2, "zht"}, {6, "es"},  {8, "ru"}, {9, "ko"},
                                                            {10, "ja"}, {12, "pt"}, {21, "vi"}, {22, "th"}, {3, "en"}};
    for (const auto& [id, code] : codes) EXPECT_EQ(GetLanguageShortString(id), code) << id;
}

} // namespace
