// Reads an mp3 back through the game's own decoder, to measure what a player will hear.
#pragma once

#include <string>
#include <vector>

namespace songgen {

// Interleaved stereo at 44.1 kHz; empty when the bytes hold no mp3 audio.
std::vector<float> decodeMp3(const std::string& bytes);

} // namespace songgen
