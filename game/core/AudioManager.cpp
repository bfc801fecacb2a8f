// Sound through the engine, gated by the current user's EffectEnable.
#include "game/core/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "game/storage/LocalDataManager.h"

#include <algorithm>

namespace melodrift {

namespace {

// Passes play, seek, pause and query calls on to the engine's one audio player and keeps no sound
// state of its own. The two play calls first look at the user's sound setting; the other calls
// work on the id a play call returned and don't check it.
engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

} // namespace

AudioManager& AudioManager::getInstance()
{
    // Built on first use and never deleted, so the reference stays valid until the program ends.
    static AudioManager* instance = [] {
        auto* manager = new AudioManager();
        manager->init();
        return manager;
    }();
    return *instance;
}

bool AudioManager::init() { return true; }

void AudioManager::preloadAudio(const std::string& path) { audio().preload(path); }

int AudioManager::playAudio(const std::string& path, bool loop, int replaceId)
{
    if (LocalDataManager::getInstance().getCurUserData().EffectEnable == 0) return engine::AudioEngine::kInvalidId;
    // Ids start at 0, so a caller with nothing to replace passes -1, as the challenge boxes do.
    if (replaceId >= 0) audio().stop(replaceId);
    return audio().play(path, loop, 1.0f);
}

int AudioManager::playAudioAtSpeed(const std::string& path, float speed)
{
    if (LocalDataManager::getInstance().getCurUserData().EffectEnable == 0) return engine::AudioEngine::kInvalidId;
    return audio().play(path, false, 1.0f, speed);
}

void AudioManager::setAudioTime(int id, float seconds) { audio().setCurrentTime(id, seconds); }

void AudioManager::stopAudio(int id) { audio().stop(id); }

void AudioManager::pauseAudio(int id) { audio().pause(id); }

void AudioManager::resumeAudio(int id) { audio().resume(id); }

void AudioManager::stopAllAudios() { audio().stopAll(); }

float AudioManager::audioCurrentTime(int id) { return audio().getCurrentTime(id); }

float AudioManager::audioDuration(int id) { return audio().getDuration(id); }

std::optional<engine::PlaybackReading> AudioManager::audioPlaybackReading(int id) { return audio().getPlaybackReading(id); }

float AudioManager::audioOutputLatency() { return audio().getOutputLatency(); }

void AudioManager::reverseMusicTime(int id, float seconds)
{
    // Going back 2 s from 10 s lands on 8 s; from 1.5 s it would be -0.5 s, which is raised to 0.
    audio().setCurrentTime(id, std::max(audioCurrentTime(id) - seconds, 0.0f));
}

} // namespace melodrift
