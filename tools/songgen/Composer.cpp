// Phrases are built bar by bar: a rhythm from the style's bank, chord tones on strong beats,
// steps between them along an arch, and a cadence on the phrase's last chord.
#include "tools/songgen/Composer.h"

#include "tools/songgen/Arranger.h"
#include "tools/songgen/ScoreReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace songgen {
namespace {

using Rhythm = std::vector<int>; // note lengths in eighths

// Composes a melody with chords from a seed and a few options. parseComposeOptions reads the
// options, and compose asks a Writer for a handful of four-bar phrases, then lays them end to end
// in a fixed form as a Sheet in beats. The Writer carries one random engine and one melody
// position from phrase to phrase, so the order of the calls, and of the random draws inside them,
// is part of the result: the same options give the same tune only while that order stands. Melody
// notes come from the style's scale, while chords are built on the full seven-note scale.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// Each rhythm must fill its bar, with 8 eighths in common and 6 in triple, because phrase() adds
// up the lengths without checking them. The scales must ascend, since the Writer treats a
// neighbouring index as a neighbouring pitch.
struct Style {
    std::vector<int> majorScale;
    std::vector<int> minorScale;
    std::vector<Rhythm> common; // four beats
    std::vector<Rhythm> triple; // three beats
    std::string pattern;
};

const Style& styleFor(const std::string& name)
{
    static const Style us{
        {0, 2, 4, 5, 7, 9, 11},
        {0, 2, 3, 5, 7, 8, 10},
        {{2, 2, 2, 2}, {2, 2, 4}, {1, 1, 2, 2, 2}, {2, 1, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 1, 1, 2}, {4, 2, 2}, {1, 1, 1, 1, 2, 2}},
        {{2, 2, 2}, {4, 2}, {2, 1, 1, 2}, {3, 1, 2}, {1, 1, 2, 2}},
        "boom-chick"};
    static const Style brazil{{0, 2, 4, 5, 7, 9, 11},
                              {0, 2, 3, 5, 7, 8, 10},
                              {{3, 3, 2}, {1, 2, 1, 2, 2}, {2, 1, 2, 1, 2}, {3, 1, 2, 2}, {1, 1, 1, 2, 1, 2}, {2, 2, 2, 2}},
                              {{3, 3}, {1, 2, 1, 2}, {2, 1, 1, 2}, {3, 1, 2}},
                              "bossa"};
    static const Style thailand{{0, 2, 4, 7, 9},
                                {0, 3, 5, 7, 10},
                                {{2, 2, 2, 2}, {1, 1, 2, 1, 1, 2}, {2, 1, 1, 2, 2}, {4, 2, 2}, {1, 1, 1, 1, 2, 2}},
                                {{2, 2, 2}, {1, 1, 2, 2}, {2, 1, 1, 2}},
                                "arpeggio"};
    // A rhythm listed twice is twice as likely to be picked, as {2, 2, 2, 2} is here.
    static const Style japan{{0, 2, 5, 7, 9},
                             {0, 1, 5, 7, 8},
                             {{2, 2, 4}, {2, 2, 2, 2}, {4, 4}, {3, 1, 4}, {2, 2, 2, 2}, {1, 1, 2, 4}},
                             {{2, 2, 2}, {4, 2}, {2, 4}, {3, 1, 2}},
                             "arpeggio"};
    // Any other name gets the us style. The styles are static, so the reference a Writer keeps
    // stays valid.
    if (name == "brazil") return brazil;
    if (name == "thailand") return thailand;
    if (name == "japan") return japan;
    return us;
}

// Chord progressions as scale degrees (0 = tonic), one chord a bar.
const std::vector<std::vector<int>> kOpenMajor = {{0, 5, 3, 4}, {0, 3, 0, 4}, {0, 4, 5, 4}, {0, 2, 3, 4}};
const std::vector<std::vector<int>> kClosedMajor = {{0, 5, 4, 0}, {0, 3, 4, 0}, {0, 3, 1, 4}};
// The contrast rows begin away from degree 0 and end on degree 4, which leaves the phrase after
// them to bring the tune home.
const std::vector<std::vector<int>> kContrastMajor = {{3, 0, 3, 4}, {5, 3, 0, 4}, {5, 2, 3, 4}, {3, 4, 5, 4}};
const std::vector<std::vector<int>> kOpenMinor = {{0, 5, 3, 4}, {0, 3, 6, 4}, {0, 6, 5, 4}};
const std::vector<std::vector<int>> kClosedMinor = {{0, 3, 4, 0}, {0, 5, 4, 0}, {0, 6, 4, 0}};
const std::vector<std::vector<int>> kContrastMinor = {{5, 2, 3, 4}, {3, 0, 5, 4}, {5, 6, 2, 4}};

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    // n must be above zero. The standard fixes the sequence of mt19937, and a plain remainder
    // keeps the numbers the same with every library, which the standard distributions do not
    // promise.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const std::vector<T>& list) { return list[below(static_cast<int>(list.size()))]; }

private:
    std::mt19937 m_engine;
};

