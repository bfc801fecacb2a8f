// The replay text read back whole, damaged texts refused with a reason, and the folder keeping
// the last runs and each song's best.
#include "game/storage/ReplayStore.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

namespace {

using melodrift::Replay;
using melodrift::ReplayEvent;
using melodrift::ReplayStore;

// Builds the same run each time except for its score, which the folder test varies to decide which
// run is a song's best. The damage cases search the written text for pieces of these values, such
// as "speed 1066.667", "D 1000123" and "events 7", so changing a value or adding an event here
// means changing those cases too.
Replay sampleReplay(int score = 120)
{
    Replay r;
    r.songId = 10001;
    r.songIdx = 1;
    r.chartHash = 0xfeedfacecafe1234ull;
    r.speed = 1066.667f;
    r.audioOffsetMs = -35;
    r.visualOffsetMs = 20;
    r.designWidth = 720.f;
    r.designHeight = 1600.f;
    r.outcome = {score, 2, 30, 8, 2, 1};
    // The order matters twice. Times step back from 2500000 at the Miss to 2000000 at the Relive,
    // so a reader that sorted or insisted on rising times would fail the round trip. The Pause
    // stays last because the version 1 test removes it with pop_back.
    r.events = {{ReplayEvent::Kind::TouchBegan, 0, 5, 267.f, 330.5f}, {ReplayEvent::Kind::TouchEnded, 16667, 5, 267.f, 330.5f},
                {ReplayEvent::Kind::KeyDown, 1000123, 2, 0.f, 0.f},   {ReplayEvent::Kind::Miss, 2500000, 0, 0.f, 0.f},
                {ReplayEvent::Kind::Relive, 2000000, 0, 0.f, 0.f},    {ReplayEvent::Kind::KeyUp, 2100000, 2, 0.f, 0.f},
                {ReplayEvent::Kind::Pause, 3000000, 0, 0.f, 0.f}};
    return r;
}

TEST(ReplayFormat, ReadsBackWhatItWrote)
{
    std::string error;
    const auto read = melodrift::readReplay(melodrift::writeReplay(sampleReplay()), error);
    ASSERT_TRUE(read) << error;
    const Replay expected = sampleReplay();
    EXPECT_EQ(read->songId, expected.songId);
    EXPECT_EQ(read->chartHash, expected.chartHash);
    EXPECT_FLOAT_EQ(read->speed, expected.speed);
    EXPECT_EQ(read->audioOffsetMs, -35);
    EXPECT_EQ(read->visualOffsetMs, 20);
    EXPECT_FLOAT_EQ(read->designHeight, 1600.f);
    EXPECT_EQ(read->outcome, expected.outcome);
    // A fatal check, since the loop below indexes both lists by the expected count.
    ASSERT_EQ(read->events.size(), expected.events.size());
    for (size_t i = 0; i < expected.events.size(); ++i) {
        EXPECT_EQ(read->events[i].kind, expected.events[i].kind) << i;
        EXPECT_EQ(read->events[i].timeUs, expected.events[i].timeUs) << i;
        EXPECT_EQ(read->events[i].id, expected.events[i].id) << i;
        EXPECT_FLOAT_EQ(read->events[i].y, expected.events[i].y) << i;
    }
}

TEST(ReplayFormat, ReadsVersionOneFiles)
{
    Replay old = sampleReplay();
    // Drops the Pause, an event that a version 1 file may not contain.
    old.events.pop_back();
    std::string text = melodrift::writeReplay(old);
    // The header text is 18 characters long and its replacement has the same length, so only the
    // version digit changes and the body stays as the current writer made it.
    text.replace(text.find("melodrift-replay 2"), 18, "melodrift-replay 1");
    std::string error;
    const auto read = melodrift::readReplay(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->events.size(), old.events.size());
    EXPECT_EQ(read->outcome, old.outcome);
}

TEST(ReplayFormat, DamagedTextsAreRefusedWithAReason)
{
    const std::string whole = melodrift::writeReplay(sampleReplay());
    // Changes the first match in a fresh copy of the valid text. The searched piece must be
    // present: if the written format changes and find returns npos, replace throws
    // std::out_of_range, so a case cannot quietly test undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each text cut or altered from the valid one carries a single kind of damage, so a refusal
    // can be put down to it. The junk needs its explicit length because it begins with a zero byte
    // and would otherwise become an empty string; 11 counts its ten bytes and the closing zero.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut before its end", whole.substr(0, whole.size() - 4)},
        {"cut inside the events", whole.substr(0, whole.find("D 1000123"))},
        {"another program's file", replaced("melodrift-replay", "other-replay")},
        {"a later version", replaced("melodrift-replay 2", "melodrift-replay 3")},
        {"an earlier version", replaced("melodrift-replay 2", "melodrift-replay 0")},
        // The pause marker came with version 2.
        {"a pause in a version 1 file", replaced("melodrift-replay 2", "melodrift-replay 1")},
        {"no speed", replaced("speed 1066.667", "speed 0")},
        {"an unknown event", replaced("D 1000123", "Z 1000123")},
        {"an event short of its fields", replaced("D 1000123 2 0.00 0.00", "D 1000123")},
        {"more events counted than there are", replaced("events 7", "events 8")},
        {"binary junk", std::string("\x00\xff\x13garbage", 11)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(melodrift::readReplay(c.text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ReplayFormat, ChartHashFollowsEveryRowField)
{
    melodrift::SongData song;
    // Each copy below changes one field in a different row: the time in row 2, the lanes in row 1,
    // the long flag in row 0. A hash that skipped a row or one of these fields would equal the
    // base.
    song.TileList.resize(3);
    song.TileList[1].Lanes = {0, 1, 0, 0};
    const auto base = melodrift::chartHashOf(song);
    melodrift::SongData moved = song;
    moved.TileList[2].Time = 0.001f;
    melodrift::SongData lane = song;
    lane.TileList[1].Lanes = {0, 0, 1, 0};
    melodrift::SongData held = song;
    held.TileList[0].IsLong = true;
    EXPECT_NE(melodrift::chartHashOf(moved), base);
    EXPECT_NE(melodrift::chartHashOf(lane), base);
    EXPECT_NE(melodrift::chartHashOf(held), base);
    // Hashing the untouched song again must repeat the value, otherwise the differences above
    // would prove nothing.
    EXPECT_EQ(melodrift::chartHashOf(song), base);
}

TEST(ReplayStore, KeepsTheLastFiftyRunsAndEachSongsBest)
{
    tests::GameSandbox sandbox;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The scores cycle 50, 90, 70, so the best comes from the second save and has to survive the
    // lower ones that follow.
    const int scores[] = {50, 90, 70};
    for (int i = 0; i < ReplayStore::kRecentRuns; ++i) ReplayStore::save(sampleReplay(scores[i % 3]));
    // At the limit nothing goes.
    EXPECT_EQ(files.listFiles(ReplayStore::folder()).size(), static_cast<size_t>(ReplayStore::kRecentRuns) + 1);
    EXPECT_TRUE(files.isFileExist(ReplayStore::folder() + "run-000001.mdr"));
    // One beyond: the oldest goes.
    const std::string newest = ReplayStore::save(sampleReplay(10));
    EXPECT_EQ(newest, ReplayStore::folder() + "run-000051.mdr");
    EXPECT_FALSE(files.isFileExist(ReplayStore::folder() + "run-000001.mdr"));
    EXPECT_TRUE(files.isFileExist(ReplayStore::folder() + "run-000002.mdr"));
    EXPECT_EQ(files.listFiles(ReplayStore::folder()).size(), static_cast<size_t>(ReplayStore::kRecentRuns) + 1);
    const auto best = ReplayStore::load(ReplayStore::bestPath(10001));
    ASSERT_TRUE(best);
    EXPECT_EQ(best->outcome.score, 90);
    // A damaged best gives way to the next run; then only a higher score replaces it.
    files.writeStringToFile("melodrift-replay 1\nsong", ReplayStore::bestPath(10001));
    EXPECT_FALSE(ReplayStore::load(ReplayStore::bestPath(10001)));
    // 20 is far below the 90 that was lost, yet it is kept, because an unreadable best must not
    // block new ones.
    ReplayStore::save(sampleReplay(20));
    EXPECT_EQ(ReplayStore::load(ReplayStore::bestPath(10001))->outcome.score, 20);
    ReplayStore::save(sampleReplay(20));
    ReplayStore::save(sampleReplay(21));
    EXPECT_EQ(ReplayStore::load(ReplayStore::bestPath(10001))->outcome.score, 21);
}

} // namespace
