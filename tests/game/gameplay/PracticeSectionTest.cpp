// Which rows a practice run plays and where its clock starts: every start share, a loop at the
// song's end, a lead-in that reaches before the music, charts too small or empty.
#include "game/gameplay/PracticeSection.h"

#include <gtest/gtest.h>

namespace {

using melodrift::PracticeSection;
using melodrift::PracticeSettings;
using melodrift::SongData;

// Rows at 1, 2, ... n seconds; tempo 120 makes a bar 2 s.
SongData chart(int rows, float tempo = 120.f)
{
    SongData song;
    song.Tempo = tempo;
    for (int i = 1; i <= rows; ++i) {
        melodrift::SongTileData row;
        row.Time = static_cast<float>(i);
        song.TileList.push_back(row);
    }
    return song;
}

TEST(PracticeSection, StartSharesAndLoopEdges)
{
    const struct {
        int start;
        bool loop;
        size_t firstRow, endRow;
        double clockStart;
    } cases[] = {
        // 20 rows over 20 s: the shares fall on rows; a bar of lead-in before each start.
        {0, false, 0, 20, -1.0},                        // the first row at 1 s: the lead-in starts a second before the music
        {0, true, 0, 4, -1.0},                          // a quarter: rows before 5 s
        {25, false, 4, 20, 3.0}, {25, true, 4, 9, 3.0}, // 5 s up to 10 s, the row at 10 s left for the next quarter
        {50, true, 9, 14, 8.0},  {75, false, 14, 20, 13.0}, {75, true, 14, 20, 13.0}, // the last quarter keeps the last row
    };
    const SongData song = chart(20);
    for (const auto& c : cases) {
        PracticeSettings settings;
        settings.startPercent = c.start;
        settings.loop = c.loop;
        const PracticeSection section = PracticeSection::of(song, settings);
        EXPECT_EQ(section.firstRow, c.firstRow) << c.start << " loop " << c.loop;
        EXPECT_EQ(section.endRow, c.endRow) << c.start << " loop " << c.loop;
        EXPECT_DOUBLE_EQ(section.leadIn, 2.0);
        EXPECT_DOUBLE_EQ(section.clockStart(), c.clockStart) << c.start << " loop " << c.loop;
    }
}

TEST(PracticeSection, SmallChartsAndTempi)
{
    PracticeSettings loop75;
    loop75.startPercent = 75;
    loop75.loop = true;
    // One row: every section is that row.
    const PracticeSection one = PracticeSection::of(chart(1), loop75);
    EXPECT_EQ(one.firstRow, 0u);
    EXPECT_EQ(one.endRow, 1u);
    // Rows far apart: a quarter with no row of its own still plays the next one.
    SongData sparse = chart(2);
    sparse.TileList[1].Time = 100.f;
    PracticeSettings loop25 = loop75;
    loop25.startPercent = 25;
    const PracticeSection gap = PracticeSection::of(sparse, loop25);
    EXPECT_EQ(gap.firstRow, 1u);
    EXPECT_EQ(gap.endRow, 2u);
    // No chart: nothing to play. No tempo: a bar at 120.
    const PracticeSection none = PracticeSection::of(chart(0, 0.f), loop25);
    EXPECT_TRUE(none.empty());
    EXPECT_DOUBLE_EQ(none.leadIn, 2.0);
    EXPECT_DOUBLE_EQ(PracticeSection::of(chart(4, 60.f), loop25).leadIn, 4.0);
}

} // namespace