// Open stops on the chord of degree 4, while Closed and Final stop on the tonic. Final differs
// from Closed only in four-beat bars, where its last note fills the bar.
enum class Ending { Open, Closed, Final };

struct Phrase {
    std::vector<SheetNote> notes; // starts relative to the phrase
    std::vector<int> degrees;     // one chord a bar
};

// Keeps the state that phrases share: the random engine and m_index, the place in m_pitches where
// the melody now stands. It holds a reference to the options, which must outlive it.
class Writer {
public:
    explicit Writer(const ComposeOptions& options) : m_options(options), m_random(options.seed), m_style(styleFor(options.style))
    {
        const auto& scale = options.minor ? m_style.minorScale : m_style.majorScale;
        // The melody's pitches: E4 to D6, above the accompaniment.
        for (int octave = 4; octave <= 6; ++octave)
            for (int step : scale) {
                // Octave 4 starts at pitch 60, so in key 0 the first two notes of the major scale
                // fall below the limit and the list begins at 64. The loops produce the pitches in
                // ascending order, which step() and chordTone() depend on.
                int pitch = (octave + 1) * 12 + options.key + step;
                if (pitch >= 64 && pitch <= 86) m_pitches.push_back(pitch);
            }
        // The melody starts on the lowest tonic in the list: in C major that is 72, at index 5.
        m_index = static_cast<int>(
            std::find_if(m_pitches.begin(), m_pitches.end(), [&](int p) { return (p - options.key) % 12 == 0; }) -
            m_pitches.begin());
    }

    std::vector<int> chordOf(int degree, bool seventh = false) const
    {
        const int* diatonic = m_options.minor ? kMinor : kMajor;
        std::vector<int> pcs;
        for (int k = 0; k < (seventh ? 4 : 3); ++k) {
            // Every second scale degree is stacked on the root, going into the next octave past
            // degree 6. Degree 4 in C major takes 4, 6 and 8, giving pitch classes 7, 11 and 2;
            // the seventh adds 5. The root stays first, and cadencePitch relies on that.
            int d = degree + 2 * k;
            int pc = diatonic[d % 7] + 12 * (d / 7);
            // Minor keys take the major dominant for a real cadence.
            if (m_options.minor && degree == 4 && k == 1) pc += 1;
            pcs.push_back((m_options.key + pc) % 12);
        }
        return pcs;
    }

