// The engine's sound: plays files by name and controls each sound through an integer id (-1:
// none). Main thread only; the mixer runs wherever the active sink pulls from it.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/DeviceSink.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/PlaybackReading.h"
#include "engine/audio/StreamFeeder.h"
#include "engine/audio/VirtualSink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class AudioState { Invalid, Playing, Paused };

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    static AudioEngine& getInstance();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // -1 when the file is missing or undecodable (logged once per file) or too many sounds play.
    // A speed other than 1 streams the sound time-stretched, its pitch kept; its times, seeks
    // and readings stay in the file's own seconds.
    int play(const std::string& path, bool loop = false, float volume = 1.0f, float speed = 1.0f);
    void pause(int id);
    void resume(int id);
    void stop(int id);
    void stopAll();

    // Seconds; 0 for an invalid id. The position is what has been played, minus pauses.
    float getCurrentTime(int id) const;
    float getDuration(int id) const;
    // Clamped to the sound's length; false for an invalid id.
    bool setCurrentTime(int id, float seconds);
    AudioState getState(int id) const;
    // Nothing for an invalid id (never played, stopped, or ended by itself).
    std::optional<PlaybackReading> getPlaybackReading(int id) const;
    // Runs on the main thread when the sound ends by itself; never after stop, never for a loop.
    void setFinishCallback(int id, FinishCallback callback);

    // Short files are decoded into the effect cache; long ones keep their bytes ready.
    bool preload(const std::string& path);
    void uncacheAll();

    // The virtual sink is the default. A device that cannot open leaves the virtual sink on.
    void useVirtualSink();
    bool useDeviceSink();
    bool isUsingDevice() const { return m_device.isOpen(); }
    // Seconds between mixing and hearing; 0 under the virtual sink.
    float getOutputLatency() const { return m_device.getLatency(); }

    // Virtual sink only: mixes exactly dt seconds now, then delivers finishes.
    void advance(float dt);
    bool startRecording(const std::string& path);
    void stopRecording();

private:
    struct Record {
        Voice* voice = nullptr;
        std::string path;
        float duration = 0.0f;
        // The file's seconds per second played.
        double speed = 1.0;
        bool paused = false;
        // Seeks the mixer has not carried out yet answer the position themselves.
        uint32_t seeks = 0;
        int64_t seekFrame = 0;
        FinishCallback onFinish;
    };
    struct Loaded {
        std::shared_ptr<const Data> bytes;
        std::shared_ptr<const SoundBuffer> buffer;
        std::unique_ptr<Mp3Decoder> decoder;
    };

    AudioEngine();
    bool load(const std::string& path, const std::string& fullPath, Loaded& out);
    // Always a decoder of its own, however short the file: for a stretched stream.
    bool loadStream(const std::string& path, const std::string& fullPath, Loaded& out);
    std::shared_ptr<const Data> readBytes(const std::string& path, const std::string& fullPath);
    void reportOnce(const std::string& key, const char* problem);
    const Record* find(int id) const;
    int nextId();
    // Main thread: takes back the voices the mixer let go of and runs finish callbacks.
    void collectReleased();
    void onFeederRound();

    AudioMixer m_mixer;
    StreamFeeder m_feeder;
    DeviceSink m_device{m_mixer};
    VirtualSink m_virtual;
    std::vector<float> m_chunk;

    std::unordered_map<int, Record> m_records;
    std::vector<Voice*> m_released;
    size_t m_liveVoices = 0;
    int m_nextId = 0;
    std::atomic<bool> m_collectPosted{false};

    std::unordered_map<std::string, std::shared_ptr<const SoundBuffer>> m_buffers;
    std::unordered_map<std::string, std::shared_ptr<const Data>> m_preloadedBytes;
    std::unordered_set<std::string> m_reported;
};

} // namespace engine
