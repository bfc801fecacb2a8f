// The game's one way to play sound: the engine's audio ids, plus the player's sound setting and
// the rewind the play scene needs after a miss.
#pragma once

#include "engine/audio/PlaybackReading.h"
#include "engine/base/Ref.h"

#include <optional>
#include <string>

namespace melodrift {

class AudioManager : public engine::Ref {
public:
    static AudioManager& getInstance();
    bool init();

    void preloadAudio(const std::string& path);
    // -1 and silence while the sound setting is off. A valid replaceId is stopped first, whether
    // or not the new file plays.
    int playAudio(const std::string& path, bool loop, int replaceId);
    // Once, time-stretched to speed with its pitch kept (a practice run's music); gated the same
    // way. Its times and seeks stay in the file's own seconds.
    int playAudioAtSpeed(const std::string& path, float speed);
    // Moves the sound to a time of its own, within its length.
    void setAudioTime(int id, float seconds);
    void stopAudio(int id);
    void pauseAudio(int id);
    void resumeAudio(int id);
    void stopAllAudios();
    // Seconds; 0 for an invalid id.
    float audioCurrentTime(int id);
    float audioDuration(int id);
    // Moves the sound back, never before its start.
    void reverseMusicTime(int id, float seconds);
    // Where the sound stood when it was last mixed, for a clock that follows it; nothing for an
    // invalid id (also once it has ended).
    std::optional<engine::PlaybackReading> audioPlaybackReading(int id);
    // Seconds from mixing to hearing.
    float audioOutputLatency();

private:
    AudioManager() = default;
};

} // namespace melodrift
