// songgen's charts from scores written in the test: MIDI files, the column choice, the
// composer's seeds. The tool is run as the build runs it.
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"
#include "tests/tools/songgen/SonggenProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tests::readFile;
using tests::runSonggen;
using tests::writeFile;

// Runs the songgen program on small scores and MIDI files written into a temporary directory, then
// checks its exit status and the chart it leaves behind. Smf and noteTrack build the MIDI bytes,
// while the other tests write score text directly. readChart turns the resulting CSV back into Row
// values, with times in milliseconds and one cell for each of the four columns. Each test has its
// own TempDir, so a chart read in one test cannot come from another.
struct Row {
    double time, end, hold;
    std::vector<int> lanes;
    // Adds the cell values, so the sum is a count of columns only while each cell is 0 or 1.
    int columnCount() const { return lanes[0] + lanes[1] + lanes[2] + lanes[3]; }
    int highest() const
    {
        // Searches from the right, so a two-note row is represented by its rightmost column. A row
        // with no column set gives -1.
        for (int c = 3; c >= 0; --c)
            if (lanes[c]) return c;
        return -1;
    }
};

// Cell order is time, end, hold, then the four lanes. The rows keep file order, which lets the
// tests compare them by index.
std::vector<Row> readChart(const std::string& path)
{
    std::vector<Row> rows;
    std::stringstream lines(readFile(path));
    std::string line;
    std::getline(lines, line); // header
    while (std::getline(lines, line)) {
        std::stringstream cells(line);
        std::vector<double> v;
        for (std::string cell; std::getline(cells, cell, ',');) v.push_back(std::atof(cell.c_str()));
        // A line without exactly seven cells is dropped silently, so callers check the number of
        // rows before they index into them.
        if (v.size() == 7) rows.push_back({v[0], v[1], v[2], {int(v[3]), int(v[4]), int(v[5]), int(v[6])}});
    }
    return rows;
}

