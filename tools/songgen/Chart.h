// The tile chart of a song, made from its melody: one row per onset, long tiles for notes of
// two beats or more, columns that follow the melody's contour; written as the game's chart CSV.
#pragma once

#include "tools/songgen/Score.h"

#include <array>
#include <string>
#include <vector>

namespace songgen {

struct ChartRow {
    double time = 0; // ms from the start of the music
    double end = 0;  // ms when the note is released
    double hold = 0; // ms to hold; 0 for a short tile
    std::array<int, 4> lanes{};
};

struct Chart {
    std::vector<ChartRow> rows;
    int dropped = 0; // onsets too close to the previous row to get their own
};

// catalogueTempo sets the scroll speed: one row height every 30 / tempo seconds.
Chart makeChart(const std::vector<Note>& melody, int catalogueTempo);
// Header line, then time, second time, hold, four columns; "\n" line ends.
std::string chartCsv(const Chart& chart);
// Standard base64 grouping and "=" padding over the game's own alphabet, on one line.
std::string encodeChartText(const std::string& text);

} // namespace songgen
