// The accompaniment is kept soft so that what the ear takes for a beat is a tile: chords and
// bass on slow-speaking instruments at low velocity, the doubling and the percussion only where
// the melody itself sounds.
#include "tools/songgen/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace songgen {
namespace {

// General MIDI programs (counted from 0) and percussion keys.
enum Program {
    kPiano = 0,
    kMarimba = 12,
    kXylophone = 13,
    kAccordion = 21,
    kHarmonica = 22,
    kNylonGuitar = 24,
    kSteelGuitar = 25,
    kAcousticBass = 32,
    kFretlessBass = 35,
    kFlute = 73,
    kRecorder = 74,
    kPanFlute = 75,
    kShakuhachi = 77,
    kWarmPad = 89,
    kChoirPad = 91,
    kBanjo = 105,
    kShamisen = 106,
    kKoto = 107,
    kFiddle = 110,
};

enum Drum {
    kKick = 36,
    kSideStick = 37,
    kLowFloorTom = 41,
    kClosedHiHat = 42,
    kTambourine = 54,
    kLowConga = 64,
    kCabasa = 69,
    kMaracas = 70,
    kHighWoodBlock = 76,
    kLowWoodBlock = 77,
    kMuteTriangle = 80,
    kShaker = 82,
};

// A country's sound: the melody's instrument and its doubling voice vary from song to song
// within the country's family, the rest is the country's own.
struct Palette {
    std::vector<int> melodies;
    std::vector<int> doublings; // a second voice on the start of each melody note
    int chords;
    int bass;
    int downbeatDrum;           // on the first beat of a bar
    std::vector<int> beatDrums; // on the other beats
    int chordLevel;             // per cent of the arranged velocity
    int bassLevel;
};

constexpr int kDoubleVelocity = 58;
constexpr double kDoubleSeconds = 0.3;
constexpr int kDownbeatVelocity = 42;
constexpr int kBeatVelocity = 30;
// Below this tempo the songs are lullabies and hymns: no percussion.
constexpr double kSlowestDrummedTempo = 72;

const std::map<std::string, Palette>& palettes()
{
    static const std::map<std::string, Palette> table = {
        {"us",
         {{kPiano, kPiano, kSteelGuitar, kBanjo},
          {kFiddle, kHarmonica},
          kWarmPad,
          kAcousticBass,
          kKick,
          {kClosedHiHat, kTambourine, kSideStick},
          85,
          100}},
        {"brazil",
         {{kNylonGuitar},
          {kFlute, kFlute, kAccordion},
          kChoirPad,
          kFretlessBass,
          kLowConga,
          {kShaker, kCabasa, kMaracas},
          90,
          100}},
        {"thailand",
         {{kXylophone, kMarimba}, {kPanFlute, kRecorder}, kWarmPad, kFretlessBass, kLowWoodBlock, {kMuteTriangle}, 85, 100}},
        {"japan",
         {{kKoto, kKoto, kShamisen},
          {kShakuhachi, kShakuhachi, kFlute},
          kChoirPad,
          kAcousticBass,
          kLowFloorTom,
          {kHighWoodBlock, kLowWoodBlock},
          85,
          90}},
    };
    return table;
}

// FNV-1a: stable across compilers and runs, unlike std::hash.
uint32_t titleHash(const std::string& title)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : title) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

int scaled(int velocity, int percent) { return std::max(1, (velocity * percent + 50) / 100); }

Note copyOf(const Note& n, int channel, int pitch, int velocity)
{
    Note copy = n;
    copy.channel = channel;
    copy.pitch = pitch;
    copy.velocity = velocity;
    return copy;
}

} // namespace

void orchestrate(const std::string& country, int beatsPerBar, Score& score)
{
    auto found = palettes().find(country);
    if (found == palettes().end()) return;
    const Palette& p = found->second;
    const uint32_t hash = titleHash(score.title);
    const int doubling = p.doublings[(hash / 7) % p.doublings.size()];
    const int beatDrum = p.beatDrums[(hash / 31) % p.beatDrums.size()];
    score.programs[kMelodyChannel] = p.melodies[hash % p.melodies.size()];
    score.programs[kChordChannel] = p.chords;
    score.programs[kBassChannel] = p.bass;
    score.programs[kDoubleChannel] = doubling;

    // The melody's onsets: the top note of each, and which fall on a beat.
    std::map<double, const Note*> onsets;
    for (const Note& n : score.melody) {
        auto [at, fresh] = onsets.emplace(n.start, &n);
        if (!fresh && n.pitch > at->second->pitch) at->second = &n;
    }
    const double beatSeconds = 60.0 / score.tempo;
    auto onBeat = [&](double start) {
        const double beat = start / beatSeconds;
        return std::fabs(beat - std::round(beat)) < 1e-6;
    };
    auto withMelody = [&](double start) {
        auto next = onsets.lower_bound(start - 0.001);
        return next != onsets.end() && next->first <= start + 0.001;
    };
    // An accompaniment note struck where the melody is silent is heard as a beat without a
    // tile: the chords and bass strike with the melody and on the bar lines only, and hold
    // until their next stroke instead.
    const double barSeconds = beatsPerBar * beatSeconds;
    auto onBar = [&](double start) {
        const double bar = start / barSeconds;
        return std::fabs(bar - std::round(bar)) < 1e-6;
    };
    std::vector<Note> kept;
    for (const Note& n : score.backing) {
        if (n.channel != kChordChannel && n.channel != kBassChannel) {
            kept.push_back(n);
            continue;
        }
        if (!withMelody(n.start) && !onBar(n.start)) continue;
        Note voiced = n;
        voiced.velocity = scaled(n.velocity, n.channel == kChordChannel ? p.chordLevel : p.bassLevel);
        kept.push_back(voiced);
    }
    for (int channel : {kChordChannel, kBassChannel}) {
        std::set<double> strokes;
        for (const Note& n : kept)
            if (n.channel == channel) strokes.insert(n.start);
        for (Note& n : kept) {
            if (n.channel != channel) continue;
            auto next = strokes.upper_bound(n.start + 1e-9);
            if (next != strokes.end()) n.length = std::max(n.length, *next - n.start);
        }
    }
    score.backing = std::move(kept);

    const bool drummed = score.tempo >= kSlowestDrummedTempo;
    std::vector<Note> added;
    for (const auto& [start, note] : onsets) {
        // Only the start of each note: a held wind or bowed note sways, which is heard as new
        // strokes.
        added.push_back(copyOf(*note, kDoubleChannel, note->pitch, kDoubleVelocity));
        added.back().length = std::min(note->length, kDoubleSeconds);
        if (!drummed || !onBeat(start)) continue;
        const long whole = std::lround(start / beatSeconds);
        Note hit = copyOf(*note, kPercussionChannel, whole % beatsPerBar == 0 ? p.downbeatDrum : beatDrum,
                          whole % beatsPerBar == 0 ? kDownbeatVelocity : kBeatVelocity);
        hit.length = std::min(note->length, beatSeconds / 2);
        added.push_back(hit);
    }
    score.backing.insert(score.backing.end(), added.begin(), added.end());
}

} // namespace songgen
