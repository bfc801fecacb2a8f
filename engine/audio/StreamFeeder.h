// Keeps every music stream decoded ahead. Under the device sink a worker thread does it every
// few milliseconds; under the virtual sink the main thread calls fillAll() before each mix.
#pragma once

#include "engine/audio/MusicStream.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class StreamFeeder {
public:
    StreamFeeder() = default;
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    void add(std::shared_ptr<MusicStream> stream);
    void remove(const MusicStream* stream);

    // Only while the thread is stopped: the streams have one producer at a time.
    void fillAll();

    // `afterRound` runs on the worker after each round of filling.
    void start(std::function<void()> afterRound);
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

private:
    void run();
    void fillRound();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<std::shared_ptr<MusicStream>> m_streams;
    // The filling thread's copy, so decoding happens with no lock held.
    std::vector<std::shared_ptr<MusicStream>> m_round;
    std::function<void()> m_afterRound;
    std::thread m_thread;
};

} // namespace engine
