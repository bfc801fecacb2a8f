// How the play field follows the comfort switches: the dark plate under the colour-blind-safe
// tiles, the pitch line's glow after an exact tap, and the bonus round's coin block.
#pragma once

#include "engine/base/Color.h"

namespace engine {
class Node;
} // namespace engine

namespace melodrift::fieldcomfort {

// The field behind the safe tiles: dark and even, so every tile colour keeps its contrast.
constexpr engine::Color4B PlateColor{11, 14, 28, 245};
constexpr const char* PlateName = "Layer_SafePlate";
// Above the background pictures and their floating effects, under the tiles.
constexpr int PlateZOrder = 1000;
// The brightest the pitch line glows with reduced motion.
constexpr unsigned char SoftGlowOpacity = 110;

// Adds or removes the plate on the background panel for the palette in use.
void showPlate(engine::Node* background);
// The glow on the pitch line: a quick flash up (rising) or down, or, with reduced motion, a soft
// eased rise and fall.
void glowPitchLight(engine::Node* light, bool rising);
// The picture of a bonus round coin block in the palette in use.
const char* coinBlockFrame();

} // namespace melodrift::fieldcomfort
