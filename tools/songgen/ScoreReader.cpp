// The score text format: one directive a line, "#" comments; see docs/score-format.md.
#include "tools/songgen/ScoreReader.h"

#include "tools/songgen/Arranger.h"
#include "tools/songgen/Composer.h"
#include "tools/songgen/MidiReader.h"
#include "tools/songgen/Palette.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace songgen {
namespace {

// Reads a score text into timed notes. readScoreFile passes the file's text and folder to
// readScoreText, which feeds a Reader line by line and then calls finish once. The lines mostly
// fill a beat-based sheet through running cursors, so the order of melody and chord lines matters;
// finish turns the sheet, or a MIDI file in its place, into the notes of the score. An error
// starts as a bare message in the Reader and gains the line number and then the path on its way
// out.
bool parseNumber(const std::string& text, double& value)
{
    // strtod reads an empty text as 0 and stops at its end, which the check below would accept as
    // a number.
    if (text.empty()) return false;
    auto slash = text.find('/');
    char* end = nullptr;
    if (slash != std::string::npos) {
        // end points into these, so they must outlive the checks.
        const std::string numerator = text.substr(0, slash);
        const std::string denominator = text.substr(slash + 1);
        double a = std::strtod(numerator.c_str(), &end);
        if (*end != '\0') return false;
        double b = std::strtod(denominator.c_str(), &end);
        // Also rejects "3/", whose empty denominator reads as 0.
        if (*end != '\0' || b <= 0) return false;
        value = a / b;
        return true;
    }
    value = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// "PITCH[+PITCH][:LENGTH]" or "r[:LENGTH]"; the length defaults to the previous one.
bool parseToken(const std::string& token, std::string& head, double& length)
{
    auto colon = token.find(':');
    head = token.substr(0, colon);
    if (colon == std::string::npos) return true;
    double value = 0;
    if (!parseNumber(token.substr(colon + 1), value) || value <= 0) return false;
    // Written only once the length is known to be valid, so the caller's variable keeps its
    // previous value as the default.
    length = value;
    return true;
}

// Splits on any run of white space, which also drops the carriage return of a Windows line ending.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The state of reading one score. Title, author and speed go straight into the caller's score,
// which must outlive the Reader; the rest waits here until finish, when all directives are known.
struct Reader {
    Reader(Score& target, std::string scoreFolder) : score(target), folder(std::move(scoreFolder)) {}

    Score& score;
    std::string folder;
    Sheet sheet;
    // Cursors and lengths are in beats. The melody and the chords advance separately, each across
    // any number of lines.
    double melodyCursor = 0;
    double melodyLength = 1;
    double chordCursor = 0;
    // 0 means no chord has been read yet; chordToken then takes one bar.
    double chordLength = 0;
    std::map<std::string, int> instruments;
    std::string composeArgs;
    std::string midiFile;
    // 0 leaves the choice of track to the MIDI reader.
    int midiTrack = 0;
    std::string error;

    // Returns false so that a caller can record the message and give up in one statement.
    bool fail(const std::string& message)
    {
        error = message;
        return false;
    }

    // Adds one event at the cursor and moves the cursor past it. "C4:2 D4 r:1 E4" starts C4 at 0,
    // D4 at 2 with the inherited length 2, rests at 4 and starts E4 at 5. With an explicit start
    // the cursor stays put, but the length still becomes the default for the next token.
    bool melodyToken(const std::string& token, double* explicitStart = nullptr)
    {
        std::string head;
        if (!parseToken(token, head, melodyLength)) return fail("bad length in \"" + token + "\"");
        SheetNote note;
        note.start = explicitStart ? *explicitStart : melodyCursor;
        note.length = melodyLength;
        if (head != "r") {
            std::stringstream parts(head);
            for (std::string p; std::getline(parts, p, '+');) {
                int pitch = parsePitch(p);
                if (pitch < 0) return fail("bad pitch \"" + p + "\"");
                note.pitches.push_back(pitch);
            }
            if (note.pitches.empty() || note.pitches.size() > 2)
                return fail("a melody event holds one or two pitches: \"" + token + "\"");
            sheet.melody.push_back(note);
        }
        if (!explicitStart) melodyCursor += melodyLength;
        return true;
    }

    // Works like melodyToken with the chord cursor: a rest adds no chord but still takes up its
    // time.
    bool chordToken(const std::string& token)
    {
        // The bar length is taken at the first chord, so a time line must come before it to affect
        // this default.
        if (chordLength <= 0) chordLength = sheet.beatsPerBar;
        std::string head;
        if (!parseToken(token, head, chordLength)) return fail("bad length in \"" + token + "\"");
        if (head != "r") {
            SheetChord chord;
            chord.pitchClasses = parseChord(head);
            if (chord.pitchClasses.empty()) return fail("bad chord \"" + head + "\"");
            chord.start = chordCursor;
            chord.length = chordLength;
            sheet.chords.push_back(chord);
        }
        chordCursor += chordLength;
        return true;
    }

    // Handles one directive and returns false with error set on bad input. Blank and comment-only
    // lines succeed without effect.
    bool line(const std::string& raw)
    {
        // "#" starts a comment at the start of a line or after a space; F#4 is a pitch.
        std::string text = raw;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.resize(i);
                break;
            }
        std::vector<std::string> w = words(text);
        if (w.empty()) return true;
        const std::string& key = w[0];
        // Cuts the value from the text itself rather than joining words, so spacing inside a title
        // survives.
        auto rest = [&] {
            auto pos = text.find(key) + key.size();
            auto first = text.find_first_not_of(" \t", pos);
            auto last = text.find_last_not_of(" \t\r");
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        };
        double number = 0;
        if (key == "title" || key == "author") {
            (key == "title" ? score.title : score.author) = rest();
        } else if (key == "tempo" || key == "speed" || key == "repeat") {
            if (w.size() != 2 || !parseNumber(w[1], number) || number <= 0) return fail(key + " needs a positive number");
            if (key == "tempo") sheet.tempo = number;
            else if (key == "speed") score.speed = static_cast<int>(number + 0.5);
            else sheet.repeat = static_cast<int>(number);
        } else if (key == "time") {
            double beats = 0;
            if (w.size() != 2 || !parseNumber(w[1], beats) || beats <= 0) return fail("time needs a signature like 3/4");
            // Beats are quarter notes whatever the denominator: 3/4 gives 0.75 * 4 = 3, and so
            // does 6/8.
            sheet.beatsPerBar = static_cast<int>(beats * 4 + 0.5);
        } else if (key == "pattern") {
            if (w.size() != 2 || !isKnownPattern(w[1])) return fail("unknown accompaniment pattern");
            sheet.pattern = w[1];
        } else if (key == "instrument") {
            if (w.size() != 3 || (w[1] != "melody" && w[1] != "chords" && w[1] != "bass") || !parseNumber(w[2], number) ||
                number < 0 || number > 127)
                return fail("instrument needs melody, chords or bass and a program 0-127");
            instruments[w[1]] = static_cast<int>(number);
        } else if (key == "melody") {
            // Bar lines are only for the eye: "|" is skipped and bar lengths are not checked.
            for (size_t i = 1; i < w.size(); ++i)
                if (w[i] != "|" && !melodyToken(w[i])) return false;
        } else if (key == "chords") {
            for (size_t i = 1; i < w.size(); ++i)
                if (w[i] != "|" && !chordToken(w[i])) return false;
        } else if (key == "note") {
            double start = 0;
            if (w.size() != 4 || !parseNumber(w[2], start) || start < 0) return fail("note needs a pitch, a start and a length");
            // Rebuilt as a melody token: "note C4+E4 3 1/2" becomes "C4+E4:1/2" placed at beat 3.
            return melodyToken(w[1] + ":" + w[3], &start);
        } else if (key == "compose") {
            // Only stored here, because tempo and time lines may still follow.
            composeArgs = rest();
        } else if (key == "midi") {
            if (w.size() != 2 && !(w.size() == 4 && w[2] == "track"))
                return fail("midi needs a file name and optionally: track N");
            midiFile = w[1];
            // Track 0 is refused because 0 stands for no choice.
            if (w.size() == 4 && (!parseNumber(w[3], number) || number < 1)) return fail("the melody track counts from 1");
            midiTrack = w.size() == 4 ? static_cast<int>(number) : 0;
        } else {
            return fail("unknown directive \"" + key + "\"");
        }
        return true;
    }

    // Builds the notes once all lines are read. The steps depend on each other: the notes come
    // first, then the score's own instruments, then the shift in time.
    bool finish()
    {
        for (int ch = 0; ch < 16; ++ch) score.programs[ch] = 0;
        // A MIDI file takes the place of the sheet: melody, chords and compose lines are then left
        // unused.
        if (!midiFile.empty()) {
            // A relative MIDI path starts from the score's folder, not the working directory.
            std::string path = midiFile[0] == '/' || folder.empty() ? midiFile : folder + "/" + midiFile;
            if (!readMidiFile(path, midiTrack, score, error)) return false;
        } else {
            if (!composeArgs.empty()) {
                ComposeOptions options;
                if (!parseComposeOptions(composeArgs, options, error)) return false;
                // Set after parsing, so the sheet's tempo and time signature override whatever the
                // options held.
                options.tempo = sheet.tempo;
                options.beatsPerBar = sheet.beatsPerBar;
                compose(options, sheet);
            }
            if (sheet.melody.empty()) return fail("the score has no melody");
            // Must run before orchestrate, which doubles the notes in score.melody and revoices
            // those in score.backing. The country is the last part of the folder:
            // "content/scores/japan" gives "japan".
            arrange(sheet, score);
            // A score plays on the instruments of the country whose folder holds it.
            orchestrate(folder.substr(folder.rfind('/') + 1), sheet.beatsPerBar, score);
        }
        static const std::map<std::string, int> channels = {
            {"melody", kMelodyChannel}, {"chords", kChordChannel}, {"bass", kBassChannel}};
        // Applied last so that an instrument line wins over the country's choice or the MIDI
        // file's programs.
        for (const auto& [part, program] : instruments) score.programs[channels.at(part)] = program;
        // Needs the finished melody and backing, as both move together: a first melody note at 0.4
        // s shifts everything by at least 0.6 s.
        score.ensureLeadIn(1.0);
        return true;
    }
};

} // namespace