    // A statement (no answerTo), a contrast, or the answer to a statement.
    Phrase phrase(Ending ending, const Phrase* answerTo, bool contrast = false)
    {
        const bool minor = m_options.minor;
        Phrase p;
        if (answerTo) {
            p.degrees = answerTo->degrees;
            // A closing answer replaces the last two chords with degrees 4 and 0, so a statement
            // of 0, 5, 3, 4 is answered by 0, 5, 4, 0. compose looks for this pair when it places
            // a seventh.
            p.degrees[2] = ending == Ending::Open ? p.degrees[2] : 4;
            p.degrees[3] = ending == Ending::Open ? 4 : 0;
        } else if (contrast) {
            p.degrees = m_random.pick(minor ? kContrastMinor : kContrastMajor);
        } else {
            const auto& bank = ending == Ending::Open ? (minor ? kOpenMinor : kOpenMajor) : (minor ? kClosedMinor : kClosedMajor);
            p.degrees = m_random.pick(bank);
        }
        const int barEighths = m_options.beatsPerBar * 2;
        const auto& bank = m_options.beatsPerBar == 3 ? m_style.triple : m_style.common;
        std::vector<Rhythm> rhythms;
        for (int bar = 0; bar < 4; ++bar) {
            if (answerTo && bar < 2) {
                // An empty entry keeps the list indexed by bar; these two bars are copied from the
                // statement, not composed.
                rhythms.push_back({});
                continue;
            }
            if (bar == 2 && !answerTo) rhythms.push_back(rhythms[0]); // the motif comes back
            else if (bar == 3) rhythms.push_back(cadenceRhythm(barEighths, ending));
            else rhythms.push_back(m_random.pick(bank));
        }
        if (answerTo) {
            // The answer keeps the statement's first half and finds its own way home.
            for (const SheetNote& n : answerTo->notes)
                if (n.start < 2 * m_options.beatsPerBar) p.notes.push_back(n);
            // Continues from the last copied note, because m_index still stands where the previous
            // phrase ended. The front pitch is the melody's; a harmony note is added behind it.
            if (!p.notes.empty()) m_index = indexOf(p.notes.back().pitches.front());
        }
        for (int bar = answerTo ? 2 : 0; bar < 4; ++bar) {
            std::vector<int> chord = chordOf(p.degrees[bar]);
            int eighth = 0;
            const Rhythm& rhythm = rhythms[bar];
            for (size_t k = 0; k < rhythm.size(); ++k) {
                const bool last = bar == 3 && k + 1 == rhythm.size();
                // The line leans upward for two bars and downward for two, which gives the phrase
                // its arch.
                const bool rising = bar < 2;
                int pitch;
                // Other than the last note, one that starts on a multiple of four eighths, or
                // every two beats, takes a chord tone and the rest move by step. Rhythm {3, 3, 2}
                // starts notes at 0, 3 and 6, so only its first is tied to the chord.
                if (last) pitch = cadencePitch(ending == Ending::Open ? chordOf(4) : chordOf(0), ending != Ending::Open);
                else if (eighth % 4 == 0) pitch = chordTone(chord, rising);
                else pitch = step(rising);
                SheetNote note;
                note.pitches = {pitch};
                // Rhythms count eighths and the sheet counts beats, hence the halving.
                note.start = bar * m_options.beatsPerBar + eighth / 2.0;
                note.length = rhythm[k] / 2.0;
                // Closing long notes are voiced with a third or sixth below as a two-note chord.
                if (last && ending != Ending::Open && note.length >= 2) note.pitches.push_back(harmonyBelow(pitch, chordOf(0)));
                p.notes.push_back(note);
                eighth += rhythm[k];
            }
        }
        return p;
    }

private:
    Rhythm cadenceRhythm(int barEighths, Ending ending)
    {
        if (barEighths == 6) return ending == Ending::Open ? Rhythm{2, 4} : Rhythm{6};
        if (ending == Ending::Final) return {8};
        // Each choice ends with at least four eighths, or two beats, so a closing phrase always
        // gets its harmony note, and makeChart draws a long tile from the same length. pick
        // returns a reference into this temporary list, which lives until the result has been
        // copied.
        return m_random.pick(std::vector<Rhythm>{{4, 4}, {2, 2, 4}, {2, 6}});
    }

    int indexOf(int pitch) const
    {
        // On a tie the lower pitch is kept, because only a strictly smaller distance replaces it.
        int best = 0;
        for (int i = 0; i < static_cast<int>(m_pitches.size()); ++i)
            if (std::abs(m_pitches[i] - pitch) < std::abs(m_pitches[best] - pitch)) best = i;
        return best;
    }

