// Where the game's window was: its size and place in screen pixels and whether it filled the
// screen, kept as JSON in the data folder ("window.json") and put back at the next launch,
// moved onto a display when the one it was on is gone.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct WindowPlacement {
    static constexpr const char* kFileName = "window.json";

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// A display's usable area in screen pixels.
struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Nothing for text that is not a placement with a positive size.
std::optional<WindowPlacement> readWindowPlacement(const std::string& json);
std::string writeWindowPlacement(const WindowPlacement& placement);

// Wholly on the display it overlaps most, no larger than that display; centred on the first
// display when it overlaps none. Unchanged without displays.
WindowPlacement fitToDisplays(WindowPlacement placement, const std::vector<DisplayArea>& displays);

} // namespace desktop
