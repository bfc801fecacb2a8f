// songgen: renders song scores to mp3 and tile charts, writes the song list and makes the
// effect sounds. Run without arguments for usage.
#include "tools/songgen/Chart.h"
#include "tools/songgen/Effects.h"
#include "tools/songgen/Loudness.h"
#include "tools/songgen/MidiReader.h"
#include "tools/songgen/Mp3Decoding.h"
#include "tools/songgen/Mp3Encoder.h"
#include "tools/songgen/Repertoire.h"
#include "tools/songgen/ScoreReader.h"
#include "tools/songgen/Survey.h"
#include "tools/songgen/SynthRenderer.h"

#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

// Reads a command and its options into a map from name to value, then hands them to the branch for
// that command. Making a song is the longest path: a score or MIDI file is read, its melody
// becomes the chart, and melody and backing together are rendered, levelled, encoded and written.
// Failures are passed up as a message and printed in one place. The exit code is 0 on success, 1
// when the work or its options fail and 2 when the usage text is shown for a malformed command
// line.
const char* const kUsage = "usage:\n"
                           "  songgen song (--score FILE | --midi FILE [--melody-track N]) [--speed N]\n"
                           "               [--chart OUT.csv [--encrypt]] [--mp3 OUT.mp3 --soundfont FILE.sf2]\n"
                           "  songgen effects --soundfont FILE.sf2 --out FOLDER\n"
                           "  songgen catalogue --repertoire Repertoire.txt --out SongList.csv\n"
                           "  songgen survey --repertoire Repertoire.txt --music FOLDER[:FOLDER...] [--detail STEM]\n";

// Seconds of music after the last note: the piano and the reverb fade out.
constexpr double kTailSeconds = 2.5;
// How far the encoded song may stray before it is encoded again: LU, and dB under the ceiling.
constexpr double kLoudnessSlack = 0.15;
constexpr double kPeakSlack = 0.1;

// Returns the exit code so that callers can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "songgen: %s\n", message.c_str());
    return 1;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    auto slash = path.rfind('/');
    // The target folder is created first; a bare file name has no folder part and skips this.
    if (slash != std::string::npos && !files.createDirectory(path.substr(0, slash))) return false;
    return files.writeStringToFile(bytes, path);
}

// The encoder moves the loudness and the peaks a little: the file is measured as the game
// decodes it and, where it strayed, normalised again by what it lost and encoded once more.
std::string encodeAtSongLoudness(std::vector<float>& audio, std::string& error)
{
    // Works on the caller's samples in place, so the second normalisation below starts from this
    // result and not from the raw rendering.
    songgen::normaliseLoudness(audio);
    const songgen::LoudnessReading before = songgen::measureLoudness(audio);
    std::string mp3 = songgen::Mp3Encoder::encode(audio, error);
    if (mp3.empty()) return mp3;
    const songgen::LoudnessReading heard = songgen::measureLoudness(songgen::decodeMp3(mp3));
    // Positive when the decoded song is too quiet. If it comes out 0.3 LU under the target, the
    // second pass aims 0.3 LU above it, expecting the encoder to take the same amount again.
    const double lost = songgen::kSongLoudness - heard.integrated;
    // Only a rise in the peaks counts: 0.4 dB more after encoding lowers the ceiling by 0.4 dB,
    // while lower peaks leave it where it is.
    const double overshoot = std::max(0.0, heard.truePeak - before.truePeak);
    // Both conditions must hold to keep the first encoding. The second one is returned without
    // being measured again.
    if (std::fabs(lost) < kLoudnessSlack && heard.truePeak < songgen::kTruePeakCeiling - kPeakSlack) return mp3;
    songgen::normaliseLoudness(audio, songgen::kSongLoudness + lost, songgen::kTruePeakCeiling - overshoot);
    return songgen::Mp3Encoder::encode(audio, error);
}

int song(std::map<std::string, std::string>& args)
{
    songgen::Score score;
    std::string error;
    // When both sources are given, the score wins and the MIDI file is ignored.
    if (args.count("score")) {
        if (!songgen::readScoreFile(args["score"], score, error)) return fail(error);
    } else if (args.count("midi")) {
        // atoi gives 0 for text that is not a number, the same value as when the option is absent.
        const int track = args.count("melody-track") ? std::atoi(args["melody-track"].c_str()) : 0;
        if (!songgen::readMidiFile(args["midi"], track, score, error)) return fail(error);
        score.ensureLeadIn(1.0);
    } else {
        return fail("song needs --score or --midi");
    }
    if (args.count("speed")) score.speed = std::atoi(args["speed"].c_str());

    // Chart and mp3 are independent, and either can be left out. The chart is written first, so it
    // stays on disk if the audio fails afterwards.
    if (args.count("chart")) {
        songgen::Chart chart = songgen::makeChart(score.melody, score.catalogueTempo());
        if (chart.dropped > 0)
            std::fprintf(stderr, "songgen: %s: %d onsets closer than one row were left out of the chart\n", args["chart"].c_str(),
                         chart.dropped);
        std::string csv = songgen::chartCsv(chart);
        if (args.count("encrypt")) csv = songgen::encodeChartText(csv);
        if (!writeFile(args["chart"], csv)) return fail("cannot write " + args["chart"]);
    }
    if (args.count("mp3")) {
        if (!args.count("soundfont")) return fail("--mp3 needs --soundfont");
        // The backing joins the melody only for the audio; the chart above is made from the melody
        // alone. Appending is enough, as the renderer sorts its events by time.
        std::vector<songgen::Note> notes = score.melody;
        notes.insert(notes.end(), score.backing.begin(), score.backing.end());
        std::vector<float> audio = songgen::SynthRenderer::render(notes, score.programs, kTailSeconds, args["soundfont"], error);
        if (audio.empty()) return fail(error);
        std::string mp3 = encodeAtSongLoudness(audio, error);
        if (mp3.empty()) return fail(error);
        if (!writeFile(args["mp3"], mp3)) return fail("cannot write " + args["mp3"]);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    std::map<std::string, std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        if (name.rfind("--", 0) != 0) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        name = name.substr(2);
        // This is the one option without a value. Any other takes the next argument as it stands,
        // even one starting with "--", so "--chart --encrypt" names a chart file "--encrypt". A
        // repeated option keeps its last value.
        if (name == "encrypt") args[name] = "1";
        else if (i + 1 < argc) args[name] = argv[++i];
        else return fail("--" + name + " needs a value");
    }

    std::string error;
    if (command == "song") return song(args);
    if (command == "effects") {
        if (!args.count("soundfont") || !args.count("out")) return fail("effects needs --soundfont and --out");
        return songgen::writeEffects(args["out"], args["soundfont"], error) ? 0 : fail(error);
    }
    if (command == "catalogue") {
        if (!args.count("repertoire") || !args.count("out")) return fail("catalogue needs --repertoire and --out");
        std::string csv;
        if (!songgen::makeSongList(args["repertoire"], csv, error)) return fail(error);
        return writeFile(args["out"], csv) ? 0 : fail("cannot write " + args["out"]);
    }
    if (command == "survey") {
        if (!args.count("repertoire") || !args.count("music")) return fail("survey needs --repertoire and --music");
        std::vector<std::string> folders;
        std::stringstream list(args["music"]);
        // Splits at colons and keeps the order, which is the order of the search: "a:b" looks in a
        // before b.
        for (std::string folder; std::getline(list, folder, ':');) folders.push_back(folder);
        std::string report;
        if (!songgen::surveySongs(args["repertoire"], folders, args["detail"], report, error)) return fail(error);
        std::fputs(report.c_str(), stdout);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