    int clampIndex(int i) const { return std::clamp(i, 0, static_cast<int>(m_pitches.size()) - 1); }

    int step(bool rising)
    {
        // One move in four goes against the phrase's direction.
        int direction = (rising ? 1 : -1) * (m_random.chance(25) ? -1 : 1);
        // The sizes work out at 70 percent for one scale step, 18 for two and 12 for repeating the
        // note.
        int size = m_random.chance(70) ? 1 : (m_random.chance(60) ? 2 : 0);
        int next = m_index + direction * size;
        // A move past either end of the list is turned back the other way.
        if (next < 0 || next >= static_cast<int>(m_pitches.size())) next = m_index - direction * size;
        m_index = clampIndex(next);
        return m_pitches[m_index];
    }

    int chordTone(const std::vector<int>& chord, bool rising)
    {
        // The nearest chord tone of the scale, leaning the way the phrase goes.
        int best = -1;
        int bestCost = 1000;
        for (int i = 0; i < static_cast<int>(m_pitches.size()); ++i) {
            if (std::find(chord.begin(), chord.end(), m_pitches[i] % 12) == chord.end()) continue;
            int distance = i - m_index;
            // The lowest cost wins. When rising, one place up costs 2, one place down 3 and
            // staying put 3, each plus a random 0 to 2, so near choices can swap and the line
            // varies.
            int cost = std::abs(distance) * 2 + ((distance > 0) == rising ? 0 : 1) + (distance == 0 ? 2 : 0) + m_random.below(3);
            // Tones more than four places away are taken only when no nearer one exists: the
            // nearer ones cost at most 13.
            if (std::abs(distance) > 4) cost += 20;
            if (cost < bestCost) {
                bestCost = cost;
                best = i;
            }
        }
        // When the scale holds none of the chord's tones, the line simply steps on.
        if (best < 0) return step(rising);
        m_index = best;
        return m_pitches[m_index];
    }

    int cadencePitch(const std::vector<int>& chord, bool tonic)
    {
        int best = -1;
        for (int i = 0; i < static_cast<int>(m_pitches.size()); ++i) {
            // A tonic ending accepts only the chord's root, an open one any of its tones. The
            // nearest match wins, and without a match the melody stays where it is.
            bool wanted =
                tonic ? m_pitches[i] % 12 == chord[0] : std::find(chord.begin(), chord.end(), m_pitches[i] % 12) != chord.end();
            if (wanted && (best < 0 || std::abs(i - m_index) < std::abs(best - m_index))) best = i;
        }
        if (best >= 0) m_index = best;
        return m_pitches[m_index];
    }

    static int harmonyBelow(int pitch, const std::vector<int>& chord)
    {
        // Takes the closest chord tone between 3 and 9 semitones down: below 72 in C major, 69 and
        // 68 are not in the chord and 67 is. If none fits, the note is doubled an octave lower.
        for (int below = 3; below <= 9; ++below)
            if (std::find(chord.begin(), chord.end(), (pitch - below) % 12) != chord.end()) return pitch - below;
        return pitch - 12;
    }

    const ComposeOptions& m_options;
    Random m_random;
    const Style& m_style;
    std::vector<int> m_pitches;
    int m_index = 0;
};

} // namespace

