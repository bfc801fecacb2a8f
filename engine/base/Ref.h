// Intrusive reference counting shared by every engine object, with an autorelease pool that the
// Director drains at the end of each frame and weak references that notice destruction.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Queues one release for the end of the frame: a create() result nobody keeps is freed then.
    Ref* autorelease();
    int getReferenceCount() const { return m_referenceCount; }

    // Shared with every WeakRef to this object; flips to false when the object dies.
    const std::shared_ptr<bool>& aliveFlag();

protected:
    Ref() = default;

private:
    int m_referenceCount = 1;
    std::shared_ptr<bool> m_alive;
};

// Holds autoreleased objects until the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object) { m_objects.push_back(object); }
    void clear();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
};

} // namespace engine
