// One table row per effect: programs for channels 0-2 (9 is percussion), the notes, the tail.
#include "tools/songgen/Effects.h"

#include "tools/songgen/Loudness.h"
#include "tools/songgen/Mp3Encoder.h"
#include "tools/songgen/SynthRenderer.h"

#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace songgen {
namespace {

// General MIDI programs and percussion keys used below.
enum Program {
    // Values count from zero, as MIDI sends them, so Celesta is 8 here but 9 in lists that start
    // at one. The enum is unscoped so that its values convert to int inside the table's braces.
    Celesta = 8,
    Glockenspiel = 9,
    MusicBox = 10,
    Vibraphone = 11,
    Marimba = 12,
    Xylophone = 13,
    TubularBells = 14,
    Harp = 46,
    Trumpet = 56,
    Brass = 61,
    ReverseCymbal = 119
};
// On the percussion channel the pitch picks the instrument, so these go into a note's pitch field
// and not into an effect's programs.
enum Drum { LowTom = 41, HiWood = 76, LowWood = 77, Claves = 75, ClosedHat = 42, OpenTriangle = 81 };
// Zero-based, so it is the channel that MIDI texts call 10.
constexpr int P = 9; // the percussion channel

// Times are in seconds from the start of the effect. A row need not be in time order:
// game_start.mp3 lists a note at 0 after one at 0.09, so don't rely on the list being sorted.
struct EffectNote {
    int channel;
    int pitch;
    double start;
    double length;
    int velocity;
};

// The three programs belong to channels 0, 1 and 2 in that order; a slot is 0 where the row has no
// notes on that channel.
struct Effect {
    const char* name;
    std::array<int, 3> programs;
    std::vector<EffectNote> notes;
    double tail;
    // A ratio, not a sample peak: 20 * log10(peak / 0.7) is added to a target of -18 LUFS, so 0.5
    // aims at about -20.9 and 0.8 at about -16.8. It must be above zero for the logarithm.
    float peak; // the effect's level: 0.7 sits 2 LU under the music
};

// Percussion hits whose spacing moves evenly from firstGap towards lastGap, so a larger lastGap
// sounds like a wheel slowing down. The gap that equals lastGap would follow the final hit and is
// never heard: with 22 hits from 0.05 to 0.25, the last audible gap is about 0.24.
std::vector<EffectNote> ticks(double start, double firstGap, double lastGap, int count, int key, int velocity)
{
    std::vector<EffectNote> out;
    double t = start;
    for (int i = 0; i < count; ++i) {
        // Each hit is 2 softer than the one before, but not below 30; starting from 100, the 22nd
        // hit has velocity 58.
        out.push_back({P, key, t, 0.03, std::max(30, velocity - i * 2)});
        // Multiplying by the double first keeps the division out of integer arithmetic, and max
        // avoids dividing by zero when there is a single hit.
        t += firstGap + (lastGap - firstGap) * i / std::max(1, count - 1);
    }
    return out;
}

// Each coin is a short note and a longer one five semitones higher. Coins start 0.085 s apart
// while the upper note lasts 0.18 s, so neighbours overlap into a jingle. The four pairs repeat,
// so any count works.
std::vector<EffectNote> coins(int count)
{
    std::vector<EffectNote> out;
    const int pairs[][2] = {{83, 88}, {86, 91}, {84, 89}, {88, 93}};
    for (int i = 0; i < count; ++i) {
        const double t = i * 0.085;
        out.push_back({0, pairs[i % 4][0], t, 0.05, 92});
        out.push_back({0, pairs[i % 4][1], t + 0.05, 0.18, 100});
    }
    return out;
}

// One rising note per star, doubled an octave lower and more softly on channel 1. The count must
// stay within 1 to 3, because the pitches are indexed without wrapping round.
std::vector<EffectNote> stars(int count)
{
    std::vector<EffectNote> out;
    const int pitches[] = {88, 91, 96};
    for (int i = 0; i < count; ++i) {
        // The final star rings for 0.5 s instead of 0.15, and the triangle below starts with it:
        // at 0.32 s for three stars, at 0 for one.
        const bool last = i + 1 == count;
        out.push_back({0, pitches[i], i * 0.16, last ? 0.5 : 0.15, 100});
        out.push_back({1, pitches[i] - 12, i * 0.16, last ? 0.5 : 0.15, 70});
    }
    out.push_back({P, OpenTriangle, (count - 1) * 0.16, 0.4, 60});
    return out;
}

// The timing calibration's track (docs/timing.md): after a second of silence, one click every
// half second, all alike, so none is heard earlier than another.
std::vector<EffectNote> clickTrack()
{
    std::vector<EffectNote> out;
    // The clicks run from 1.0 s to 34.5 s. Pitch, length and velocity must stay the same for all
    // of them.
    for (int i = 0; i < 68; ++i) out.push_back({P, HiWood, 1.0 + 0.5 * i, 0.03, 110});
    return out;
}

const std::vector<Effect>& effects()
{
    // Built once, on the first call, and shared by both public functions, so the names reported
    // and the files written cannot differ.
    static const std::vector<Effect> table = {
        {"default_click.mp3", {0, 0, 0}, {{P, HiWood, 0, 0.04, 96}}, 0.12, 0.5f},
        {"popup_open.mp3", {Celesta, 0, 0}, {{0, 84, 0, 0.06, 80}, {0, 88, 0.05, 0.06, 85}, {0, 91, 0.1, 0.18, 90}}, 0.3, 0.55f},
        {"popup_close.mp3", {Celesta, 0, 0}, {{0, 91, 0, 0.06, 80}, {0, 88, 0.05, 0.06, 75}, {0, 84, 0.1, 0.15, 70}}, 0.25, 0.5f},
        {"time_count_down.mp3", {Glockenspiel, 0, 0}, {{0, 81, 0, 0.1, 95}, {P, Claves, 0, 0.03, 70}}, 0.3, 0.6f},
        {"relive_confirm.mp3",
         {Vibraphone, 0, 0},
         {{0, 72, 0, 0.3, 90}, {0, 76, 0, 0.3, 85}, {0, 79, 0, 0.3, 85}, {0, 84, 0.12, 0.4, 100}},
         0.5,
         0.7f},
        {"reward.mp3",
         {MusicBox, Glockenspiel, 0},
         {{0, 84, 0, 0.1, 95}, {0, 88, 0.08, 0.1, 95}, {0, 91, 0.16, 0.1, 95}, {0, 96, 0.24, 0.45, 105}, {1, 96, 0.24, 0.45, 70}},
         0.7,
         0.75f},
        {"coin_reward_many.mp3", {Glockenspiel, 0, 0}, coins(8), 0.4, 0.7f},
        {"coin_reward_simple.mp3", {Glockenspiel, 0, 0}, coins(1), 0.35, 0.65f},
        {"unlock_song.mp3",
         {Harp, Glockenspiel, 0},
         {{0, 72, 0, 0.3, 85},
          {0, 76, 0.04, 0.3, 85},
          {0, 79, 0.08, 0.3, 88},
          {0, 84, 0.12, 0.3, 90},
          {0, 88, 0.16, 0.3, 92},
          {0, 91, 0.2, 0.4, 95},
          {1, 96, 0.28, 0.5, 100}},
         0.7,
         0.75f},
        {"select_element.mp3", {Marimba, 0, 0}, {{0, 79, 0, 0.08, 95}, {0, 84, 0.07, 0.2, 100}}, 0.25, 0.6f},
        {"select_tile.mp3", {Xylophone, 0, 0}, {{0, 88, 0, 0.08, 95}, {0, 93, 0.06, 0.15, 90}}, 0.2, 0.55f},
        {"medal_down.mp3",
         {TubularBells, 0, 0},
         {{P, LowTom, 0, 0.1, 110}, {0, 84, 0.04, 0.6, 100}, {0, 79, 0.04, 0.6, 80}},
         0.9,
         0.75f},
        {"box_click.mp3", {0, 0, 0}, {{P, LowWood, 0, 0.05, 105}, {P, HiWood, 0.06, 0.04, 90}}, 0.15, 0.55f},
        {"challenge_success.mp3",
         {Trumpet, Brass, 0},
         {{0, 67, 0, 0.12, 100},
          {0, 72, 0.13, 0.12, 105},
          {0, 76, 0.26, 0.12, 108},
          {0, 79, 0.39, 0.6, 115},
          {1, 60, 0.39, 0.6, 85},
          {1, 64, 0.39, 0.6, 85},
          {1, 67, 0.39, 0.6, 85}},
         0.8,
         0.8f},
        {"game_over.mp3",
         {Vibraphone, 0, 0},
         {{0, 79, 0, 0.2, 95}, {0, 75, 0.22, 0.2, 90}, {0, 72, 0.44, 0.2, 88}, {0, 67, 0.66, 0.7, 92}},
         1.0,
         0.7f},
        {"game_success.mp3",
         {Celesta, Vibraphone, Brass},
         {{0, 72, 0, 0.1, 100},
          {0, 76, 0.1, 0.1, 100},
          {0, 79, 0.2, 0.1, 100},
          {0, 84, 0.3, 0.6, 110},
          {1, 72, 0.3, 0.6, 90},
          {1, 76, 0.3, 0.6, 90},
          {1, 79, 0.3, 0.6, 90},
          {2, 60, 0.3, 0.6, 80},
          {2, 67, 0.3, 0.6, 80}},
         1.0,
         0.8f},
        {"game_start.mp3",
         {Harp, Celesta, ReverseCymbal},
         {{0, 72, 0, 0.2, 95},
          {0, 76, 0.03, 0.2, 95},
          {0, 79, 0.06, 0.2, 98},
          {0, 84, 0.09, 0.3, 100},
          {2, 60, 0, 0.15, 55},
          {1, 84, 0.14, 0.4, 100},
          {1, 88, 0.14, 0.4, 95},
          {1, 91, 0.14, 0.4, 95}},
         0.6,
         0.7f},
        {"like_click.mp3",
         {MusicBox, 0, 0},
         {{P, HiWood, 0, 0.03, 80}, {0, 88, 0.01, 0.1, 90}, {0, 93, 0.07, 0.2, 95}},
         0.3,
         0.55f},
        {"pullrod_play.mp3",
         {0, 0, 0},
         [] {
             // The eight ticks start between 0 and 0.36 s, so the low wood block at 0.45 lands
             // after them as the lever's stop.
             auto notes = ticks(0, 0.045, 0.06, 8, ClosedHat, 95);
             notes.push_back({P, LowWood, 0.45, 0.05, 110});
             return notes;
         }(),
         0.25,
         0.6f},
        {"turntable_play.mp3", {0, 0, 0}, ticks(0, 0.05, 0.25, 22, HiWood, 100), 0.2, 0.55f},
        {"game_star1.mp3", {Glockenspiel, Celesta, 0}, stars(1), 0.7, 0.7f},
        {"game_star2.mp3", {Glockenspiel, Celesta, 0}, stars(2), 0.7, 0.7f},
        {"game_star3.mp3", {Glockenspiel, Celesta, 0}, stars(3), 0.7, 0.7f},
        {"calibration_clicks.mp3", {0, 0, 0}, clickTrack(), 0.5, 0.6f},
    };
    return table;
}

} // namespace

