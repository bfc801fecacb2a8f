// What a downloaded song file must be before it takes its place: a chart of sane, increasing
// times and lengths, and music that decodes as mp3 and lasts about as long as its chart. A
// server answering rubbish with a 200 must not leave a song that never ends or never sounds.
#pragma once

#include <cstdint>
#include <string>

namespace melodrift {

struct SongData;

namespace downloadcheck {

// Far beyond any song, short of numbers that break the play scene.
constexpr double kLongestSongSeconds = 3600.0;
constexpr int64_t kChartMaxBytes = 4 * 1024 * 1024;
// The music may be at most 320 kbit/s over its chart's length and a minute more.
constexpr int64_t kMusicBytesPerSecond = 40000;
constexpr double kMusicSlackSeconds = 60.0;
// The music may end this much before the last row of its chart.
constexpr double kMusicShortfallSeconds = 1.0;

// Empty when the chart at path (encoded as the song's are) is playable, else why not; lastTime
// gets the time of its last row in seconds.
std::string checkChart(const std::string& path, bool encoded, double* lastTime = nullptr);
// Empty when the file decodes as mp3 and covers chartEnd seconds (0: no chart to compare with)
// without lasting past twice as long and a minute.
std::string checkMusic(const std::string& path, double chartEnd);
// The byte limit for the song's music: from its chart when that is on disk, else for the longest song.
int64_t musicMaxBytes(double chartEnd);

} // namespace downloadcheck
} // namespace melodrift
