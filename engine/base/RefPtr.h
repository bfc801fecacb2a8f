// Owning (RefPtr) and non-owning (WeakRef) handles to Ref-counted objects.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <utility>

namespace engine {

template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference of its own and does not take over the creator's: a new object goes from 1
    // to 2, and the creator's still needs a release() or autorelease().
    RefPtr(T* object) : m_object(object)
    {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    // Taking other by value retains the new object before the swap; the old one is released when
    // other goes out of scope, so self-assignment is harmless.
    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    void reset()
    {
        // The member is nulled before release(), so a destructor that reaches back to this handle
        // finds it empty.
        if (m_object) std::exchange(m_object, nullptr)->release();
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& other) const = default;
    bool operator==(const T* other) const { return m_object == other; }

private:
    T* m_object = nullptr;
};

template <typename T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object)
    {
        if (object) {
            m_object = object;
            // Shares the flag without retaining the object; the flag outlives it, so get() can
            // still read it afterwards.
            m_alive = object->aliveFlag();
        }
    }

    // Null once the object has been destroyed.
    T* get() const { return (m_alive && *m_alive) ? m_object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_object = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace engine