std::vector<std::string> effectNames()
{
    // Names come in table order and include the .mp3 ending, exactly as writeEffects appends them
    // to the folder.
    std::vector<std::string> names;
    for (const Effect& e : effects()) names.push_back(e.name);
    return names;
}

// Each effect is rendered, levelled, faded, encoded and written before the next one begins. A
// failure ends the loop, and the files already written stay in the folder.
bool writeEffects(const std::string& folder, const std::string& soundFont, std::string& error)
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.createDirectory(folder)) {
        error = "cannot create " + folder;
        return false;
    }
    for (const Effect& effect : effects()) {
        std::vector<Note> notes;
        // Note takes velocity before the times while EffectNote has it last, so the fields are
        // passed one by one; swapping the order of either struct means changing this line.
        for (const EffectNote& n : effect.notes) notes.push_back({n.channel, n.pitch, n.velocity, n.start, n.length, 0});
        // The braces set all 16 channels to program 0, then the copy fills the first three;
        // without them the other channels would hold indeterminate values.
        std::array<int, 16> programs{};
        std::copy(effect.programs.begin(), effect.programs.end(), programs.begin());
        std::vector<float> audio = SynthRenderer::render(notes, programs, effect.tail, soundFont, error);
        // An empty buffer counts as failure, and error is left as the renderer set it.
        if (audio.empty()) return false;
        // Balanced against the music: the loudest moment of an effect sits a few LU under the
        // songs' level, a click lower than a fanfare; its level is the effect's share of 0.7.
        normaliseMomentary(audio, kSongLoudness - 2.0 + 20.0 * std::log10(effect.peak / 0.7));
        // A short fade, so the cut after the tail never clicks.
        const size_t fade = std::min<size_t>(audio.size() / 2, kSampleRate / 50);
        // Runs backwards from the end: i = 0 is the last stereo frame, with gain 0, and the gain
        // rises towards 1 about 20 ms earlier. It comes after the levelling, so no later gain step
        // works on the faded samples. If fade is 0 the loop never runs and nothing is divided by
        // it.
        for (size_t i = 0; i < fade; ++i) {
            const float gain = static_cast<float>(i) / fade;
            audio[audio.size() - 2 * i - 1] *= gain;
            audio[audio.size() - 2 * i - 2] *= gain;
        }
        std::string mp3 = Mp3Encoder::encode(audio, error);
        if (mp3.empty() || !files.writeStringToFile(mp3, folder + "/" + effect.name)) {
            // A message already in error, such as one from the encoder, says more than this one
            // and is kept.
            if (error.empty()) error = std::string("cannot write ") + effect.name;
            return false;
        }
    }
    return true;
}

} // namespace songgen
