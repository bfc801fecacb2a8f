// The one way other threads reach main-thread code: they push work here, and the frame loop
// runs everything queued once per frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    // Safe from any thread.
    void post(std::function<void()> work);
    // Main thread only: runs what was queued before the call; work queued meanwhile waits for
    // the next frame.
    void runPending();
    bool empty() const;

private:
    MainThreadQueue() = default;
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
};

} // namespace engine
