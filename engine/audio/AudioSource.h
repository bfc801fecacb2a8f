// Frames of sound pulled in order from somewhere, with a seek: what a music stream decodes
// ahead from, whether a file's decoder or a stage that reshapes another source.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Length in the mixer's frames.
    virtual int64_t getFrameCount() const = 0;
    // Interleaved stereo in the mixer's format; fewer frames than asked only at the end.
    virtual size_t read(float* out, size_t frames) = 0;
    virtual bool seek(int64_t frame) = 0;
};

} // namespace engine
