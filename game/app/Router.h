// The one place that knows which scene each destination is.
#pragma once

namespace melodrift {

// Registers every built screen with Navigation; calling it again changes nothing.
void registerScenes();

} // namespace melodrift
