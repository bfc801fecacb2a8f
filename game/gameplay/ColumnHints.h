// The faint hints under the four columns before a song starts: the column keys when the player
// last used the keyboard, the gamepad's buttons when a pad, nothing after a touch. A pad's hint
// is a picture (the d-pad arm and the face button in the place that plays the column), so it
// reads the same in every language and on every make of pad.
#pragma once

#include "engine/input/ColumnKeys.h"
#include "engine/scene/Node.h"

namespace melodrift {

class ColumnHints : public engine::Node {
public:
    static constexpr uint8_t Opacity = 110;
    // A picture of small parts needs more than a light label's share to be read.
    static constexpr uint8_t PadOpacity = 225;

    // On a line at that height, one hint per column.
    static ColumnHints* create(float y);
    void showFor(engine::ColumnKeys::Input input);
    engine::ColumnKeys::Input getShownFor() const { return m_shownFor; }

private:
    ColumnHints() = default;
    void build(float y);

    engine::ColumnKeys::Input m_shownFor = engine::ColumnKeys::Input::Touch;
};

} // namespace melodrift
