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
    kVibraphone = 11,
    kMarimba = 12,
    kXylophone = 13,
    kDulcimer = 15,
    kHarmonica = 22,
    kNylonGuitar = 24,
    kSteelGuitar = 25,
    kAcousticBass = 32,
    kFretlessBass = 35,
    kHarp = 46,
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
    kNone = -1,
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
    kNoDrum = -1,
};

struct Ensemble {
    int melody;
    int doubling; // a second voice on the melody's notes, or kNone
    int chords;
    int bass;
    int downbeatDrum; // on the first beat of a bar, or kNoDrum for no percussion
    int beatDrum;     // on the other beats
    int chordLevel;   // per cent of the arranged velocity
    int bassLevel;
};

constexpr int kDoubleVelocity = 58;
constexpr double kDoubleSeconds = 0.3;
constexpr int kDownbeatVelocity = 42;
constexpr int kBeatVelocity = 30;
// Below this tempo the songs are lullabies and hymns: no percussion.
constexpr double kSlowestDrummedTempo = 72;

const std::map<std::string, std::vector<Ensemble>>& ensembles()
{
    static const std::map<std::string, std::vector<Ensemble>> table = {
        {"us",
         {{kPiano, kFiddle, kWarmPad, kAcousticBass, kKick, kClosedHiHat, 80, 100},
          {kSteelGuitar, kFiddle, kChoirPad, kAcousticBass, kKick, kTambourine, 90, 100},
          {kBanjo, kHarmonica, kWarmPad, kAcousticBass, kKick, kSideStick, 80, 100},
          {kPiano, kNone, kChoirPad, kAcousticBass, kNoDrum, kNoDrum, 90, 100}}},
        {"brazil",
         {{kNylonGuitar, kFlute, kWarmPad, kAcousticBass, kLowConga, kShaker, 90, 100},
          {kNylonGuitar, kNone, kChoirPad, kFretlessBass, kKick, kCabasa, 90, 100},
          {kVibraphone, kFlute, kChoirPad, kAcousticBass, kLowConga, kMaracas, 80, 100}}},
        {"thailand",
         {{kXylophone, kPanFlute, kWarmPad, kFretlessBass, kLowWoodBlock, kMuteTriangle, 90, 100},
          {kMarimba, kFlute, kChoirPad, kAcousticBass, kLowWoodBlock, kMuteTriangle, 80, 100},
          {kDulcimer, kRecorder, kWarmPad, kFretlessBass, kNoDrum, kNoDrum, 90, 100}}},
        {"japan",
         {{kKoto, kShakuhachi, kChoirPad, kAcousticBass, kLowFloorTom, kHighWoodBlock, 85, 90},
          {kShamisen, kFlute, kWarmPad, kAcousticBass, kLowFloorTom, kLowWoodBlock, 80, 90},
          {kKoto, kNone, kChoirPad, kFretlessBass, kNoDrum, kNoDrum, 80, 90},
          {kHarp, kShakuhachi, kWarmPad, kAcousticBass, kNoDrum, kNoDrum, 90, 90}}},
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

bool isKnownPalette(const std::string& country) { return ensembles().count(country) > 0; }

void orchestrate(const std::string& country, int beatsPerBar, Score& score)
{
    auto found = ensembles().find(country);
    if (found == ensembles().end()) return;
    const std::vector<Ensemble>& choices = found->second;
    const Ensemble& e = choices[titleHash(score.title) % choices.size()];
    score.programs[kMelodyChannel] = e.melody;
    score.programs[kChordChannel] = e.chords;
    score.programs[kBassChannel] = e.bass;
    if (e.doubling != kNone) score.programs[kDoubleChannel] = e.doubling;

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
        voiced.velocity = scaled(n.velocity, n.channel == kChordChannel ? e.chordLevel : e.bassLevel);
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

    const bool drummed = e.downbeatDrum != kNoDrum && score.tempo >= kSlowestDrummedTempo;
    std::vector<Note> added;
    for (const auto& [start, note] : onsets) {
        if (e.doubling != kNone) {
            // Only the start of each note: a held wind or bowed note sways, which is heard as
            // new strokes.
            added.push_back(copyOf(*note, kDoubleChannel, note->pitch, kDoubleVelocity));
            added.back().length = std::min(note->length, kDoubleSeconds);
        }
        if (!drummed || !onBeat(start)) continue;
        const long whole = std::lround(start / beatSeconds);
        Note hit = copyOf(*note, kPercussionChannel, whole % beatsPerBar == 0 ? e.downbeatDrum : e.beatDrum,
                          whole % beatsPerBar == 0 ? kDownbeatVelocity : kBeatVelocity);
        hit.length = std::min(note->length, beatSeconds / 2);
        added.push_back(hit);
    }
    score.backing.insert(score.backing.end(), added.begin(), added.end());
}

} // namespace songgen
