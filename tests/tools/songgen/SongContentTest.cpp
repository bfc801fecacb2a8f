// The songs, charts, song list and effect sounds songgen makes at build time, read the way the
// game reads them: charts through the CSV and base64 rules, music through libmpg123.
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/catalogue/SongDataManager.h"
#include "game/storage/CsvHelper.h"
#include "game/storage/EncodingKeys.h"
#include "game/storage/LocalDataManager.h"
#include "tests/support/FileText.h"
#include "tests/support/GameSandbox.h"
#include "tests/support/TempDir.h"
#include "tests/tools/songgen/SonggenProgram.h"
#include "tools/songgen/Loudness.h"
#include "tools/songgen/Onsets.h"
#include "tools/songgen/Timbre.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tests::readFile;
using tests::runSonggen;

// Checks the built songs and sounds by decoding them again and comparing charts with music. Charts
// pass through readCsv, and through decodeBase64 first when the song list marks them encrypted, to
// become rows timed in seconds; mp3s become float samples, from which peaks, onsets and loudness
// are measured. The bundled songs, the first three in the list, are checked most closely, also
// through the game's own loader. The onset detector is tried on made-up tones with known answers,
// since the chart checks rest on it. One test renders further songs with songgen itself, and the
// last ones measure the effect sounds.
const std::string kBuild = MELODRIFT_BUILD_DIR;
const std::string kContent = kBuild + "/content";

// Lines on "\n" with empty ones skipped, fields split as the game splits them.
std::vector<std::vector<std::string>> readCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::stringstream lines(text);
    const melodrift::CsvHelper csv;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        // The game's own splitter is used so that a quoted title with commas stays one field, as
        // it does in the game.
        csv.fieldSplit(fields, line);
        if (!fields.empty()) rows.push_back(fields);
    }
    return rows;
}

// The game's decoding: stop at "=" or any character outside the alphabet.
std::string decodeBase64(const std::string& text)
{
    // The alphabet comes from the game's keys, and a character's position in it is its six-bit
    // value.
    std::string alphabet = melodrift::kChartBase64Alphabet;
    std::string out;
    int group[4];
    int count = 0;
    for (char c : text) {
        size_t index = alphabet.find(c);
        if (c == '=' || index == std::string::npos) break;
        group[count++] = static_cast<int>(index);
        if (count == 4) {
            // Four six-bit values make three bytes. Values 16, 22, 5 and 33 give 16 * 4 + 22 / 16
            // = 65, then 6 * 16 + 5 / 4 = 97, then 1 * 64 + 33 = 97.
            out += static_cast<char>((group[0] * 4 + group[1] / 16) % 256);
            out += static_cast<char>(((group[1] % 16) * 16 + group[2] / 4) % 256);
            out += static_cast<char>(((group[2] % 4) * 64 + group[3]) % 256);
            count = 0;
        }
    }
    // A last group cut short still holds whole bytes: two characters carry one and three carry
    // two. A single leftover character has only six bits and gives nothing.
    if (count >= 2) out += static_cast<char>((group[0] * 4 + group[1] / 16) % 256);
    if (count == 3) out += static_cast<char>(((group[1] % 16) * 16 + group[2] / 4) % 256);
    return out;
}

// One chart line. The file counts in milliseconds, and parseChart turns all three times into
// seconds so that they compare directly with audio positions.
struct Row {
    double time; // seconds
    double subTime;
    double hold;
    std::vector<int> lanes;
};

std::vector<Row> parseChart(const std::string& text)
{
    std::vector<Row> rows;
    auto table = readCsv(text);
    // Row 0 holds the column names.
    for (size_t i = 1; i < table.size(); ++i) {
        // A line with too few fields yields empty text here, which atof and atoi read as 0, so a
        // short row becomes zeros instead of an access past its end.
        auto cell = [&](size_t c) { return c < table[i].size() ? table[i][c] : std::string(); };
        Row r{std::atof(cell(0).c_str()) / 1000.0, std::atof(cell(1).c_str()) / 1000.0, std::atof(cell(2).c_str()) / 1000.0, {}};
        // Columns 3 to 6 are the four lanes; a value above 0 is counted as a tile by the tests
        // below.
        for (size_t c = 3; c < 7; ++c) r.lanes.push_back(std::atoi(cell(c).c_str()));
        rows.push_back(r);
    }
    return rows;
}

