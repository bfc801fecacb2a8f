// Sounds up to a few seconds long are decoded once and shared; longer ones stream through a
// bounded ring. The main thread keeps a record per id and reaches the mixer only by commands.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/StretchedSource.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Sounds of up to and including 441000 frames are held decoded, which in stereo floats is about
// 3.5 MB each; one frame more makes load() hand out a decoder instead.
constexpr int64_t kMaxBufferedFrames = int64_t(10) * kAudioRate;
// Decoded before a stream is handed over, so the first buffers never find it empty.
constexpr size_t kPrefillFrames = 8192;
constexpr size_t kChunkFrames = 1024;
} // namespace

AudioEngine& AudioEngine::getInstance()
{
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine()
{
    m_chunk.resize(kChunkFrames * kAudioChannels);
    // takeReleased() swaps this list with the mixer's own, so its capacity ends up on the mixing
    // side, where growing the list would allocate inside the audio callback.
    m_released.reserve(AudioMixer::kMaxVoices);
}

// The device goes first so that its callback no longer runs, then the feeder; from there on this
// thread can act as the mixing thread and carry out StopAll itself. The mixer never deletes a
// voice, so those it gives back are freed here, without running finish callbacks.
AudioEngine::~AudioEngine()
{
    m_device.close();
    m_feeder.stop();
    m_mixer.post({AudioMixer::CommandType::StopAll});
    m_mixer.applyCommands();
    m_mixer.takeReleased(m_released);
    for (Voice* voice : m_released) delete voice;
}

void AudioEngine::reportOnce(const std::string& key, const char* problem)
{
    if (m_reported.insert(key).second) logWarning("%s: %s", problem, key.c_str());
}

// Fills either out.buffer, from the cache or freshly decoded, or out.decoder for a long sound. In
// the long case out.bytes is left set as well, since preload() keeps it.
bool AudioEngine::load(const std::string& path, const std::string& fullPath, Loaded& out)
{
    if (auto it = m_buffers.find(fullPath); it != m_buffers.end()) {
        out.buffer = it->second;
        return true;
    }
    out.bytes = readBytes(path, fullPath);
    if (!out.bytes) return false;
    auto decoder = std::make_unique<Mp3Decoder>();
    if (!decoder->open(out.bytes)) {
        reportOnce(path, "cannot decode audio file");
        return false;
    }
    if (decoder->getFrameCount() > kMaxBufferedFrames) {
        out.decoder = std::move(decoder);
        return true;
    }
    auto buffer = std::make_shared<SoundBuffer>();
    buffer->samples.resize(static_cast<size_t>(decoder->getFrameCount()) * kAudioChannels);
    // A damaged file may decode to less than its frames promised; keep what decodes.
    buffer->frames = static_cast<int64_t>(decoder->read(buffer->samples.data(), static_cast<size_t>(decoder->getFrameCount())));
    buffer->samples.resize(static_cast<size_t>(buffer->frames) * kAudioChannels);
    // If the file claims 3 s but only 88200 frames decode, the duration becomes 88200 / 44100 = 2
    // s, so it agrees with where playback ends.
    buffer->duration = std::min(decoder->getDuration(), framesToSeconds(buffer->frames));
    if (buffer->frames == 0) {
        reportOnce(path, "cannot decode audio file");
        return false;
    }
    m_buffers[fullPath] = buffer;
    out.buffer = std::move(buffer);
    return true;
}

std::shared_ptr<const Data> AudioEngine::readBytes(const std::string& path, const std::string& fullPath)
{
    if (auto it = m_preloadedBytes.find(fullPath); it != m_preloadedBytes.end()) return it->second;
    auto data = FileUtils::getInstance().getDataFromFile(path);
    if (data.empty()) {
        reportOnce(path, "cannot read audio file");
        return nullptr;
    }
    return std::make_shared<const Data>(std::move(data));
}

// Passes over m_buffers, since StretchedSource pulls from an AudioSource and not from finished
// samples. A short file is therefore read and decoded anew for each stretched play, as preload()
// keeps bytes only for long files.
bool AudioEngine::loadStream(const std::string& path, const std::string& fullPath, Loaded& out)
{
    out.bytes = readBytes(path, fullPath);
    if (!out.bytes) return false;
    auto decoder = std::make_unique<Mp3Decoder>();
    if (!decoder->open(out.bytes)) {
        reportOnce(path, "cannot decode audio file");
        return false;
    }
    out.decoder = std::move(decoder);
    return true;
}

int AudioEngine::nextId()
{
    // The first id is 1. After INT_MAX the numbering restarts at 0, and ids still in m_records are
    // skipped, so -1 never comes out and a long-lived loop keeps its id to itself.
    do {
        m_nextId = m_nextId == INT_MAX ? 0 : m_nextId + 1;
    } while (m_records.count(m_nextId));
    return m_nextId;
}

int AudioEngine::play(const std::string& path, bool loop, float volume, float speed)
{
    // A stopped voice still counts until collectReleased() deletes it. This keeps the voices in
    // the mixer's lists within kMaxVoices, the size they are reserved for.
    if (m_liveVoices >= AudioMixer::kMaxVoices) {
        logWarning("too many sounds at once; not playing %s", path.c_str());
        return kInvalidId;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        reportOnce(path, "audio file not found");
        return kInvalidId;
    }
    const double stretch =
        std::isfinite(speed) ? std::clamp<double>(speed, StretchedSource::kSlowest, StretchedSource::kFastest) : 1.0;
    // Speeds within 0.001 of 1 take the normal path: 1.0005 plays unstretched and record.speed
    // stays 1.
    const bool stretched = std::abs(stretch - 1.0) > 1e-3;
    Loaded loaded;
    if (!(stretched ? loadStream(path, fullPath, loaded) : load(path, fullPath, loaded))) return kInvalidId;

    auto* voice = new Voice;
    voice->id = nextId();
    voice->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    voice->loop = loop;
    Record record;
    record.voice = voice;
    record.path = path;
    if (loaded.buffer) {
        voice->frameCount = loaded.buffer->frames;
        record.duration = static_cast<float>(loaded.buffer->duration);
        voice->buffer = std::move(loaded.buffer);
    } else {
        record.duration = static_cast<float>(loaded.decoder->getDuration());
        std::unique_ptr<AudioSource> source = std::move(loaded.decoder);
        if (stretched) {
            source = std::make_unique<StretchedSource>(std::move(source), stretch);
            record.speed = stretch;
        }
        // Taken from the outermost source, so for a stretched sound it counts frames as played,
        // not frames of the file; record.speed converts between the two.
        voice->frameCount = source->getFrameCount();
        voice->stream = std::make_shared<MusicStream>(std::move(source), loop);
        voice->stream->fill(kPrefillFrames);
        m_feeder.add(voice->stream);
    }
    const int id = voice->id;
    // The record borrows the voice. The pointer stays good for as long as the record exists,
    // because collectReleased() erases the record before it deletes the voice.
    m_records.emplace(id, std::move(record));
    ++m_liveVoices;
    m_mixer.post({AudioMixer::CommandType::Add, id, voice});
    return id;
}

const AudioEngine::Record* AudioEngine::find(int id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

void AudioEngine::pause(int id)
{
    auto it = m_records.find(id);
    if (it == m_records.end() || it->second.paused) return;
    it->second.paused = true;
    m_mixer.post({AudioMixer::CommandType::Pause, id});
}

void AudioEngine::resume(int id)
{
    auto it = m_records.find(id);
    if (it == m_records.end() || !it->second.paused) return;
    it->second.paused = false;
    m_mixer.post({AudioMixer::CommandType::Resume, id});
}

// Erasing the record at once makes the id invalid for callers and drops the finish callback, while
// the voice lives on until the mixer hands it back.
void AudioEngine::stop(int id)
{
    if (m_records.erase(id)) m_mixer.post({AudioMixer::CommandType::Stop, id});
}

void AudioEngine::stopAll()
{
    m_records.clear();
    m_mixer.post({AudioMixer::CommandType::StopAll});
}

float AudioEngine::getCurrentTime(int id) const
{
    const Record* record = find(id);
    if (!record) return 0.0f;
    const Voice& voice = *record->voice;
    // Until the mixer has applied every seek, the target of the latest one is the answer: after
    // two seeks with one applied, 1 differs from 2 and seekFrame is used. The acquire load pairs
    // with the release increment in AudioMixer::apply(), so equal counts mean the new position is
    // visible too.
    const int64_t frames = voice.appliedSeeks.load(std::memory_order_acquire) == record->seeks
                               ? voice.position.load(std::memory_order_relaxed)
                               : record->seekFrame;
    return static_cast<float>(framesToSeconds(frames) * record->speed);
}

float AudioEngine::getDuration(int id) const
{
    const Record* record = find(id);
    return record ? record->duration : 0.0f;
}

bool AudioEngine::setCurrentTime(int id, float seconds)
{
    auto it = m_records.find(id);
    if (it == m_records.end()) return false;
    Record& record = it->second;
    const double wanted = std::isfinite(seconds) ? std::max(0.0, double(seconds)) : 0.0;
    // Turns file seconds into played frames: 6 s at speed 2 is 3 s of output, frame 132300, and
    // getCurrentTime() multiplies by the speed again to give 6.
    const int64_t frame = std::min<int64_t>(std::llround(wanted / record.speed * kAudioRate), record.voice->frameCount);
    ++record.seeks;
    record.seekFrame = frame;
    m_mixer.post({AudioMixer::CommandType::Seek, id, nullptr, frame});
    return true;
}

std::optional<PlaybackReading> AudioEngine::getPlaybackReading(int id) const
{
    const Record* record = find(id);
    if (!record) return std::nullopt;
    const Voice& voice = *record->voice;
    PlaybackReading reading;
    reading.rate = record->speed;
    const auto seconds = [record](int64_t frames) { return framesToSeconds(frames) * record->speed; };
    if (voice.appliedSeeks.load(std::memory_order_acquire) != record->seeks) {
        reading.position = seconds(record->seekFrame);
        return reading;
    }
    // The mixer stamps a voice in a few stores; a reading that overlapped one is taken again.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // An odd sequence means the mixer is in the middle of stamp(), and a changed one means it
        // ran in between, so the values could belong to two different buffers. Zero means the
        // voice has not been stamped yet, and only the position is known.
        const uint32_t before = voice.stampSequence.load();
        if (before == 0) {
            reading.position = seconds(voice.position.load(std::memory_order_relaxed));
            return reading;
        }
        if (before % 2 != 0) continue;
        const int64_t frame = voice.stampedFrame.load();
        const double stamp = voice.stampTime.load();
        const bool playing = voice.stampPlaying.load();
        if (voice.stampSequence.load() != before) continue;
        reading.position = seconds(frame);
        reading.stamp = stamp;
        // A pause counts at once, even when the mixer's last stamp predates the command.
        reading.playing = playing && !record->paused;
        return reading;
    }
    reading.position = seconds(voice.position.load(std::memory_order_relaxed));
    return reading;
}

AudioState AudioEngine::getState(int id) const
{
    const Record* record = find(id);
    if (!record) return AudioState::Invalid;
    return record->paused ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback)
{
    auto it = m_records.find(id);
    if (it != m_records.end()) it->second.onFinish = std::move(callback);
}

bool AudioEngine::preload(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        reportOnce(path, "audio file not found");
        return false;
    }
    if (m_buffers.count(fullPath) || m_preloadedBytes.count(fullPath)) return true;
    Loaded loaded;
    if (!load(path, fullPath, loaded)) return false;
    if (loaded.decoder) m_preloadedBytes[fullPath] = loaded.bytes;
    return true;
}