bool parseComposeOptions(const std::string& text, ComposeOptions& options, std::string& error)
{
    std::istringstream in(text);
    bool seeded = false;
    for (std::string item; in >> item;) {
        auto eq = item.find('=');
        // Without "=" the whole item becomes the name and the value is empty, which every option
        // refuses.
        std::string name = item.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        char* end = nullptr;
        if (name == "seed") {
            options.seed = static_cast<unsigned>(std::strtoul(value.c_str(), &end, 10));
            // The number must use up the whole value, so "12x" is refused.
            seeded = !value.empty() && *end == '\0';
            if (!seeded) return (error = "compose: bad seed"), false;
        } else if (name == "style" && (value == "us" || value == "brazil" || value == "thailand" || value == "japan")) {
            options.style = value;
        } else if (name == "key" && !parseChord(value).empty()) {
            // The key is the first pitch class that parseChord gives for the value. A value that
            // fails any of these conditions drops through to the final else, so bad values and
            // unknown names share one message. Options read before the failure stay changed.
            options.key = parseChord(value)[0];
        } else if (name == "mode" && (value == "major" || value == "minor")) {
            options.minor = value == "minor";
        } else if (name == "bars") {
            options.bars = static_cast<int>(std::strtol(value.c_str(), &end, 10));
            if (value.empty() || *end != '\0' || options.bars < 4) return (error = "compose: bars must be 4 or more"), false;
        } else {
            return (error = "compose: unknown or bad option \"" + item + "\""), false;
        }
    }
    // A seed is required, so the caller always states which tune is wanted.
    if (!seeded) return (error = "compose needs seed=N"), false;
    return true;
}

void compose(const ComposeOptions& options, Sheet& sheet)
{
    Writer writer(options);
    const Style& style = styleFor(options.style);
    sheet.tempo = options.tempo;
    sheet.beatsPerBar = options.beatsPerBar;
    sheet.pattern = options.beatsPerBar == 3 ? "waltz" : style.pattern;
    // The form below already spans the whole song, so arrange plays it once instead of working out
    // its own number of rounds.
    sheet.repeat = 1;
    sheet.melody.clear();
    sheet.chords.clear();

    const double barSeconds = options.beatsPerBar * 60.0 / options.tempo;
    // Bars are rounded up to whole phrases: 18 bars give 5. Without a bar count the aim is about
    // 80 seconds: at tempo 120 in four beats a bar lasts 2 seconds and a phrase 8, which gives 10
    // phrases.
    int phrases = options.bars > 0 ? (options.bars + 3) / 4 : static_cast<int>(std::lround(80.0 / (4 * barSeconds)));
    phrases = std::max(phrases, 4);
    if (options.bars == 0)
        while (phrases > 4 && phrases * 4 * barSeconds > 110) --phrases;

    // Statement, answer, contrast, answer; a second theme; the statement again to close.
    Phrase a = writer.phrase(Ending::Open, nullptr);
    // Every call draws from the shared engine and moves the melody position, so reordering these
    // calls, or adding one between them, changes the tune for a given seed.
    Phrase a2 = writer.phrase(Ending::Closed, &a);
    Phrase b = writer.phrase(Ending::Open, nullptr, true);
    Phrase c = writer.phrase(Ending::Open, nullptr);
    Phrase c2 = writer.phrase(Ending::Closed, &c);
    std::vector<const Phrase*> form = {&a, &a2, &b, &a2, &c, &c2, &b, &a2};
    Phrase last = writer.phrase(Ending::Final, &a);

    for (int i = 0; i < phrases; ++i) {
        // The last slot always gets the final phrase, whatever the form has there. Four phrases
        // give a, a2, b, last, and more than eight start the form again.
        const Phrase& p = i + 1 == phrases ? last : *form[i % form.size()];
        const double offset = i * 4.0 * options.beatsPerBar;
        // Copied, because a phrase can appear several times and its own starts must stay relative.
        for (SheetNote n : p.notes) {
            n.start += offset;
            sheet.melody.push_back(n);
        }
        for (int bar = 0; bar < 4; ++bar) {
            SheetChord chord;
            // A dominant seventh leads into every return home.
            const bool leading = bar == 2 && p.degrees[3] == 0 && p.degrees[2] == 4;
            // With key 0 in major this makes the third bar 7, 11, 2, 5 before the tonic chord of
            // the fourth.
            chord.pitchClasses = writer.chordOf(p.degrees[bar], leading);
            chord.start = offset + bar * options.beatsPerBar;
            chord.length = options.beatsPerBar;
            sheet.chords.push_back(chord);
        }
    }
}

} // namespace songgen
