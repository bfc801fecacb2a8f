// The part of a chart a practice run plays: its rows, the song time it starts at and the bar of
// lead-in before it, from the run's settings and the chart's tempo.
#pragma once

#include "game/core/PracticeSettings.h"
#include "game/storage/SongData.h"

#include <cstddef>

namespace melodrift {

struct PracticeSection {
    // Chart rows [firstRow, endRow).
    size_t firstRow = 0;
    size_t endRow = 0;
    // Song seconds at which the first row reaches the line.
    double start = 0.0;
    // One bar of the chart's tempo, in song seconds.
    double leadIn = 0.0;

    // Where the clock starts: a bar before the section; before the music when the section
    // opens within its first bar.
    double clockStart() const { return start - leadIn; }
    bool empty() const { return firstRow >= endRow; }

    // Beats of the lead-in bar.
    static constexpr int kBeatsPerBar = 4;
    // A song without a usable tempo counts at this one.
    static constexpr double kDefaultTempo = 120.0;

    // Shares are of the chart's length (its last row's time). A loop takes the rows of a quarter
    // from the start, the last quarter keeping the last row; a section never ends up empty
    // while the chart has rows at or after its start.
    static PracticeSection of(const SongData& song, const PracticeSettings& settings);
};

} // namespace melodrift
