// Named notifications between parts that do not know each other: observers register a handler
// under a name with a target (the key for removal), posts carry an optional value or pointer.
#pragma once

#include "engine/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Notification {
    const std::string& name;
    const Value& value;
    void* object;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& getInstance();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // One handler per target and name; adding again replaces it.
    void addObserver(const void* target, const std::string& name, Handler handler);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Observers removed during the post are not called; those added wait for the next post.
    void postNotification(const std::string& name, const Value& value = Value(), void* object = nullptr);
    bool hasObserver(const void* target, const std::string& name) const;

private:
    NotificationCenter() = default;
    struct Observer {
        const void* target;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    void compact();

    std::vector<std::shared_ptr<Observer>> m_observers;
    int m_posting = 0;
};

} // namespace engine
