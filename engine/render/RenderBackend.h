// What a Renderer draws on: an SDL renderer over a window or an offscreen surface, or nothing.
// Each backend gets a new generation so textures know when their uploads died with the last one.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    // Null when the name is unknown or the backend cannot start (logged).
    static std::unique_ptr<RenderBackend> create(const std::string& name, Size framePixels, const std::string& windowTitle);
    // The generation of the backend alive now; 0 when none has an SDL renderer.
    static uint64_t liveGeneration();

    const std::string& getName() const { return m_name; }
    uint64_t getGeneration() const { return m_generation; }
    // Null for the backend that draws nothing.
    SDL_Renderer* getSDLRenderer() const { return m_renderer; }
    virtual SDL_Window* getWindow() const { return nullptr; }
    // The surface drawn on, when it can be read at any time (offscreen).
    virtual SDL_Surface* getFrameSurface() const { return nullptr; }
    virtual Size getOutputSize() const = 0;
    virtual void resize(Size framePixels) = 0;
    virtual void present() = 0;

protected:
    explicit RenderBackend(std::string name);
    // Takes the renderer; marks this backend as the live one.
    void adoptRenderer(SDL_Renderer* renderer);

    SDL_Renderer* m_renderer = nullptr;

private:
    std::string m_name;
    uint64_t m_generation = 0;
};

} // namespace engine
