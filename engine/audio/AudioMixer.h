// The one software mixer: sums every voice into float stereo and limits the sum so it never
// clips. Whichever sink is active calls mix(); the main thread talks to it only through
// commands, and gets voices back once the mixer is done with them.
#pragma once

#include "engine/audio/Voice.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr size_t kMaxVoices = 128;

    enum class CommandType { Add, Pause, Resume, Stop, StopAll, Seek };
    struct Command {
        CommandType type;
        int id = -1;
        Voice* voice = nullptr; // Add only
        int64_t frame = 0;      // Seek only
    };

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Main thread.
    void post(const Command& command);
    // Moves the voices the mixer has let go of (finished or stopped) into `out`, which must be
    // empty and hold room for kMaxVoices; the caller owns them from then on.
    void takeReleased(std::vector<Voice*>& out);
    bool hasReleased() const { return m_hasReleased.load(std::memory_order_acquire); }

    // Mixing thread. Never waits for the main thread: a busy lock just defers the work to the
    // next buffer.
    void applyCommands();
    // startStamp: the monotonic time at which the first of these frames leaves the sink (its
    // output latency still ahead); every voice's position before this mix is stamped with it.
    void mix(float* out, size_t frames, double startStamp = 0.0);

private:
    void apply(const Command& command);
    void render(float* out, size_t frames, double startStamp);
    void renderBuffer(Voice& voice, float* out, size_t frames);
    void renderStream(Voice& voice, float* out, size_t frames);
    static void stamp(Voice& voice, int64_t frame, double startStamp);
    void release(size_t index);
    void flushReleased();

    std::mutex m_commandMutex;
    std::vector<Command> m_posted;
    std::vector<Command> m_taken;

    std::vector<Voice*> m_voices;
    std::vector<Voice*> m_outbox;

    mutable std::mutex m_releasedMutex;
    std::vector<Voice*> m_released;
    std::atomic<bool> m_hasReleased{false};
};

} // namespace engine
