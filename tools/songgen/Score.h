// A song as songgen works with it: a beat-based sheet (melody, chords, accompaniment pattern)
// and the timed notes rendered to audio, the melody among them marked as the chart's source.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace songgen {

// MIDI channels of an arranged sheet.
constexpr int kMelodyChannel = 0;
constexpr int kChordChannel = 1;
constexpr int kBassChannel = 2;

// One melody event of a sheet: one pitch, or two for a two-note chord; times in beats.
struct SheetNote {
    std::vector<int> pitches;
    double start = 0;
    double length = 0;
};

// One chord of the accompaniment: pitch classes with the root first; times in beats.
struct SheetChord {
    std::vector<int> pitchClasses;
    double start = 0;
    double length = 0;
};

struct Sheet {
    double tempo = 120; // quarter notes per minute
    int beatsPerBar = 4;
    std::vector<SheetNote> melody;
    std::vector<SheetChord> chords;
    std::string pattern = "boom-chick";
    int repeat = 0; // 0: as often as it takes to last a minute
};

// A sounding note in seconds.
struct Note {
    int channel = 0;
    int pitch = 60;
    int velocity = 100;
    double start = 0;
    double length = 0;
    double beats = 0; // length in beats: decides the long tiles
};

struct Score {
    std::string title;
    std::string author;
    double tempo = 120;       // of the music; the first tempo of a MIDI file
    int speed = 0;            // the catalogue's Tempo value; 0 means the rounded tempo
    std::vector<Note> melody; // rendered, and the source of the chart
    std::vector<Note> backing;
    std::array<int, 16> programs{};

    int catalogueTempo() const { return speed > 0 ? speed : static_cast<int>(tempo + 0.5); }
    double end() const;
    // Moves everything later so the first melody onset is at least this many seconds in: the
    // first row must not sit on the start tile.
    void ensureLeadIn(double seconds);
};

} // namespace songgen
