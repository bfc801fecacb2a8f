// One playing sound as the mixer sees it. The main thread creates it and hands it to the mixer;
// until the mixer hands it back, only the mixer touches its plain fields and the main thread
// reads nothing but the atomics.
#pragma once

#include "engine/audio/MusicStream.h"
#include "engine/audio/SoundBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

struct Voice {
    int id = -1;
    // Exactly one of the two is set.
    std::shared_ptr<const SoundBuffer> buffer;
    std::shared_ptr<MusicStream> stream;
    int64_t frameCount = 0;
    float volume = 1.0f;
    bool loop = false;

    // Mixer only.
    bool paused = false;
    int64_t cursor = 0;

    // Frames played in the current pass, and how many seeks the mixer has carried out.
    std::atomic<int64_t> position{0};
    std::atomic<uint32_t> appliedSeeks{0};
    // Set when the voice reached its end by itself, before it is handed back.
    std::atomic<bool> finished{false};

    // The position at the start of the last mix, with the monotonic time that mix starts to
    // leave the sink and whether the voice plays in it; written under an odd sequence number,
    // so a reader that sees the same even number before and after has a consistent triple.
    std::atomic<uint32_t> stampSequence{0};
    std::atomic<int64_t> stampedFrame{0};
    std::atomic<double> stampTime{0.0};
    std::atomic<bool> stampPlaying{false};
};

} // namespace engine
