// The window's remembered size and place: read back only when whole, and moved onto a display
// when the one it was on is gone or it hangs over an edge.
#include "desktop/WindowPlacement.h"

#include <gtest/gtest.h>

namespace desktop {

// Found by the test's printer next to the type.
void PrintTo(const WindowPlacement& p, std::ostream* out)
{
    *out << p.x << "," << p.y << " " << p.width << "x" << p.height << (p.fullScreen ? " full" : "");
}

} // namespace desktop

namespace {

using desktop::DisplayArea;
using desktop::WindowPlacement;

TEST(WindowPlacement, WrittenTextReadsBackAndDamagedTextReadsAsNothing)
{
    const WindowPlacement placement{-300, 40, 720, 1280, true};
    EXPECT_EQ(desktop::readWindowPlacement(desktop::writeWindowPlacement(placement)), placement);
    EXPECT_EQ(desktop::readWindowPlacement(R"({"x": 1, "y": 2, "width": 3, "height": 4})"), (WindowPlacement{1, 2, 3, 4, false}));
    for (const char* bad : {"", "{", "[]", R"({"x": 1, "y": 2, "width": 3})", R"({"x": 1, "y": 2, "width": 0, "height": 4})",
                            R"({"x": 1, "y": 2, "width": -3, "height": 4})", R"({"x": "1", "y": 2, "width": 3, "height": 4})",
                            R"({"x": 1.5, "y": 2, "width": 3, "height": 4})"}) {
        EXPECT_FALSE(desktop::readWindowPlacement(bad).has_value()) << bad;
    }
}

TEST(WindowPlacement, AWindowLandsWhollyOnTheDisplayItOverlapsMostOrCentredOnTheFirst)
{
    // A wide display, and a second one to its left and higher up.
    const std::vector<DisplayArea> displays{{0, 0, 1920, 1040}, {-1280, -200, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlacement was;
        WindowPlacement lands;
    };
    const Case cases[] = {
        {"inside stays", {100, 50, 432, 768, false}, {100, 50, 432, 768, false}},
        {"right to the edge stays", {1488, 272, 432, 768, false}, {1488, 272, 432, 768, false}},
        {"one pixel over the edge comes back", {1489, 273, 432, 768, false}, {1488, 272, 432, 768, false}},
        {"half off the right edge comes back", {1700, 100, 432, 768, false}, {1488, 100, 432, 768, false}},
        {"on the second display stays there", {-1000, -100, 432, 768, true}, {-1000, -100, 432, 768, true}},
        {"taller than the display shrinks to it", {-1000, 0, 432, 1560, false}, {-1000, -200, 432, 1024, false}},
        {"mostly on the second display goes there", {-300, 300, 432, 768, false}, {-432, 56, 432, 768, false}},
        {"off every display is centred on the first", {5000, 5000, 720, 1280, false}, {600, 0, 720, 1040, false}},
        {"a display unplugged under it is the same", {-3000, 0, 432, 768, false}, {744, 136, 432, 768, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::fitToDisplays(c.was, displays), c.lands) << c.what;
    EXPECT_EQ(desktop::fitToDisplays({5, 6, 7, 8, false}, {}), (WindowPlacement{5, 6, 7, 8, false}));
}

} // namespace
