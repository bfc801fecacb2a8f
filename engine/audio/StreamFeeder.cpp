// The list lock is held only to copy or edit the list; decoding runs outside it.
#include "engine/audio/StreamFeeder.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// A ring holds about 0.74 s, so a few milliseconds between rounds leaves a wide margin.
constexpr auto kRoundInterval = std::chrono::milliseconds(5);
} // namespace

StreamFeeder::~StreamFeeder() { stop(); }

void StreamFeeder::add(std::shared_ptr<MusicStream> stream)
{
    std::lock_guard lock(m_mutex);
    m_streams.push_back(std::move(stream));
}

void StreamFeeder::remove(const MusicStream* stream)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_streams, [&](const auto& s) { return s.get() == stream; });
}

void StreamFeeder::fillRound()
{
    {
        std::lock_guard lock(m_mutex);
        m_round = m_streams;
    }
    for (auto& stream : m_round) stream->fill();
    m_round.clear();
}

void StreamFeeder::fillAll()
{
    if (!isRunning()) fillRound();
}

void StreamFeeder::start(std::function<void()> afterRound)
{
    if (isRunning()) return;
    m_stopping = false;
    m_afterRound = std::move(afterRound);
    m_thread = std::thread([this] { run(); });
}

void StreamFeeder::stop()
{
    if (!isRunning()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StreamFeeder::run()
{
    for (;;) {
        fillRound();
        if (m_afterRound) m_afterRound();
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, kRoundInterval, [this] { return m_stopping; })) return;
    }
}

} // namespace engine
