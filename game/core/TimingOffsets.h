// The player's two timing offsets, kept apart, in whole milliseconds in the preferences: the
// audio offset (how much later than the device says the music reaches the ear) moves the run's
// clock; the visual offset (how much later the picture reaches the eye) draws the field ahead.
#pragma once

#include <string>

namespace melodrift {

class TimingOffsets {
public:
    static constexpr const char* AudioKey = "audio_offset_ms";
    static constexpr const char* VisualKey = "visual_offset_ms";
    static constexpr int Limit = 500;
    // How far one press of a setting's button moves an offset.
    static constexpr int Step = 5;

    // Stored values are kept within ±Limit, read and written alike.
    static int getAudioMs();
    static void setAudioMs(int ms);
    static int getVisualMs();
    static void setVisualMs(int ms);
    static int clampMs(int ms);
    // "+12 ms", "-8 ms", "0 ms" in the player's language.
    static std::string describeMs(int ms);
};

} // namespace melodrift
