// One finger (or the mouse) from press to release, in design coordinates.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Touch {
public:
    Touch(int id, const Vec2& location, double timestamp)
        : m_id(id), m_start(location), m_previous(location), m_location(location), m_timestamp(timestamp)
    {
    }

    int getId() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    // Seconds, as stamped by the platform edge.
    double getTimestamp() const { return m_timestamp; }

    void moveTo(const Vec2& location, double timestamp)
    {
        m_previous = m_location;
        m_location = location;
        m_timestamp = timestamp;
    }

private:
    int m_id;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
    double m_timestamp;
};

} // namespace engine
