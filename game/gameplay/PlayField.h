// The play field's measures, from the window size: one row is a quarter of the height, four
// columns a quarter of the width each, tiles a little narrower than their column.
#pragma once

#include "engine/scene/Director.h"

namespace melodrift::playfield {

inline float width() { return engine::Director::getInstance().getWinSize().width; }
inline float height() { return engine::Director::getInstance().getWinSize().height; }
inline float rowHeight() { return height() * 0.25f; }
inline float columnStep() { return width() * 0.25f - 2.f; }
inline float tileWidth() { return width() * 0.25f - 10.f; }
inline float columnX(int column) { return columnStep() * static_cast<float>(column) + 4.f; }

} // namespace melodrift::playfield
