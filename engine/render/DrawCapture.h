// What the renderer handed to SDL in a frame, draw call by draw call: for benchmarks that do the
// same copies straight through SDL, and for checks of how a frame was cut.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <SDL_render.h>

#include <vector>

namespace engine {

struct CapturedDraw {
    RefPtr<Texture2D> picture;      // kept, so its upload outlives the frame
    SDL_Texture* texture = nullptr; // the upload, alive while the backend and picture are
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices; // output pixels
    std::vector<int> indices;
};

} // namespace engine
