// The gamepad's picture for each play column (the d-pad arm and the face button in the column's
// place), in the common atlas so the play field and the key settings both have it.
#pragma once

#include <string>

namespace melodrift {

// column 0-3, left first.
inline std::string padColumnPicture(int column) { return "base_img_pad_column" + std::to_string(column + 1) + ".png"; }

} // namespace melodrift