void AudioEngine::uncacheAll()
{
    m_buffers.clear();
    m_preloadedBytes.clear();
}

void AudioEngine::collectReleased()
{
    m_mixer.takeReleased(m_released);
    std::vector<std::pair<int, Record>> finished;
    for (Voice* voice : m_released) {
        if (voice->stream) m_feeder.remove(voice->stream.get());
        auto it = m_records.find(voice->id);
        // stop() has already erased the record, and after the ids wrap around the same number may
        // belong to a newer sound; comparing the voice keeps that one's record and callback
        // intact.
        if (it != m_records.end() && it->second.voice == voice) {
            if (it->second.onFinish) finished.emplace_back(voice->id, std::move(it->second));
            m_records.erase(it);
        }
        delete voice;
        --m_liveVoices;
    }
    m_released.clear();
    // Callbacks last: they may well play or stop other sounds.
    for (auto& [id, record] : finished) record.onFinish(id, record.path);
}

void AudioEngine::onFeederRound()
{
    if (!m_mixer.hasReleased() || m_collectPosted.exchange(true)) return;
    MainThreadQueue::getInstance().post([this] {
        // Cleared before collecting, so a voice released during the collection can still queue the
        // next one.
        m_collectPosted = false;
        collectReleased();
    });
}

void AudioEngine::useVirtualSink()
{
    m_device.close();
    m_feeder.stop();
    collectReleased();
}

