// Accompaniment patterns and repeats; the melody is copied as written.
#include "tools/songgen/Arranger.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace songgen {
namespace {

// Turns a sheet measured in beats into melody and backing notes measured in seconds. arrange works
// out the length of one round and how many rounds to play, then for each round copies the melody
// and lets accompany turn every chord into a figure. Both write through an Emitter, which adds the
// round's offset and converts beats to seconds. Notes come out in the order the figures are built,
// so both lists are sorted by start at the end. The sheet's pattern should pass isKnownPattern
// first.
constexpr double kMinimumSeconds = 60;
constexpr double kMaximumSeconds = 120;
constexpr int kMelodyVelocity = 100;
constexpr int kChordVelocity = 46;
constexpr int kBassVelocity = 62;

// A name added here also needs an entry in companionOf and a branch in accompany, whose final else
// plays any other name as bossa.
const char* const kPatterns[] = {"block", "boom-chick", "waltz", "alberti", "arpeggio", "bossa"};

// The pitch of a pitch class inside [low, low + 12).
int placeInRange(int pitchClass, int low)
{
    // % keeps the sign of a negative left side, hence the second round of + 12 and % 12. For pitch
    // class 0 and low 53, -53 % 12 is -5, which becomes 7 and gives pitch 60.
    int pitch = low + ((pitchClass - low) % 12 + 12) % 12;
    return pitch;
}

// Close voicing just below the melody's usual range.
std::vector<int> voice(const SheetChord& chord)
{
    // Each tone is placed on its own and then sorted, so the chord may come out inverted: 0, 4, 7
    // become 60, 64, 55 and then 55, 60, 64. The broken-chord figures rely on index 0 being the
    // lowest.
    std::vector<int> pitches;
    for (int pc : chord.pitchClasses) pitches.push_back(placeInRange(pc, 53));
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

int bassOf(const SheetChord& chord, int tone = 0)
{
    // A tone past the end falls back to the chord's last one. The chord must have at least one
    // pitch class.
    int index = std::min<int>(tone, static_cast<int>(chord.pitchClasses.size()) - 1);
    return placeInRange(chord.pitchClasses[index], 40);
}

int fifthIndex(const SheetChord& chord) { return chord.pitchClasses.size() > 2 ? 2 : 0; }

// Writes into the caller's list, which must outlive it. Callers pass starts in beats from the
// beginning of the round. The length is also kept in beats, from which makeChart recovers the
// seconds per beat and picks long tiles.
struct Emitter {
    std::vector<Note>& out;
    double beatSeconds;
    double offset; // beats

    void note(int channel, int pitch, int velocity, double start, double length) const
    {
        Note n;
        n.channel = channel;
        n.pitch = pitch;
        n.velocity = velocity;
        n.start = (offset + start) * beatSeconds;
        n.length = length * beatSeconds;
        n.beats = length;
        out.push_back(n);
    }
    void chord(const std::vector<int>& pitches, double start, double length, int velocity = kChordVelocity) const
    {
        for (int p : pitches) note(kChordChannel, p, velocity, start, length);
    }
};

// Steps of `step` beats through a chord of `length` beats; the last step may be shorter.
template <typename F> void eachStep(const SheetChord& c, double step, F f)
{
    int k = 0;
    // The small margin keeps rounding from adding a step of almost no length. A chord of 3 beats
    // in steps of 2 gives calls with lengths 2 and 1.
    for (double t = 0; t < c.length - 1e-9; t += step, ++k) f(k, c.start + t, std::min(step, c.length - t));
}

void accompany(const std::string& pattern, const SheetChord& c, const Emitter& e)
{
    std::vector<int> voiced = voice(c);
    if (pattern == "block") {
        e.note(kBassChannel, bassOf(c), kBassVelocity, c.start, c.length);
        e.chord(voiced, c.start, c.length);
    } else if (pattern == "boom-chick") {
        eachStep(c, 1.0, [&](int k, double t, double len) {
            // k counts from the chord's start, so every chord begins on its root. Four beats give
            // root, chord, fifth, chord.
            if (k % 2 == 0) e.note(kBassChannel, bassOf(c, k % 4 == 2 ? fifthIndex(c) : 0), kBassVelocity, t, len * 0.95);
            else e.chord(voiced, t, len * 0.8);
        });
    } else if (pattern == "waltz") {
        eachStep(c, 1.0, [&](int k, double t, double len) {
            // The fifth comes at k = 3, so only chords longer than three beats reach it.
            if (k % 3 == 0) e.note(kBassChannel, bassOf(c, k % 6 == 3 ? fifthIndex(c) : 0), kBassVelocity, t, len * 0.95);
            else e.chord(voiced, t, len * 0.8);
        });
    } else if (pattern == "alberti" || pattern == "arpeggio") {
        e.note(kBassChannel, bassOf(c), kBassVelocity, c.start, c.length);
        // Alberti: low, high, middle, high; arpeggio: up and back down.
        std::vector<int> order;
        // For voiced pitches 55, 60, 64 this plays 55, 64, 60, 64.
        if (pattern == "alberti") order = {0, static_cast<int>(voiced.size()) - 1, 1, static_cast<int>(voiced.size()) - 1};
        else
            for (int i = 0; i < static_cast<int>(voiced.size()); ++i) order.push_back(i);
        // The way down leaves out both ends, so three tones give 0, 1, 2, 1 and neither the top
        // nor the bottom sounds twice when the order wraps.
        if (pattern == "arpeggio")
            for (int i = static_cast<int>(voiced.size()) - 2; i > 0; --i) order.push_back(i);
        eachStep(c, 0.5, [&](int k, double t, double len) {
            // The clamp matters for a one-note chord, where alberti's middle index 1 does not
            // exist.
            int index = std::clamp(order[k % order.size()], 0, static_cast<int>(voiced.size()) - 1);
            e.note(kChordChannel, voiced[index], kChordVelocity - 6, t, len * 1.6);
        });
    } else { // bossa: bass on the beat and the dotted fifth, chords pushed ahead of the beat
        eachStep(c, 2.0, [&](int, double t, double len) {
            e.note(kBassChannel, bassOf(c), kBassVelocity, t, std::min(1.5, len));
            // The checks on len fit the figure into a short last step: with one beat left only the
            // bass and the first chord sound.
            if (len > 1.5) e.note(kBassChannel, bassOf(c, fifthIndex(c)), kBassVelocity - 6, t + 1.5, len - 1.5);
            e.chord(voiced, t, std::min(0.5, len), kChordVelocity - 4);
            if (len > 1.0) e.chord(voiced, t + 1.0, std::min(0.5, len - 1.0), kChordVelocity - 8);
        });
    }
}

const std::string& companionOf(const std::string& pattern)
{
    static const std::map<std::string, std::string> companions = {{"block", "arpeggio"},     {"arpeggio", "block"},
                                                                  {"boom-chick", "alberti"}, {"alberti", "boom-chick"},
                                                                  {"waltz", "arpeggio"},     {"bossa", "bossa"}};
    // at() throws std::out_of_range for a name without an entry.
    return companions.at(pattern);
}

} // namespace

bool isKnownPattern(const std::string& pattern)
{
    return std::find(std::begin(kPatterns), std::end(kPatterns), pattern) != std::end(kPatterns);
}

void arrange(const Sheet& sheet, Score& score)
{
    score.tempo = sheet.tempo;
    score.melody.clear();
    score.backing.clear();
    const double beatSeconds = 60.0 / sheet.tempo;

    double lastBeat = 0;
    for (const SheetNote& n : sheet.melody) lastBeat = std::max(lastBeat, n.start + n.length);
    for (const SheetChord& c : sheet.chords) lastBeat = std::max(lastBeat, c.start + c.length);
    // A round of whole bars, so a pickup lines up with the bar it leads into.
    const double roundBeats = std::ceil(lastBeat / sheet.beatsPerBar - 1e-9) * sheet.beatsPerBar;
    const double roundSeconds = roundBeats * beatSeconds;
    int rounds = sheet.repeat;
    if (rounds <= 0) {
        // Enough whole rounds to reach the minimum: a round of 25 seconds is played three times,
        // for 75. A positive repeat in the sheet skips this.
        rounds = std::max(1, static_cast<int>(std::ceil(kMinimumSeconds / roundSeconds - 1e-9)));
        if (rounds > 1 && rounds * roundSeconds > kMaximumSeconds) --rounds;
    }

    for (int r = 0; r < rounds; ++r) {
        Emitter melody{score.melody, beatSeconds, r * roundBeats};
        for (const SheetNote& n : sheet.melody)
            for (int p : n.pitches) melody.note(kMelodyChannel, p, kMelodyVelocity, n.start, n.length);
        Emitter backing{score.backing, beatSeconds, r * roundBeats};
        // Every second round changes the accompaniment's figure, so repeats do not drone.
        const std::string& pattern = r % 2 == 1 ? companionOf(sheet.pattern) : sheet.pattern;
        for (const SheetChord& c : sheet.chords) accompany(pattern, c, backing);
    }
    // Notes that start together are ordered from the highest down.
    auto byStart = [](const Note& a, const Note& b) { return a.start < b.start || (a.start == b.start && a.pitch > b.pitch); };
    std::stable_sort(score.melody.begin(), score.melody.end(), byStart);
    std::stable_sort(score.backing.begin(), score.backing.end(), byStart);
}

} // namespace songgen
