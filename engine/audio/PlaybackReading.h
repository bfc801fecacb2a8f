// Where a sound stood at a moment of the monotonic clock (Clock::monotonic), as the mixer last
// stamped it: what a clock that follows the music reads.
#pragma once

namespace engine {

// The position at the start of the last mix, which started to leave the sink at `stamp`. While
// it plays, the sound is heard at position + ((now - stamp) - output latency) * rate; one that is
// paused, not mixed yet or being moved holds where it is.
struct PlaybackReading {
    double position = 0.0;
    double stamp = 0.0;
    bool playing = false;
    // The sound's seconds per second while it plays: other than 1 for a time-stretched one.
    double rate = 1.0;
};

} // namespace engine