bool AudioEngine::useDeviceSink()
{
    if (m_device.isOpen()) return true;
    if (!m_device.open()) {
        logWarning("audio stays on the virtual sink");
        return false;
    }
    m_feeder.start([this] { onFeederRound(); });
    return true;
}

void AudioEngine::advance(float dt)
{
    if (isUsingDevice()) return;
    size_t frames = m_virtual.framesFor(dt);
    // Seeks reach the streams before they refill.
    m_mixer.applyCommands();
    // The virtual sink is heard as it mixes, up to this frame's time.
    const double end = Clock::getInstance().monotonic();
    // For 1/30 s, 1470 frames go out as 1024 and then 446, stamped 33.3 ms and 10.1 ms before end.
    // Refilling before each chunk keeps the streams ahead of the mix without a feeder thread, so a
    // long step does not outrun their bounded rings.
    while (frames > 0) {
        const size_t n = std::min(frames, kChunkFrames);
        m_feeder.fillAll();
        m_mixer.mix(m_chunk.data(), n, end - framesToSeconds(static_cast<int64_t>(frames)));
        frames -= n;
        m_virtual.deliver(m_chunk.data(), n);
    }
    collectReleased();
}

bool AudioEngine::startRecording(const std::string& path)
{
    if (isUsingDevice()) {
        logWarning("recording needs the virtual audio sink");
        return false;
    }
    return m_virtual.startRecording(path);
}

void AudioEngine::stopRecording() { m_virtual.stopRecording(); }

} // namespace engine
