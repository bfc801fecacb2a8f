// The player's comfort switches: a tile palette told apart without colour vision, reduced motion
// and flashing, and high-contrast captions. Kept in the preferences; every change is posted so
// open screens re-draw at once.
#pragma once

namespace melodrift {

class AccessibilitySettings {
public:
    static constexpr const char* SafePaletteKey = "safe_tile_palette";
    static constexpr const char* ReducedMotionKey = "reduced_motion";
    static constexpr const char* StrongCaptionsKey = "strong_captions";
    // Posted after any switch changes.
    static constexpr const char* ChangedEvent = "accessibility_changed";

    static bool getSafePalette();
    static void setSafePalette(bool on);
    static bool getReducedMotion();
    static void setReducedMotion(bool on);
    static bool getStrongCaptions();
    static void setStrongCaptions(bool on);

    // Hands the stored switches to the engine parts that follow them (the labels' rims); run at
    // launch once the preferences are open.
    static void apply();
};

} // namespace melodrift