// A small standard MIDI file writer: delta times, running status, note-on with velocity 0.
class Smf {
public:
    // Takes the events without an end-of-track event, because bytes() adds one to every track.
    void track(std::vector<unsigned char> events) { m_tracks.push_back(std::move(events)); }
    std::string bytes() const
    {
        std::string out = "MThd";
        append(out, 6, 4);
        // Format 1: several tracks that play together. The count that follows includes the tempo
        // track, and 480 is the number of ticks in a quarter note.
        append(out, 1, 2);
        append(out, m_tracks.size(), 2);
        append(out, 480, 2);
        for (const auto& t : m_tracks) {
            out += "MTrk";
            // The extra 4 covers the end-of-track event appended below, which is not part of the
            // stored events.
            append(out, t.size() + 4, 4);
            out.append(t.begin(), t.end());
            // The explicit length is needed because the event starts with a zero byte; without it
            // the string would end there and nothing would be added.
            out += std::string("\x00\xff\x2f\x00", 4);
        }
        return out;
    }
    static void delta(std::vector<unsigned char>& out, unsigned long ticks)
    {
        // Seven bits go into each byte, lowest group first, and the bytes are then written out in
        // reverse. Every byte but the last one written has its top bit set. For 960 ticks the
        // buffer holds 0x40, 0x87 and the output is 87 40. Four bytes hold 28 bits, so ticks must
        // stay below 2^28.
        unsigned char buffer[4];
        int n = 0;
        buffer[n++] = ticks & 0x7f;
        while (ticks >>= 7) buffer[n++] = static_cast<unsigned char>(0x80 | (ticks & 0x7f));
        while (n) out.push_back(buffer[--n]);
    }

private:
    static void append(std::string& out, unsigned long value, int count)
    {
        // MIDI numbers are big-endian, so the highest byte goes first: 480 in two bytes becomes 01
        // e0.
        for (int i = count - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
    std::vector<std::vector<unsigned char>> m_tracks;
};

// Notes as (start tick, length ticks, pitch) on one channel, written with running status.
std::vector<unsigned char> noteTrack(int channel, std::vector<std::array<int, 3>> notes)
{
    struct E {
        int tick;
        bool on;
        int pitch;
    };
    std::vector<E> events;
    for (auto [start, length, pitch] : notes) {
        events.push_back({start, true, pitch});
        events.push_back({start + length, false, pitch});
    }
    // At equal ticks the note-offs go first. In the melody below, pitch 76 ends at tick 1440 and
    // starts again at 1440; with the order reversed, the old note's end would cut off the new one.
    // Sorting also keeps every delta from being negative.
    std::stable_sort(events.begin(), events.end(),
                     [](const E& a, const E& b) { return a.tick < b.tick || (a.tick == b.tick && !a.on && b.on); });
    // A program change at tick 0 comes first. Its status byte differs from note-on, so the first
    // note has to write its own status.
    std::vector<unsigned char> out = {0x00, static_cast<unsigned char>(0xc0 | channel), 0x00};
    int now = 0;
    bool first = true;
    for (const E& e : events) {
        Smf::delta(out, static_cast<unsigned long>(e.tick - now));
        now = e.tick;
        // Only the first event carries the note-on status. Later ones rely on running status,
        // which works because note ends are also written as note-on, with velocity 0.
        if (first) out.push_back(static_cast<unsigned char>(0x90 | channel));
        first = false;
        out.push_back(static_cast<unsigned char>(e.pitch));
        out.push_back(e.on ? 100 : 0);
    }
    return out;
}

TEST(SonggenMidi, MelodyTrackBecomesChartRows)
{
    tests::TempDir dir;
    Smf smf;
    // 120 beats a minute: 480 ticks are half a second.
    smf.track({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20});
    // At this tempo tick 960 is 1000 ms and tick 2880 is 3000 ms. The last note, at tick 2904,
    // falls only 25 ms after the one before it, so seven notes give five rows.
    smf.track(noteTrack(0, {{960, 240, 72},
                            {1200, 240, 76},
                            {1440, 480, 79},
                            {1440, 480, 76}, // a two-note chord
                            {1920, 960, 84}, // two beats: a long tile
                            {2880, 240, 74},
                            {2904, 200, 76}})); // too close behind to get a row
    smf.track(noteTrack(1, {{0, 1920, 48}, {1920, 1920, 43}}));
    writeFile(dir.path() + "/song.mid", smf.bytes());

    // No track is named here, so the tool has to pick the upper line over the bass by itself.
    ASSERT_EQ(runSonggen("song --midi " + dir.path() + "/song.mid --chart " + dir.path() + "/melody.csv"), 0);
    std::vector<Row> rows = readChart(dir.path() + "/melody.csv");
    struct Expected {
        double time, end, hold;
        int columns;
    };
    // Only the two-beat note has a hold, equal to its full 1000 ms. The chord lasts one beat, 500
    // ms, and keeps hold at 0.
    const Expected expected[] = {
        {1000, 1250, 0, 1}, {1250, 1500, 0, 1}, {1500, 2000, 0, 2}, {2000, 3000, 1000, 1}, {3000, 3250, 0, 1}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i].time, expected[i].time);
        EXPECT_DOUBLE_EQ(rows[i].end, expected[i].end);
        EXPECT_DOUBLE_EQ(rows[i].hold, expected[i].hold);
        EXPECT_EQ(rows[i].columnCount(), expected[i].columns);
    }

    // Choosing the bass track instead; its first note at 0 s is moved one second in.
    ASSERT_EQ(runSonggen("song --midi " + dir.path() + "/song.mid --melody-track 3 --chart " + dir.path() + "/bass.csv"), 0);
    rows = readChart(dir.path() + "/bass.csv");
    // Tracks count from 1 and the tempo track is included, so 3 is the bass. Its notes last 1920
    // ticks, or 2000 ms, and the one-second shift puts them at 1000 and 3000.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].time, 1000);
    EXPECT_DOUBLE_EQ(rows[0].hold, 2000);
    EXPECT_DOUBLE_EQ(rows[1].time, 3000);

    // The file has three tracks, so number 4 names none and the run must fail.
    EXPECT_NE(runSonggen("song --midi " + dir.path() + "/song.mid --melody-track 4 --chart " + dir.path() + "/x.csv"), 0);
    // The header takes 14 bytes and the tempo track 19, so a cut at 40 ends inside the second
    // track's own 8-byte header.
    writeFile(dir.path() + "/broken.mid", smf.bytes().substr(0, 40));
    EXPECT_NE(runSonggen("song --midi " + dir.path() + "/broken.mid --chart " + dir.path() + "/x.csv"), 0);
}

