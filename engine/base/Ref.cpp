// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref()
{
    if (m_alive) *m_alive = false;
}

void Ref::retain()
{
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void Ref::release()
{
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().add(this);
    return this;
}

const std::shared_ptr<bool>& Ref::aliveFlag()
{
    if (!m_alive) m_alive = std::make_shared<bool>(true);
    return m_alive;
}

AutoreleasePool& AutoreleasePool::getInstance()
{
    static AutoreleasePool pool;
    // At exit the objects made since the last frame are released too, or they would never be.
    static const struct DrainAtExit {
        ~DrainAtExit()
        {
            while (!pool.m_objects.empty()) pool.clear();
        }
    } drain;
    return pool;
}

void AutoreleasePool::clear()
{
    // Releasing may autorelease more objects; those wait for the next frame.
    m_draining.swap(m_objects);
    for (Ref* object : m_draining) object->release();
    m_draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
