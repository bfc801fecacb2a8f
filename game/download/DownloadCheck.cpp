// Numbers are read whole (strtod to the end of the field), so "1e999", "nan" or "12abc" are
// refused where the chart reader's atof would have taken them.
#include "game/download/DownloadCheck.h"

#include "engine/audio/Mp3Decoder.h"
#include "engine/platform/FileUtils.h"
#include "game/storage/CsvHelper.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace melodrift::downloadcheck {

namespace {

// The field as a finite number; false for anything else.
bool number(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    // Nothing was parsed, as with an empty field; the end check below would otherwise let that
    // pass as 0.
    if (end == text) return false;
    while (*end == ' ' || *end == '\r' || *end == '\t') ++end;
    // NaN has to stop here: it compares false with everything, so the range checks in checkChart
    // would let it through.
    return *end == '\0' && std::isfinite(out);
}

// Rows count from 0 with the skipped first row included, so the first row checked is reported as
// "row 1".
std::string rowError(unsigned row, const char* what) { return "row " + std::to_string(row) + ": " + what; }

} // namespace

std::string checkChart(const std::string& path, bool encoded, double* lastTime)
{
    CsvHelper csv;
    if (!csv.loadCsvFile(path.c_str(), encoded)) return "cannot be read";
    // Row 0 is never read as data, so a chart needs at least two rows.
    if (csv.getRowCount() < 2) return "has no rows";
    // Below any allowed time, so a first row at 0 still counts as increasing.
    double previous = -1.0;
    bool anyTile = false;
    for (unsigned row = 1; row < csv.getRowCount(); ++row) {
        double time = 0, hold = 0;
        if (!number(csv.getData(row, 0), time) || !number(csv.getData(row, 2), hold))
            return rowError(row, "time or length is not a number");
        // The file holds milliseconds; the limits and lastTime are in seconds.
        time /= 1000.0;
        hold /= 1000.0;
        if (time < 0 || time > kLongestSongSeconds) return rowError(row, "time out of range");
        // Equal times are refused too, so two rows can never share one moment.
        if (time <= previous) return rowError(row, "time does not increase");
        if (hold < 0 || time + hold > kLongestSongSeconds) return rowError(row, "length out of range");
        // Columns 3 to 6 must each hold 0 to 1000; a single value above 0 anywhere makes the chart
        // count as having tiles.
        for (unsigned lane = 3; lane < 7; ++lane) {
            double value = 0;
            if (!number(csv.getData(row, lane), value) || value < 0 || value > 1000) return rowError(row, "bad column value");
            anyTile = anyTile || value > 0;
        }
        previous = time;
    }
    if (!anyTile) return "has no tiles";
    // Written only for a chart that passed, so a caller's preset survives a failure: checkFor in
    // the download screen then keeps its 0.
    if (lastTime) *lastTime = previous;
    return {};
}

std::string checkMusic(const std::string& path, double chartEnd)
{
    auto bytes = std::make_shared<engine::Data>(engine::FileUtils::getInstance().getDataFromFile(path));
    engine::Mp3Decoder decoder;
    if (!decoder.open(bytes)) return "does not decode as mp3";
    const double seconds = decoder.getDuration();
    // With no chart end to measure against, any length above zero will do.
    if (chartEnd <= 0) return seconds > 0 ? std::string() : "has no sound";
    if (seconds < chartEnd - kMusicShortfallSeconds) return "ends before its chart";
    // For a chart ending at 180 s, music from 179 s to 420 s is accepted.
    if (seconds > 2 * chartEnd + kMusicSlackSeconds) return "lasts far longer than its chart";
    return {};
}

int64_t musicMaxBytes(double chartEnd)
{
    // A chart ending at 180 s allows 240 s of music, 9,600,000 bytes; without a chart it is 3660
    // s, 146,400,000 bytes.
    const double seconds = chartEnd > 0 ? chartEnd : kLongestSongSeconds;
    return static_cast<int64_t>((seconds + kMusicSlackSeconds) * static_cast<double>(kMusicBytesPerSecond));
}

} // namespace melodrift::downloadcheck
