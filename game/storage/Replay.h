// One recorded run: the song and its chart, what shaped play (speed, offsets, design size), every
// input event on the run's clock, and what the run scored. Read and written as the text of
// docs/replay-format.md.
#pragma once

#include "game/storage/SongData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace melodrift {

struct ReplayEvent {
    enum class Kind : char {
        TouchBegan = 'B',
        TouchMoved = 'V',
        TouchEnded = 'E',
        TouchCancelled = 'C',
        KeyDown = 'D',
        KeyUp = 'U',
        Miss = 'M',   // the field stopped for a missed row: later events come after it
        Relive = 'R', // the player took the relive offer
        Pause = 'P',  // the field stopped for the pause button or the background
    };
    Kind kind = Kind::TouchBegan;
    // Microseconds on the run's clock.
    std::int64_t timeUs = 0;
    // Touch id, or the column of a key.
    int id = 0;
    float x = 0.f;
    float y = 0.f;
};

struct ReplayOutcome {
    int score = 0;
    int stars = 0;
    // Taps judged best, good and other; rows missed.
    int best = 0;
    int good = 0;
    int other = 0;
    int misses = 0;
    bool operator==(const ReplayOutcome&) const = default;
};

struct Replay {
    // Version 2 adds the pause marker; version 1 files read as they are.
    static constexpr int kVersion = 2;
    static constexpr int kOldestVersion = 1;
    int songId = 0;
    int songIdx = 0;
    std::uint64_t chartHash = 0;
    // Design pixels per second.
    float speed = 0.f;
    int audioOffsetMs = 0;
    int visualOffsetMs = 0;
    float designWidth = 0.f;
    float designHeight = 0.f;
    ReplayOutcome outcome;
    std::vector<ReplayEvent> events;
};

// FNV-1a over every chart row as it is played (time, height, long flag, columns): a changed
// chart gives another hash.
std::uint64_t chartHashOf(const SongData& song);

std::string writeReplay(const Replay& replay);
// Nothing, and why in error, for a text that is not a whole replay.
std::optional<Replay> readReplay(const std::string& text, std::string& error);

// "score 120 stars 2 best 30 good 8 other 2 misses 1"
std::string describeOutcome(const ReplayOutcome& outcome);

} // namespace melodrift
