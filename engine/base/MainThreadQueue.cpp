// A mutex-guarded list swapped out once per frame, so the lock is held only to push or swap.
#include "engine/base/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance()
{
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(work));
}

void MainThreadQueue::runPending()
{
    {
        std::lock_guard lock(m_mutex);
        m_running.swap(m_pending);
    }
    for (auto& work : m_running) {
        if (work) work();
    }
    m_running.clear();
}

bool MainThreadQueue::empty() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.empty();
}

} // namespace engine