// Accepts a MIDI number or a note name and returns 0-127, or -1 for anything else. C4 is (4 + 1) *
// 12 + 0 = 60, and Bb3 is (3 + 1) * 12 + 11 - 1 = 58.
int parsePitch(const std::string& text)
{
    if (text.empty()) return -1;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        return *end == '\0' && value >= 0 && value <= 127 ? static_cast<int>(value) : -1;
    }
    // Semitones above C, because octave numbers change at C and not at A.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = steps[letter - 'A'];
    size_t i = 1;
    // Accidentals add up and may leave the octave: Cb4 has step -1 and gives 59, the same as B3.
    for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i) pc += text[i] == '#' ? 1 : -1;
    // A name without an octave is refused.
    if (i >= text.size()) return -1;
    char* end = nullptr;
    long octave = std::strtol(text.c_str() + i, &end, 10);
    if (*end != '\0') return -1;
    long pitch = (octave + 1) * 12 + pc;
    return pitch >= 0 && pitch <= 127 ? static_cast<int>(pitch) : -1;
}

// Returns pitch classes 0-11 with the root first, or an empty list for an unknown root letter or
// quality. "F#m7" starts from F0 = 17, rises to 18 and adds 0, 3, 7 and 10, which gives 6, 9, 1
// and 4.
std::vector<int> parseChord(const std::string& symbol)
{
    // Octave 0 is added only because parsePitch demands one; the modulo below removes it again.
    int root = parsePitch(symbol.substr(0, 1) + "0");
    if (root < 0) return {};
    size_t i = 1;
    for (; i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b'); ++i) root += symbol[i] == '#' ? 1 : -1;
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},  {"aug", {0, 4, 8}},   {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},     {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}}};
    // What follows the accidentals must match a quality exactly; nothing left means a major triad.
    auto q = qualities.find(symbol.substr(i));
    if (q == qualities.end()) return {};
    std::vector<int> out;
    // The second modulo keeps the result from going negative however many flats lower the root.
    for (int interval : q->second) out.push_back(((root + interval) % 12 + 12) % 12);
    return out;
}

bool readScoreText(const std::string& text, const std::string& folder, Score& score, std::string& error)
{
    Reader reader(score, folder);
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!reader.line(line)) {
            error = "line " + std::to_string(number) + ": " + reader.error;
            return false;
        }
    }
    // These errors concern the score as a whole, so they carry no line number.
    if (!reader.finish()) {
        error = reader.error;
        return false;
    }
    return true;
}

bool readScoreFile(const std::string& path, Score& score, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    auto slash = path.rfind('/');
    // The folder serves twice: MIDI files are looked up in it, and its last part names the
    // country.
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!readScoreText(buffer.str(), folder, score, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace songgen