TEST(SonggenColumns, FollowTheMelodysContour)
{
    tests::TempDir dir;
    // Runs up and down in eighths, repeated fast notes, octave leaps, and slow notes.
    const std::vector<int> pitches = {60, 62, 64, 65, 67, 69, 71, 72, 72, 72, 71, 69, 67, 65,
                                      64, 62, 60, 72, 60, 72, 60, 67, 67, 67, 79, 67, 79};
    std::string melody = "melody";
    for (int p : pitches) melody += " " + std::to_string(p) + ":1/2";
    writeFile(dir.path() + "/s.score", "title T\nauthor A\ntempo 120\n" + melody + "\nchords C:4\n");
    ASSERT_EQ(runSonggen("song --score " + dir.path() + "/s.score --chart " + dir.path() + "/s.csv"), 0);
    std::vector<Row> rows = readChart(dir.path() + "/s.csv");
    ASSERT_GE(rows.size(), pitches.size());
    // Row i is matched with pitch i, which holds only while every melody note gets its own row.
    for (size_t i = 1; i < pitches.size(); ++i) {
        SCOPED_TRACE(i);
        const int from = rows[i - 1].highest();
        const int to = rows[i].highest();
        EXPECT_NE(from, to) << "fast notes never repeat a column";
        const int interval = pitches[i] - pitches[i - 1];
        // Seven semitones, as from 60 to 67, already counts as wide. The leap must then cross at
        // least two of the four columns, in either direction.
        if (std::abs(interval) >= 7) {
            EXPECT_GE(std::abs(to - from), 2) << "wide leaps go wide";
        }
    }
    // The first climb (steps up from the lowest note) moves to the right.
    EXPECT_LT(rows[0].highest(), rows[3].highest());
}

TEST(SonggenCompose, SeedsGiveRepeatableDistinctSongs)
{
    tests::TempDir dir;
    auto chartFor = [&](const std::string& name, const std::string& compose) {
        writeFile(dir.path() + "/" + name + ".score", "title T\nauthor A\ntempo 110\ncompose " + compose + "\n");
        // The lambda returns a string, and ASSERT macros work only in functions returning void, so
        // a failed run is recorded here and the test goes on.
        EXPECT_EQ(runSonggen("song --score " + dir.path() + "/" + name + ".score --chart " + dir.path() + "/" + name + ".csv"),
                  0);
        return readFile(dir.path() + "/" + name + ".csv");
    };
    const std::string a = chartFor("a", "seed=7 style=japan key=D");
    // Whole files are compared, so the same seed must repeat the chart byte for byte even under
    // another file name.
    EXPECT_EQ(a, chartFor("b", "seed=7 style=japan key=D"));
    EXPECT_NE(a, chartFor("c", "seed=8 style=japan key=D"));
    std::vector<Row> rows = readChart(dir.path() + "/a.csv");
    ASSERT_GT(rows.size(), 60u);
    // Lasts about a minute or more, has long tiles and two-note rows.
    EXPECT_GT(rows.back().time, 55000);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.hold > 0; }));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.columnCount() == 2; }));

    writeFile(dir.path() + "/bad.score", "title T\nauthor A\ncompose style=japan\n");
    EXPECT_NE(runSonggen("song --score " + dir.path() + "/bad.score --chart " + dir.path() + "/bad.csv"), 0);
}

TEST(SonggenScores, ReadPitchesAndCommentsAndRejectMistakes)
{
    tests::TempDir dir;
    auto run = [&](const std::string& body) {
        writeFile(dir.path() + "/t.score", "title T\nauthor A\ntempo 120\n" + body);
        return runSonggen("song --score " + dir.path() + "/t.score --chart " + dir.path() + "/t.csv");
    };
    // Sharps are pitches, "#" after a space is a comment; an explicit note joins the melody.
    ASSERT_EQ(run("repeat 1\nmelody F#5:1 Bb4 60:2 # three rows\nnote C#5 4 1\nchords D:4 C:2\n"), 0);
    std::vector<Row> rows = readChart(dir.path() + "/t.csv");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(rows[2].hold, 1000);
    EXPECT_DOUBLE_EQ(rows[3].time, 3000);

    // Bodies that test something other than the melody still contain a valid one, since a missing
    // melody is an error of its own, as the last entry shows.
    const char* broken[] = {
        "melody C5:1\nfrobnicate 3\n",  // unknown directive
        "melody H5:1\n",                // not a pitch
        "melody C5+E5+G5:1\n",          // three pitches in one event
        "melody C5:0\n",                // no length
        "melody C5:1\nchords Cx:4\n",   // not a chord
        "melody C5:1\npattern polka\n", // unknown accompaniment
        "chords C:4\n",                 // no melody
    };
    for (const char* body : broken) EXPECT_NE(run(body), 0) << body;
}

} // namespace
