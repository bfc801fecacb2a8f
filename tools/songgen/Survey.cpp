// The chart is remade from the score, as the build makes it, so encoded charts need no decoding.
#include "tools/songgen/Survey.h"

#include "tools/songgen/Chart.h"
#include "tools/songgen/Loudness.h"
#include "tools/songgen/Mp3Decoding.h"
#include "tools/songgen/Onsets.h"
#include "tools/songgen/Repertoire.h"
#include "tools/songgen/ScoreReader.h"
#include "tools/songgen/Timbre.h"

#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace songgen {
namespace {

// Turns each repertoire entry into one report line and gathers the totals for a summary. An
// entry's mp3 is decoded to samples, which are measured for loudness, onsets and timbre, while its
// score is read again to rebuild the chart rows the onsets are matched with. Timbre is compared
// only after the loop, because it needs the profiles of all measured songs together.
std::vector<float> decodeFile(const std::string& path)
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    return files.isFileExist(path) ? decodeMp3(files.getStringFromFile(path)) : std::vector<float>();
}

// The attribute lets the compiler check the arguments against the format: the format is parameter
// 1 and its values start at parameter 2.
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...)
{
    // Longer text is cut to 511 characters; the newline is added afterwards, so a cut line still
    // ends properly.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer) + "\n";
}

} // namespace

bool surveySongs(const std::string& repertoirePath, const std::vector<std::string>& folders, const std::string& detail,
                 std::string& report, std::string& error)
{
    std::vector<RepertoireEntry> entries;
    if (!readRepertoire(repertoirePath, entries, error)) return false;
    // Keeps the folder with its slash, so "a/b/list.txt" gives "a/b/". Without a slash, rfind
    // returns npos, npos + 1 wraps to 0 and the prefix is empty.
    const std::string scores = repertoirePath.substr(0, repertoirePath.rfind('/') + 1);
    report = line("%-4s %-28s %7s %7s %6s %8s %11s %8s", "#", "song", "LUFS", "dBTP", "strong", "untiled", "rows on", "offset");
    std::vector<std::vector<double>> profiles;
    std::vector<int> groups;
    double quietest = 1e9, loudest = -1e9, highestPeak = -1e9, worstUntiled = 0;
    long rows = 0, rowsOn = 0;
    int measured = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string stem = songStem(entries[i]);
        std::vector<float> stereo;
        for (const std::string& folder : folders)
            if (stereo.empty()) stereo = decodeFile(folder + "/Songs/" + stem + ".mp3");
        if (stereo.empty()) {
            report += line("%-4zu %-28s missing", i + 1, stem.c_str());
            continue;
        }
        Score score;
        // A missing mp3 only skips its song, but a score that cannot be read ends the whole
        // survey.
        if (!readScoreFile(scores + entries[i].score, score, error)) return false;
        std::vector<double> rowTimes;
        // Chart rows are timed in milliseconds; the division brings them to the seconds used for
        // the onsets.
        for (const ChartRow& row : makeChart(score.melody, score.catalogueTempo()).rows) rowTimes.push_back(row.time / 1000.0);
        const LoudnessReading loudness = measureLoudness(stereo);
        const OnsetMatch match = matchOnsets(detectOnsets(stereo), rowTimes);
        profiles.push_back(timbreProfile(stereo));
        // The group comes from the position in the repertoire, not from the count of measured
        // songs, so a missing mp3 does not shift later songs into another country. It is pushed
        // together with the profile to keep both lists parallel.
        groups.push_back(static_cast<int>(i) / kSongsPerCountry);
        report += line("%-4zu %-28s %7.2f %7.2f %6d %7.1f%% %5d/%-5d %6.1fms", i + 1, stem.c_str(), loudness.integrated,
                       loudness.truePeak, match.strongOnsets, 100 * match.untiledShare(), match.rowsOnOnsets, match.rows,
                       1000 * match.medianRowOffset);
        if (stem == detail)
            for (double t : match.untiledTimes) report += line("     strong onset without a row at %.3f s", t);
        quietest = std::min(quietest, loudness.integrated);
        loudest = std::max(loudest, loudness.integrated);
        highestPeak = std::max(highestPeak, loudness.truePeak);
        worstUntiled = std::max(worstUntiled, match.untiledShare());
        rows += match.rows;
        rowsOn += match.rowsOnOnsets;
        ++measured;
    }
    const TimbreSeparation separation = timbreSeparation(profiles, groups);
    report +=
        line("%d songs: integrated %.2f to %.2f LUFS, true peak at most %.2f dBTP", measured, quietest, loudest, highestPeak);
    report +=
        line("strong onsets without a row within %.0f ms: at most %.1f%% of a song", 1000 * kUntiledWindow, 100 * worstUntiled);
    report += line("rows within %.0f ms of an onset: %ld of %ld", 1000 * kRowWindow, rowsOn, rows);
    report += line("timbre distance (dB): %.2f within a country, %.2f between countries; %d of %zu songs nearest "
                   "their own country",
                   separation.within, separation.between, timbreMatches(profiles, groups), profiles.size());
    return true;
}

} // namespace songgen
