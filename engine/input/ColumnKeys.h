// Where the four column keys tap: the game sets the points on its pitch line while a song plays
// and clears them afterwards; the desktop runner turns the keys into touches there.
#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <optional>

namespace engine {

class ColumnKeys {
public:
    static constexpr int kColumns = 4;

    static ColumnKeys& getInstance();

    // Design coordinates, left column first.
    void setColumnPoints(const std::array<Vec2, kColumns>& points);
    void clearColumnPoints();
    // Nothing when no points are set (the keys then do nothing) or the column is out of range.
    std::optional<Vec2> getColumnPoint(int column) const;

private:
    ColumnKeys() = default;
    std::optional<std::array<Vec2, kColumns>> m_points;
};

} // namespace engine
