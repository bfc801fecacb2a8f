// The column points, nothing more: the translation into touches belongs to the platform layer.
#include "engine/input/ColumnKeys.h"

namespace engine {

ColumnKeys& ColumnKeys::getInstance()
{
    static ColumnKeys instance;
    return instance;
}

void ColumnKeys::setColumnPoints(const std::array<Vec2, kColumns>& points)
{
    m_points = points;
}

void ColumnKeys::clearColumnPoints()
{
    m_points.reset();
}

std::optional<Vec2> ColumnKeys::getColumnPoint(int column) const
{
    if (!m_points || column < 0 || column >= kColumns) return std::nullopt;
    return (*m_points)[static_cast<size_t>(column)];
}

} // namespace engine
