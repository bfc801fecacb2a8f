// The three backends: a window with the best renderer SDL offers, a software renderer on an
// in-memory surface, and one that draws nothing.
#include "engine/render/RenderBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

uint64_t g_nextGeneration = 1;
uint64_t g_liveGeneration = 0;
// Set once the process has begun to end.
bool g_exiting = false;

int pixels(float value) { return std::max(1, static_cast<int>(value + 0.5f)); }

// False only where no graphics device can be: then an accelerated renderer could only be a
// rasteriser on the CPU, not worth loading to find out.
bool mayHaveGpu()
{
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("render", 0) == 0 || entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    // NVIDIA's own driver and WSL's GPU need not show under /dev/dri.
    return std::filesystem::exists("/dev/nvidia0", error) || std::filesystem::exists("/dev/dxg", error);
#else
    return true;
#endif
}

// The GL_RENDERER string of the OpenGL context a renderer just made current; empty for others.
std::string openGLRenderer()
{
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return {};
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

bool isCpuRasteriser(const std::string& glRenderer)
{
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"})
        if (glRenderer.find(software) != std::string::npos) return true;
    return false;
}

class WindowBackend final : public RenderBackend {
public:
    WindowBackend() : RenderBackend("window") {}
    ~WindowBackend() override
    {
        // At the process's end the system takes the window back. The display may be gone by
        // then (Xlib ends the process from inside when its X server goes away), and asking SDL
        // to close the window would wait for it for ever.
        if (g_exiting) return;
        // The renderer goes before its window.
        if (m_renderer) SDL_DestroyRenderer(std::exchange(m_renderer, nullptr));
        if (m_window) SDL_DestroyWindow(m_window);
    }

    bool open(Size framePixels, const std::string& title)
    {
        // Registered after the renderer that owns this backend was made, so it runs before the
        // renderer is destroyed at the end.
        static const bool watched = std::atexit([] { g_exiting = true; }) == 0;
        (void)watched;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError("Renderer: no video: %s", SDL_GetError());
            return false;
        }
        if (!openWindow(framePixels, title)) return false;
        SDL_Renderer* renderer = acceleratedRenderer();
        // A window that had an OpenGL context keeps its driver loaded: a plain one for software.
        if (!renderer && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_OPENGL)) {
            SDL_DestroyWindow(std::exchange(m_window, nullptr));
            if (!openWindow(framePixels, title)) return false;
        }
        if (!renderer) {
            // Else SDL tries an OpenGL context of its own to present the software frame through.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) {
            logError("Renderer: cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0) log("Renderer: the window draws with SDL's %s renderer", info.name);
        adoptRenderer(renderer);
        return true;
    }

    bool openWindow(Size framePixels, const std::string& title)
    {
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixels(framePixels.width),
                                    pixels(framePixels.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) logError("Renderer: cannot open a window: %s", SDL_GetError());
        return m_window != nullptr;
    }

    // SDL's accelerated pick, unless that is OpenGL drawn on the CPU (Mesa's llvmpipe under Xvfb
    // or a remote display): its compiler and buffers cost over 100 MiB for no speed over SDL's
    // own software renderer. SDL_RENDER_DRIVER still gets any renderer it names.
    SDL_Renderer* acceleratedRenderer()
    {
        const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
        if (!asked && !mayHaveGpu()) {
            log("Renderer: no graphics device, drawing in software");
            return nullptr;
        }
        SDL_Renderer* renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            logWarning("Renderer: no accelerated renderer (%s), drawing in software", SDL_GetError());
            return nullptr;
        }
        const std::string rasteriser = openGLRenderer();
        if (asked || !isCpuRasteriser(rasteriser)) return renderer;
        log("Renderer: OpenGL is drawn on the CPU here (%s), drawing in software", rasteriser.c_str());
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }

    SDL_Window* getWindow() const override { return m_window; }
    Size getOutputSize() const override
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // The window manager owns the window's size; the renderer follows it by itself.
    void resize(Size) override {}
    void present() override { SDL_RenderPresent(m_renderer); }

private:
    SDL_Window* m_window = nullptr;
};

class OffscreenBackend final : public RenderBackend {
public:
    OffscreenBackend() : RenderBackend("offscreen") {}
    ~OffscreenBackend() override { release(); }

    bool open(Size framePixels)
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, pixels(framePixels.width), pixels(framePixels.height), 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!renderer) {
            logError("Renderer: cannot create an offscreen surface: %s", SDL_GetError());
            return false;
        }
        adoptRenderer(renderer);
        return true;
    }

    SDL_Surface* getFrameSurface() const override { return m_surface; }
    Size getOutputSize() const override { return {static_cast<float>(m_surface->w), static_cast<float>(m_surface->h)}; }
    void resize(Size framePixels) override
    {
        if (pixels(framePixels.width) == m_surface->w && pixels(framePixels.height) == m_surface->h) return;
        // A software renderer is bound to its surface: both are made anew, which also retires
        // the textures uploaded to the old one.
        release();
        open(framePixels);
    }
    void present() override {}

private:
    void release()
    {
        if (m_renderer) SDL_DestroyRenderer(std::exchange(m_renderer, nullptr));
        if (m_surface) SDL_FreeSurface(std::exchange(m_surface, nullptr));
    }

    SDL_Surface* m_surface = nullptr;
};

class NoneBackend final : public RenderBackend {
public:
    explicit NoneBackend(Size framePixels) : RenderBackend("none"), m_size(framePixels) {}
    Size getOutputSize() const override { return m_size; }
    void resize(Size framePixels) override { m_size = framePixels; }
    void present() override {}

private:
    Size m_size;
};

} // namespace

RenderBackend::RenderBackend(std::string name) : m_name(std::move(name)) {}

RenderBackend::~RenderBackend()
{
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_generation == g_liveGeneration) g_liveGeneration = 0;
}

void RenderBackend::adoptRenderer(SDL_Renderer* renderer)
{
    m_renderer = renderer;
    m_generation = g_nextGeneration++;
    g_liveGeneration = m_generation;
}

uint64_t RenderBackend::liveGeneration() { return g_liveGeneration; }

std::unique_ptr<RenderBackend> RenderBackend::create(const std::string& name, Size framePixels, const std::string& windowTitle)
{
    if (name == "none") return std::make_unique<NoneBackend>(framePixels);
    if (name == "offscreen") {
        auto backend = std::make_unique<OffscreenBackend>();
        if (backend->open(framePixels)) return backend;
        return nullptr;
    }
    if (name == "window") {
        auto backend = std::make_unique<WindowBackend>();
        if (backend->open(framePixels, windowTitle)) return backend;
        return nullptr;
    }
    logError("Renderer: unknown backend \"%s\"", name.c_str());
    return nullptr;
}

} // namespace engine
