// Each country's instruments: a handful of General MIDI ensembles per country, one chosen per
// song from its title, which voice the arranged melody, chords and bass, double the melody and
// add light percussion on the melody's own beats.
#pragma once

#include "tools/songgen/Score.h"

#include <string>

namespace songgen {

// A sheet's notes doubling the melody and the percussion go on these channels.
constexpr int kDoubleChannel = 3;
constexpr int kPercussionChannel = 9;

// Sets the programs and adds the doubling and percussion to score.backing; an unknown country
// leaves the score on the default piano. The same country and title always give the same sound.
void orchestrate(const std::string& country, int beatsPerBar, Score& score);

} // namespace songgen