// An Audio left at its defaults stands for a file that could not be decoded. Its rate of 0 fails
// the checks for 44100 that several tests make before measuring anything.
struct Audio {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    // Samples are counted over all channels, so 88200 of them in stereo at 44100 Hz last one
    // second.
    double seconds() const { return channels ? static_cast<double>(samples.size()) / channels / rate : 0; }
    float peak() const
    {
        float p = 0;
        for (float s : samples) p = std::max(p, std::fabs(s));
        return p;
    }
    // Seconds to the first sample louder than this share of the peak.
    double firstAudible(float share = 0.05f) const
    {
        const float threshold = peak() * share;
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::fabs(samples[i]) > threshold) return static_cast<double>(i / channels) / rate;
        // Silence ends up here, since no sample of 0 is strictly louder than a threshold of 0, and
        // so does an empty recording.
        return -1;
    }
};

Audio decodeMp3(const std::string& path)
{
    Audio audio;
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return audio;
    // Gapless decoding drops the silence that mp3 encoding adds at the start and end. Without it
    // the music would seem to begin late against its chart.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // Clearing the list of formats first leaves 32-bit float at 44.1 kHz as the one permitted
    // output, which the cast to float below depends on.
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        int encoding = 0;
        mpg123_getformat(mh, &audio.rate, &audio.channels, &encoding);
        std::vector<unsigned char> buffer(1 << 16);
        for (;;) {
            size_t done = 0;
            int status = mpg123_read(mh, buffer.data(), buffer.size(), &done);
            const float* f = reinterpret_cast<const float*>(buffer.data());
            // The samples are kept before the status is looked at, because the read that reports
            // the end of the file can still deliver some.
            audio.samples.insert(audio.samples.end(), f, f + done / sizeof(float));
            if (status != MPG123_OK) break;
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return audio;
}

// A line of the song list with its cells as text. The accessors index fixed columns without a
// check, so they need a row of all 12 cells; the first SongList test asserts that width.
struct Song {
    std::vector<std::string> cells;
    int index() const { return std::atoi(cells[0].c_str()); }
    int id() const { return std::atoi(cells[1].c_str()); }
    int unlockType() const { return std::atoi(cells[4].c_str()); }
    int unlockValue() const { return std::atoi(cells[5].c_str()); }
    int tempo() const { return std::atoi(cells[8].c_str()); }
    int country() const { return std::atoi(cells[10].c_str()); }
    bool encrypted() const { return std::atoi(cells[11].c_str()) != 0; }
};

std::vector<Song> songList()
{
    std::vector<Song> songs;
    auto table = readCsv(readFile(kContent + "/SongList.csv"));
    for (size_t i = 1; i < table.size(); ++i) songs.push_back({table[i]});
    return songs;
}

// The flag comes from the song's row in the list, not from the file; a plain chart passed as
// encrypted would decode to nonsense or nothing.
std::vector<Row> loadChart(const std::string& path, bool encrypted)
{
    std::string text = readFile(path);
    return parseChart(encrypted ? decodeBase64(text) : text);
}

std::string scoresFolder() { return kContent + "/scores"; }

TEST(SongList, HasEveryColumnAndTheCataloguesRules)
{
    std::vector<Song> songs = songList();
    ASSERT_EQ(songs.size(), 120u);
    std::set<int> ids, unlockTypes, difficulties;
    int encrypted = 0;
    for (size_t i = 0; i < songs.size(); ++i) {
        const Song& s = songs[i];
        // Has to be an ASSERT: the accessors below reach up to cell 11 and must not run on a
        // shorter row.
        ASSERT_EQ(s.cells.size(), 12u) << "row " << i + 1;
        EXPECT_EQ(s.index(), static_cast<int>(i) + 1);
        // The list is ordered in blocks of 30 songs for each country, so position 29 still belongs
        // to country 1 and position 30 begins country 2.
        EXPECT_EQ(s.country(), static_cast<int>(i) / 30 + 1) << s.cells[2];
        EXPECT_FALSE(s.cells[2].empty());
        EXPECT_FALSE(s.cells[3].empty());
        EXPECT_TRUE(ids.insert(s.id()).second) << "repeated id " << s.id();
        unlockTypes.insert(s.unlockType());
        // Sorts tempos into three bands with the upper limits included: 100 is band 1, 101 and 150
        // are band 2, 151 is band 3.
        difficulties.insert(s.tempo() <= 100 ? 1 : s.tempo() <= 150 ? 2 : 3);
        encrypted += s.encrypted();
        // Bundled songs are found through the search paths in their folders; the rest live
        // under the download folders by bare name.
        const bool bundled = i < 3;
        // Comparing two booleans checks both directions: a bundled song must have the folder
        // prefix and any other song must not.
        EXPECT_EQ(s.cells[6].rfind("Tiles/", 0) == 0, bundled) << s.cells[6];
        EXPECT_EQ(s.cells[7].rfind("Songs/", 0) == 0, bundled) << s.cells[7];
        // Type 1 carries no price or goal, so its value must be 0. Type 3 is left unchecked, and
        // the remaining types need a positive value.
        if (s.unlockType() == 1) {
            EXPECT_EQ(s.unlockValue(), 0);
        } else if (s.unlockType() != 3) {
            EXPECT_GT(s.unlockValue(), 0) << s.cells[2];
        }
    }
    EXPECT_EQ(songs[0].id(), 10001);
    EXPECT_TRUE(ids.count(50));
    // Titles keep their accents and their commas.
    std::set<std::string> titles, authors;
    for (const Song& s : songs) {
        titles.insert(s.cells[2]);
        authors.insert(s.cells[3]);
    }
    for (const char* title : {"Twinkle, Twinkle, Little Star", "Café da Manhã", "Frère Jacques", "Für Elise"})
        EXPECT_TRUE(titles.count(title)) << title;
    EXPECT_TRUE(authors.count("Antonín Dvořák"));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(songs[i].unlockType(), 1);
    // Compared as whole sets, so the test fails when a type disappears from the list and also when
    // a new one turns up.
    EXPECT_EQ(unlockTypes, (std::set<int>{1, 2, 3, 4, 999}));
    EXPECT_EQ(difficulties, (std::set<int>{1, 2, 3}));
    EXPECT_GE(encrypted, 4);
}

TEST(BundledSongs, ChartsLoadAndLineUpWithTheirMusic)
{
    std::vector<Song> songs = songList();
    ASSERT_GE(songs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Song& song = songs[i];
        SCOPED_TRACE(song.cells[2]);
        std::vector<Row> rows = loadChart(kContent + "/" + song.cells[6] + ".csv", song.encrypted());
        ASSERT_GT(rows.size(), 20u);
        // One row height scrolls by in 30 / Tempo seconds.
        const double rowSeconds = 30.0 / song.tempo();
        for (size_t r = 0; r < rows.size(); ++r) {
            int tiles = 0;
            for (int lane : rows[r].lanes) tiles += lane > 0;
            EXPECT_TRUE(tiles == 1 || tiles == 2) << "row " << r;
            if (r > 0) {
                // The small allowance absorbs rounding from turning milliseconds into fractions of
                // a second.
                EXPECT_GE(rows[r].time - rows[r - 1].time, rowSeconds - 1e-6) << "row " << r;
            }
            // A hold of 0 marks an ordinary tile, which has no length to check.
            if (rows[r].hold > 0) {
                EXPECT_GE(rows[r].hold, rowSeconds) << "long tile shorter than a row at " << r;
            }
        }

        Audio audio = decodeMp3(kContent + "/" + song.cells[7] + ".mp3");
        ASSERT_EQ(audio.rate, 44100);
        ASSERT_EQ(audio.channels, 2);
        EXPECT_GE(audio.seconds(), 60.0);
        EXPECT_LE(audio.seconds(), 125.0);
        EXPECT_LT(audio.peak(), 1.0f);
        EXPECT_GT(audio.peak(), 0.5f);
        const Row& last = rows.back();
        // The end of a long last tile counts, not just its start, so the music must still be
        // running when the player lets go.
        EXPECT_LT(last.time + last.hold, audio.seconds());
        // Ties the two files together at their start: the first sound and the first row may differ
        // by 10 ms at most.
        EXPECT_NEAR(audio.firstAudible(), rows.front().time, 0.010);
    }
}

TEST(BundledSongs, TheGamesOwnLoaderReadsTheCatalogueAndTheCharts)
{
    tests::GameSandbox sandbox({kContent});
    engine::Director::getInstance().setFrameSize(engine::Size(720, 1280));
    melodrift::UserData user;
    user.id = 1;
    melodrift::LocalDataManager::getInstance().setCurUserData(user);
    std::vector<std::string> complaints;
    // The observer writes into a local vector through a reference, so it has to be removed before
    // the test returns.
    engine::Log::setObserver([&](engine::LogLevel, const std::string& line) {
        if (line.find("Vantor") != std::string::npos) complaints.push_back(line);
    });

    melodrift::SongDataManager& songs = melodrift::SongDataManager::getInstance();
    songs.loadAllSongs();
    ASSERT_EQ(songs.getAllSongList().size(), 120u);
    EXPECT_EQ(songs.getSongDataByIndex(0).SongId, 10001);
    // The same list read by this file's own parser, as a second opinion on what the game's loader
    // makes of it. Both keep the file's order, so index i means the same song in each.
    std::vector<Song> list = songList();
    for (int i = 0; i < 3; ++i) {
        melodrift::SongData song = songs.getSongDataByIndex(i);
        SCOPED_TRACE(song.SongName);
        ASSERT_TRUE(songs.loadTileData(song));
        std::vector<Row> rows = loadChart(kContent + "/" + list[i].cells[6] + ".csv", list[i].encrypted());
        // loadTileData fills the copy of the song made above, and the tile count, first time and
        // last lanes are then compared with the independently parsed rows.
        ASSERT_EQ(song.TileCount, static_cast<int>(rows.size()));
        EXPECT_FLOAT_EQ(song.TileList.front().Time, static_cast<float>(rows.front().time));
        EXPECT_EQ(song.TileList.back().Lanes, rows.back().lanes);
    }
    // Taken off before complaints goes out of scope, so that a later log line cannot reach a dead
    // vector.
    engine::Log::setObserver({});
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST(BundledSongs, EncodedChartDecodesToThePlainChartOfTheSameScore)
{
    std::vector<Song> songs = songList();
    // The search ends after the bundled songs, or sooner if the list is shorter, and the same end
    // marks "not found" in the check below.
    auto encoded = std::find_if(songs.begin(), songs.begin() + std::min<size_t>(3, songs.size()),
                                [](const Song& s) { return s.encrypted(); });
    ASSERT_NE(encoded, songs.begin() + std::min<size_t>(3, songs.size())) << "no bundled song is stored encoded";

    // The repertoire names each song's score; the chart file is named after it.
    std::string stem = encoded->cells[6].substr(encoded->cells[6].find('/') + 1);
    std::string score;
    // Only the first word of a line is the path to a score; whatever follows it is ignored here.
    for (const auto& line : readCsv(readFile(scoresFolder() + "/Repertoire.txt"))) {
        std::istringstream fields(line[0]);
        std::string path;
        fields >> path;
        // The slash in front makes the whole file name match, so a stem of abc does not also pick
        // up xabc.score.
        if (path.find("/" + stem + ".score") != std::string::npos) score = scoresFolder() + "/" + path;
    }
    ASSERT_FALSE(score.empty());
    tests::TempDir dir;
    // Without an --mp3 argument only the chart is asked for, which spares this test a render of
    // the music.
    ASSERT_EQ(runSonggen("song --score " + score + " --chart " + dir.path() + "/plain.csv"), 0);

    std::string stored = readFile(kContent + "/" + encoded->cells[6] + ".csv");
    EXPECT_EQ(stored.find('\n'), std::string::npos) << "an encoded chart is one line";
    std::string plain = readFile(dir.path() + "/plain.csv");
    // Compared byte for byte first; the row comparison that follows shows which tile differs when
    // the texts do.
    EXPECT_EQ(decodeBase64(stored), plain);
    std::vector<Row> a = parseChart(decodeBase64(stored));
    std::vector<Row> b = parseChart(plain);
    ASSERT_EQ(a.size(), b.size());
    // Two charts that both parsed to nothing would be equal as well, so emptiness has to be ruled
    // out.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time);
        EXPECT_EQ(a[i].hold, b[i].hold);
        EXPECT_EQ(a[i].lanes, b[i].lanes);
    }
}

// Stereo at 44.1 kHz, as the loudness meter takes it.
std::vector<float> stereo(const Audio& audio)
{
    // Mono samples are written twice, once for each side, so a mono sample list doubles in length
    // while its duration stays the same.
    if (audio.channels == 2) return audio.samples;
    std::vector<float> out;
    for (float s : audio.samples) out.insert(out.end(), {s, s});
    return out;
}

TEST(BundledSongs, PlayAtOneLoudnessWithoutClipping)
{
    std::vector<Song> songs = songList();
    ASSERT_GE(songs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(songs[i].cells[2]);
        const songgen::LoudnessReading reading =
            songgen::measureLoudness(stereo(decodeMp3(kContent + "/" + songs[i].cells[7] + ".mp3")));
        // All songs are held to the same target within 1.0 on the meter's scale, so two bundled
        // songs can lie at most 2.0 apart.
        EXPECT_NEAR(reading.integrated, songgen::kSongLoudness, 1.0);
        EXPECT_LT(reading.truePeak, songgen::kTruePeakCeiling);
    }
}

std::vector<double> rowTimes(const std::vector<Row>& rows)
{
    std::vector<double> times;
    for (const Row& r : rows) times.push_back(r.time);
    return times;
}

// A plucked tone: harmonics of the pitch dying away over a third of a second.
void addPluck(std::vector<float>& stereo, double at, double hz, float level)
{
    // The position is a frame number; the interleaved buffer holds two samples for each frame,
    // which is why the loop stops at half its size.
    const size_t first = static_cast<size_t>(at * 44100);
    for (size_t i = 0; i < 44100 && first + i < stereo.size() / 2; ++i) {
        const double t = static_cast<double>(i) / 44100;
        double s = 0;
        // Six harmonics, each weaker in proportion to its number, so the third has a third of the
        // strength of the first.
        for (int h = 1; h <= 6; ++h) s += std::sin(2 * M_PI * hz * h * t) / h;
        const float v = static_cast<float>(level * s * std::exp(-t / 0.3));
        // Added to what is already there, so plucks may overlap each other and the held tone.
        stereo[2 * (first + i)] += v;
        stereo[2 * (first + i) + 1] += v;
    }
}

TEST(OnsetDetector, FindsEachPluckOnTimeAndNothingInAHeldTone)
{
    std::vector<float> stereo(2 * 44100 * 6, 0.0f);
    // A tone held from the start to the end: no onset while it holds.
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        const float v = static_cast<float>(0.05 * std::sin(2 * M_PI * 220 * static_cast<double>(i) / 44100));
        stereo[2 * i] = stereo[2 * i + 1] = v;
    }
    const std::vector<double> plucks = {1.0, 1.5, 2.25, 3.0, 3.2, 4.1};
    // The pitch climbs an octave every three seconds, 622 Hz at 1.5 s and 880 Hz at 3.0 s, so
    // neighbouring plucks differ in pitch. The closest two are 0.2 s apart, while the earlier one
    // is still ringing.
    for (double at : plucks) addPluck(stereo, at, 440 * std::pow(2.0, at / 3), 0.2f);
    const std::vector<double>& expected = plucks;

    std::vector<songgen::Onset> strong;
    for (const songgen::Onset& o : songgen::detectOnsets(stereo))
        if (o.strong) strong.push_back(o);
    // An ASSERT, because the loop below pairs detected and expected onsets by index.
    ASSERT_EQ(strong.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(strong[i].time, expected[i], 0.010) << i;

    // Rows for all but the pluck at 3.0 s: that one is the only untiled strong onset.
    std::vector<double> rows = expected;
    // Index 3 is the pluck at 3.0 s. Its nearest remaining row, at 3.2 s, must not count as its
    // tile.
    rows.erase(rows.begin() + 3);
    const songgen::OnsetMatch match = songgen::matchOnsets(songgen::detectOnsets(stereo), rows);
    // All six plucks are still heard; one has no row, and the five rows left each sit on an onset.
    EXPECT_EQ(match.strongOnsets, 6);
    EXPECT_EQ(match.untiledStrongOnsets, 1);
    EXPECT_EQ(match.rowsOnOnsets, 5);
}

TEST(OnsetDetector, CountsAnOnsetAsTiledAndARowAsStruckUpToTheirWindowsEdges)
{
    // One strong onset at 2.0 s, against which a single row is moved about.
    const std::vector<songgen::Onset> onset = {{2.0, 1.0, true}};
    struct Case {
        double rowOffset;
        int untiled;
        int rowsOn;
    };
    const double u = songgen::kUntiledWindow, r = songgen::kRowWindow;
    // The row window is the narrower of the two, which leaves three zones. Up to r the row is
    // struck and the onset tiled; between r and u the onset still counts as tiled but the row no
    // longer as struck; past u neither holds. Each limit is probed one millisecond to either side,
    // and the outer side also for an early row.
    for (const Case& c : std::vector<Case>{{r - 0.001, 0, 1},
                                           {r + 0.001, 0, 0},
                                           {-(r + 0.001), 0, 0},
                                           {u - 0.001, 0, 0},
                                           {u + 0.001, 1, 0},
                                           {-(u + 0.001), 1, 0}}) {
        const songgen::OnsetMatch match = songgen::matchOnsets(onset, {2.0 + c.rowOffset});
        EXPECT_EQ(match.untiledStrongOnsets, c.untiled) << c.rowOffset;
        EXPECT_EQ(match.rowsOnOnsets, c.rowsOn) << c.rowOffset;
    }
}

TEST(BundledSongs, EveryStrongOnsetHasATileAndEveryRowAnOnset)
{
    std::vector<Song> songs = songList();
    ASSERT_GE(songs.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(songs[i].cells[2]);
        const std::vector<Row> rows = loadChart(kContent + "/" + songs[i].cells[6] + ".csv", songs[i].encrypted());
        const Audio audio = decodeMp3(kContent + "/" + songs[i].cells[7] + ".mp3");
        const songgen::OnsetMatch match = songgen::matchOnsets(songgen::detectOnsets(stereo(audio)), rowTimes(rows));
        // A detector that heard almost nothing would leave hardly any onset untiled, so a fair
        // number of strong ones is required first.
        EXPECT_GT(match.strongOnsets, static_cast<int>(rows.size()) / 2);
        // Up to a tenth of the strong onsets may lack a tile, whereas the next line allows no row
        // without an onset.
        EXPECT_LE(match.untiledShare(), 0.10);
        EXPECT_EQ(match.rowsOnOnsets, match.rows);
        // Catches a chart shifted as a whole by an amount small enough for each row to stay inside
        // its window.
        EXPECT_LT(std::fabs(match.medianRowOffset), 0.010);
    }
}

// Four songs of each country, rendered as the content server's are, from the real mp3s.
TEST(RenderedSongs, EachCountrySoundsLikeItsOwnInstrumentsAndStrikesOnlyOnItsTiles)
{
    std::vector<std::string> scores;
    std::stringstream lines(readFile(scoresFolder() + "/Repertoire.txt"));
    for (std::string line; std::getline(lines, line);) {
        // Everything from # on is a comment; without one, find returns npos and substr keeps the
        // full line. Blank and comment-only lines then have no first word and add no score.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string score;
        if (fields >> score) scores.push_back(score);
    }
    // The picks below are positions in this list and reach 3 * 30 + 25 = 115, so the count is
    // settled first.
    ASSERT_EQ(scores.size(), 120u);
    tests::TempDir dir;
    std::vector<size_t> picks;
    // Places are offsets inside a country's block of 30, so place 11 of country 2, counting from
    // 0, is score 71. They start at 4, past the three bundled songs.
    for (size_t country = 0; country < 4; ++country)
        for (size_t place : {4, 11, 18, 25}) picks.push_back(country * 30 + place);
    std::vector<std::future<int>> renders;
    for (size_t pick : picks)
        renders.push_back(std::async(std::launch::async, [&, pick] {
            // Each render writes files named after its own index, so renders running side by side
            // do not overwrite each other.
            const std::string out = dir.path() + "/" + std::to_string(pick);
            return runSonggen("song --score " + scoresFolder() + "/" + scores[pick] + " --chart " + out + ".csv --mp3 " + out +
                              ".mp3 --soundfont " + MELODRIFT_SOUNDFONT);
        }));
    // Waits for the renders in turn; nothing may be read from the folder until all of them have
    // ended well.
    for (auto& render : renders) ASSERT_EQ(render.get(), 0);

    std::vector<std::vector<double>> profiles;
    std::vector<int> countries;
    for (size_t pick : picks) {
        SCOPED_TRACE(scores[pick]);
        const std::string out = dir.path() + "/" + std::to_string(pick);
        const std::vector<float> audio = stereo(decodeMp3(out + ".mp3"));
        const songgen::OnsetMatch match =
            songgen::matchOnsets(songgen::detectOnsets(audio), rowTimes(loadChart(out + ".csv", false)));
        EXPECT_LE(match.untiledShare(), 0.10);
        EXPECT_EQ(match.rowsOnOnsets, match.rows);
        profiles.push_back(songgen::timbreProfile(audio));
        // Turns the position back into its country, 71 / 30 = 2, as the label that belongs to the
        // profile just added. The two vectors must stay the same length and order.
        countries.push_back(static_cast<int>(pick / 30));
    }
    const songgen::TimbreSeparation separation = songgen::timbreSeparation(profiles, countries);
    // The earlier arrangements, nearly all on the piano, measured 1.18 over the whole repertoire.
    EXPECT_GT(separation.between, 1.3 * separation.within);
}

TEST(EffectSounds, EveryNamedEffectIsShortImmediateAndBalancedAgainstTheMusic)
{
    const char* names[] = {"default_click", "popup_open",       "popup_close",        "time_count_down",   "relive_confirm",
                           "reward",        "coin_reward_many", "coin_reward_simple", "unlock_song",       "select_element",
                           "select_tile",   "medal_down",       "box_click",          "challenge_success", "game_over",
                           "game_success",  "game_start",       "like_click",         "pullrod_play",      "turntable_play",
                           "game_star1",    "game_star2",       "game_star3"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Audio audio = decodeMp3(kContent + "/Sounds/" + name + ".mp3");
        ASSERT_EQ(audio.rate, 44100);
        EXPECT_GT(audio.seconds(), 0.05);
        EXPECT_LT(audio.seconds(), 3.5);
        // An effect answers a touch, so it may not open with more than 30 ms of near silence.
        EXPECT_LT(audio.firstAudible(), 0.03);
        // Heard over a song at its level: never louder than the music, never lost under it.
        const songgen::LoudnessReading reading = songgen::measureLoudness(stereo(audio));
        // Effects are judged by their loudest moment rather than by the integrated value used for
        // whole songs, and may lie from 8 below to 1 above the song level.
        EXPECT_LE(reading.maxMomentary, songgen::kSongLoudness + 1.0);
        EXPECT_GE(reading.maxMomentary, songgen::kSongLoudness - 8.0);
        EXPECT_LT(reading.truePeak, songgen::kTruePeakCeiling);
    }
}

TEST(EffectSounds, TheCalibrationClicksSoundExactlyEveryHalfSecondFromTheFirstSecond)
{
    // The calibration screen judges taps against these times: each click must begin on its time.
    const Audio audio = decodeMp3(kContent + "/Sounds/calibration_clicks.mp3");
    ASSERT_EQ(audio.rate, 44100);
    const float threshold = audio.peak() * 0.05f;
    // Gives the time of the first sample above the threshold at or after a given time, or -1 if
    // none follows. The start is rounded to a frame before multiplying by the channels, so the
    // scan begins on a frame's first sample.
    const auto onsetAfter = [&](double from) {
        for (size_t i = static_cast<size_t>(from * audio.rate) * audio.channels; i < audio.samples.size(); ++i)
            if (std::fabs(audio.samples[i]) > threshold) return static_cast<double>(i / audio.channels) / audio.rate;
        return -1.0;
    };
    // The synthesizer starts notes on its 64-frame blocks and the wood block's attack takes a
    // moment: a click is heard within 4 ms after its time, never before.
    EXPECT_GT(onsetAfter(0.0), 0.999);
    for (int k = 0; k < 68; ++k) {
        // Clicks run from 1.0 s to 1.0 + 0.5 * 67 = 34.5 s.
        const double due = 1.0 + 0.5 * k;
        // The search starts 0.2 s early so that a click before its time is noticed, and 0.3 s
        // after the previous one, which must have faded below the threshold by then. The middle of
        // due + 0.002 with the same tolerance accepts due to due + 0.004.
        EXPECT_NEAR(onsetAfter(due - 0.2), due + 0.002, 0.002) << k;
    }
    EXPECT_LT(audio.seconds(), 35.5);
}

} // namespace
