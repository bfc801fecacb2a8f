// Observers in registration order; removals during a post only mark them.
#include "engine/input/NotificationCenter.h"

#include <algorithm>

namespace engine {

// Keeps the observers in one list and calls the matching handlers directly from within the post. A
// removal sets a flag first, and compact erases flagged entries only while no post is running, so
// the indices a running post walks by stay valid, nested posts included.
NotificationCenter& NotificationCenter::getInstance()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Handler handler)
{
    if (!handler) return;
    // The old entry is dropped and the new one appended, so a replaced handler moves to the end of
    // the order.
    removeObserver(target, name);
    m_observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(handler)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name)
{
    for (auto& o : m_observers) {
        if (o->target == target && o->name == name) o->removed = true;
    }
    compact();
}

void NotificationCenter::removeAllObservers(const void* target)
{
    for (auto& o : m_observers) {
        if (o->target == target) o->removed = true;
    }
    compact();
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const
{
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const auto& o) { return !o->removed && o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, const Value& value, void* object)
{
    const Notification notification{name, value, object};
    ++m_posting;
    for (size_t i = 0, n = m_observers.size(); i < n; ++i) {
        // A copy of the pointer, because a handler that adds an observer may reallocate the vector
        // and would leave a reference dangling.
        std::shared_ptr<Observer> observer = m_observers[i];
        if (!observer->removed && observer->name == name) observer->handler(notification);
    }
    --m_posting;
    compact();
}

void NotificationCenter::compact()
{
    if (m_posting == 0) std::erase_if(m_observers, [](const auto& o) { return o->removed; });
}

} // namespace engine
