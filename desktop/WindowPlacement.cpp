// RapidJSON reads the file, as the game reads its own JSON.
#include "desktop/WindowPlacement.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>

namespace desktop {

namespace {

// The shared area in square pixels, or 0 when the two are apart or only touch at an edge.
long long overlap(const WindowPlacement& w, const DisplayArea& d)
{
    const long long across = std::min(w.x + w.width, d.x + d.width) - std::max(w.x, d.x);
    const long long down = std::min(w.y + w.height, d.y + d.height) - std::max(w.y, d.y);
    // Both sides must be positive: a display off to one corner gives two negative lengths, say
    // -100 and -50, whose product would pass for a real overlap of 5000.
    return across > 0 && down > 0 ? across * down : 0;
}

} // namespace

std::optional<WindowPlacement> readWindowPlacement(const std::string& json)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    WindowPlacement p;
    for (auto [name, field] : {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        // All four must be whole numbers, or the whole placement is refused; negative positions
        // are fine, as for a display left of the main one.
        if (!doc.HasMember(name) || !doc[name].IsInt()) return std::nullopt;
        *field = doc[name].GetInt();
    }
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    // Optional, unlike the numbers: a missing or non-boolean value means windowed.
    p.fullScreen = doc.HasMember("fullScreen") && doc["fullScreen"].IsBool() && doc["fullScreen"].GetBool();
    return p;
}

std::string writeWindowPlacement(const WindowPlacement& p)
{
    // Four ints of up to 11 characters, "false" and the fixed text come to 103 characters, so the
    // buffer holds any placement.
    char text[160];
    std::snprintf(text, sizeof text, "{\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d, \"fullScreen\": %s}\n", p.x, p.y,
                  p.width, p.height, p.fullScreen ? "true" : "false");
    return text;
}

WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays)
{
    if (displays.empty()) return p;
    // Among equal overlaps the first display wins.
    const auto most = std::max_element(displays.begin(), displays.end(),
                                       [&](const DisplayArea& a, const DisplayArea& b) { return overlap(p, a) < overlap(p, b); });
    const bool lost = overlap(p, *most) == 0;
    const DisplayArea& d = lost ? displays.front() : *most;
    // Shrunk before it is placed, so the upper bounds passed to clamp below are not under the
    // lower ones, which std::clamp requires.
    p.width = std::min(p.width, d.width);
    p.height = std::min(p.height, d.height);
    if (lost) {
        p.x = d.x + (d.width - p.width) / 2;
        p.y = d.y + (d.height - p.height) / 2;
    } else {
        // On a 1920 by 1040 display at 0, 0, an 800 by 600 window at 1500, 700 moves to 1120, 440,
        // the last place where it fits whole.
        p.x = std::clamp(p.x, d.x, d.x + d.width - p.width);
        p.y = std::clamp(p.y, d.y, d.y + d.height - p.height);
    }
    return p;
}

} // namespace desktop
