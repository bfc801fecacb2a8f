// Encodes 44.1 kHz stereo floats to an mp3 file with LAME, with the gapless header that lets a
// decoder drop the encoder's delay and padding, so time 0 of the file is time 0 of the audio.
#pragma once

#include <string>
#include <vector>

namespace songgen {

class Mp3Encoder {
public:
    // The whole file; empty with a message on failure.
    static std::string encode(const std::vector<float>& interleaved, std::string& error);
};

} // namespace songgen
