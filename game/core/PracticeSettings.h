// What a practice run is asked for: where in the song it starts, whether it loops one part of
// it, and how fast the music plays. The setup pop-up fills it; the play scene plays it.
#pragma once

#include <array>

namespace melodrift {

struct PracticeSettings {
    // The choices the setup offers, in percent.
    static constexpr std::array<int, 4> kStartShares{0, 25, 50, 75};
    static constexpr std::array<int, 3> kSpeeds{50, 75, 100};
    // A looped section is this share of the song, from its start.
    static constexpr int kSectionShare = 25;

    // Share of the chart at which the section starts.
    int startPercent = 0;
    bool loop = false;
    int speedPercent = 100;

    double speed() const { return speedPercent / 100.0; }
};

} // namespace melodrift
