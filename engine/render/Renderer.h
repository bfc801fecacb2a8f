// The one drawing interface of the engine: textured triangles in design coordinates, batched
// by texture and blend mode, over a window, an offscreen surface or nothing at all.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <SDL_blendmode.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// position in design coordinates (origin bottom-left, y up); texCoord 0..1 with v = 0 at the
// top row of the image
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

enum class BlendMode { Normal, Additive };

class RenderBackend;
struct CapturedDraw;
struct UprightQuad;

class Renderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        int quads = 0; // upright quads among the triangles, handed over as rectangle copies
    };

    static Renderer& getInstance();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "window" (SDL window, accelerated if possible, vsync), "offscreen" (software surface of the
    // frame size) or "none" (draws nothing). Replaces the backend running before; false, with the
    // "none" backend left running, when the asked one cannot start. The design mapping starts as
    // one design unit per pixel: Director::setFrameSize comes after.
    bool start(const std::string& backend, Size framePixels, const std::string& windowTitle = "Melodrift");
    void shutdown();
    const std::string& getBackendName() const;
    // Null unless the window backend runs.
    SDL_Window* getWindow() const;
    // Null for the backend that draws nothing.
    SDL_Renderer* getSDLRenderer() const;
    // While set, every draw call handed to SDL is appended there too.
    void setDrawCapture(std::vector<CapturedDraw>* draws) { m_capture = draws; }
    // Pixels of the drawing surface (the window's drawable size, the offscreen surface's size).
    Size getOutputSize() const;
    // The offscreen surface follows the frame size; a window reports its own.
    void resizeFrame(Size framePixels);

    // Uploads a picture now at the scale it will be drawn, so one that can be made again lets go
    // of its pixels before the next is decoded; nothing without an SDL renderer.
    void upload(Texture2D* texture);
    // texture null draws untextured colour
    void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                       BlendMode blend = BlendMode::Normal);
    void pushClipRect(const Rect& designRect); // intersects with the current clip
    void popClipRect();
    void beginFrame();             // clears; Director calls around drawing
    void endFrame();               // flushes batches, presents
    bool isDrawingEnabled() const; // Director skips visiting/drawing when false
    // Director calls this when the frame size or the fit changes. originPixels is where design
    // (0, 0) lands, in pixels from the frame's bottom-left corner.
    void setDesignMapping(Size framePixels, Size designSize, float scale, Vec2 originPixels);

    // Frames a new screen density must hold before pictures go up again at it: a window being
    // resized draws its uploads scaled meanwhile instead of decoding every picture each frame. A
    // window waits kWindowRescaleFrames, other backends none; a requested screenshot never waits.
    static constexpr int kWindowRescaleFrames = 15;
    void setRescaleSettleFrames(int frames) { m_rescaleSettleFrames = frames; }
    // Headless runs turn drawing off; requestFrame still gets the next frame drawn.
    void setDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    void requestFrame() { m_frameRequested = true; }
    void setClearColor(Color4B color) { m_clearColor = color; }

    // Draws the next frame (even with drawing off) and writes it as a PNG once it is drawn;
    // done, if given, learns whether the file was written.
    void requestScreenshot(const std::string& path, std::function<void(bool)> done = {});
    // The last drawn frame as a PNG: any time with the offscreen backend, after a requested
    // screenshot with the window. False with a log line when there is no such frame.
    bool saveScreenshot(const std::string& path);
    // A pixel of the last drawn frame, origin top-left; transparent black outside or without one.
    Color4B readPixel(int x, int y) const;

    const FrameStats& getLastFrameStats() const { return m_lastStats; }
    // Design rectangle to output pixels (origin top-left), as the clip uses it.
    Rect designToPixels(const Rect& designRect) const;

private:
    struct Batch;
    struct Screenshot {
        std::string path;
        std::function<void(bool)> done;
    };

    Renderer();
    void flush();
    void takeScreenshots();
    Vec2 toPixels(const Vec2& design) const;
    void updateOutputScale();
    // Output pixels per design point now, and the step toward the density pictures go up at.
    float density() const { return m_scale * m_outputScale.x; }
    void followDensity();
    void settleDensity();
    Texture2D* whitePixel();
    // The steps of drawTriangles: the batch for this texture and blend, the vertices in output
    // pixels, then each upright quad as a rectangle and everything else as triangles.
    void useBatch(Texture2D* texture, SDL_BlendMode blend);
    float uploadScaleOf(const Texture2D& texture) const;
    void takeVertices(const Vertex* vertices, size_t count);
    void appendQuad(UprightQuad& quad, const Rect* clip);
    void appendTriangles(const uint16_t* indices, size_t count, const Rect* clip);

    std::unique_ptr<RenderBackend> m_backend;
    std::unique_ptr<Batch> m_batch;
    RefPtr<Texture2D> m_white;
    // In output pixels, each already intersected with the one below; applied to triangles as
    // they come in, so clip changes do not break batches.
    std::vector<Rect> m_clipStack;
    std::vector<Screenshot> m_screenshots;
    // The window's last captured frame, RGBA rows top-down; offscreen frames are read in place.
    std::vector<uint8_t> m_lastFrame;
    int m_lastFrameWidth = 0;
    int m_lastFrameHeight = 0;
    Color4B m_clearColor{0, 0, 0, 255};
    Size m_framePixels;
    float m_scale = 1.f;
    Vec2 m_originPixels;
    Vec2 m_outputScale{1.f, 1.f}; // output pixels per frame pixel
    float m_uploadDensity = 0.f;  // output pixels per design point of software uploads; 0 until set
    float m_pendingDensity = 0.f;
    int m_framesUntilSettled = 0; // drawn frames before m_pendingDensity is taken; 0 when none is
    int m_rescaleSettleFrames = 0;
    bool m_software = false; // SDL draws on the CPU
    bool m_drawingEnabled = true;
    bool m_frameRequested = false;
    bool m_inFrame = false;
    bool m_clippedAway = false;
    bool m_warnedOutsideFrame = false;
    FrameStats m_stats;
    FrameStats m_lastStats;
    std::vector<CapturedDraw>* m_capture = nullptr;
};

} // namespace engine
