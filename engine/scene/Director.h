// The frame loop and the stage: the show-all fit of the 720 x 1280 design screen to the frame,
// the scene stack, the overlay node, and one mainLoop(dt) that runs a frame in a fixed order.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class EventDispatcher;

class Director {
public:
    static constexpr Size DesignSize{720.f, 1280.f};

    static Director& getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Show-all fit: the design screen scales by the smaller ratio and the window grows along the
    // other axis (1080 x 2400 -> 720 x 1600). Tells the Renderer the mapping.
    void setFrameSize(Size framePixels);
    // The window changed size under running scenes, which were laid out for the current win
    // size: keep it, scale it to the largest that fits the frame and centre it, with bars on the
    // rest.
    void fitFrameSize(Size framePixels);
    Size getFrameSize() const { return m_frameSize; }
    Size getWinSize() const { return m_winSize; }
    Size getVisibleSize() const { return m_winSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    float getContentScaleFactor() const { return 1.f; }
    // Frame pixels per design point.
    float getFitScale() const { return m_fitScale; }
    // Window pixels (origin top-left) to design points (origin bottom-left), and back.
    Vec2 convertFramePointToDesign(Vec2 windowPixels) const;
    Vec2 convertDesignPointToFrame(Vec2 designPoint) const;

    // Scene changes take effect at the start of the next frame. Hooks run old scene first:
    // onExitTransitionDidStart, onExit; then the new one: onEnter, onEnterTransitionDidFinish.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The scene below stays in the stack and on stage, covered (Scene::onCovered; no leave or
    // exit hooks), until popScene uncovers it (Scene::onUncovered; no enter hooks).
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return m_runningScene.get(); }
    size_t getSceneStackSize() const { return m_sceneStack.size(); }

    // While stopped a frame only runs the frame listeners and the main-thread queue; input is
    // dropped and nothing is stepped or drawn.
    void stopAnimation() { m_animationStopped = true; }
    void startAnimation() { m_animationStopped = false; }
    bool isAnimationStopped() const { return m_animationStopped; }

    // Virtual monotonic time -> frame listeners -> queued input -> scheduler (timers, updates,
    // actions) -> main-thread queue -> draw (when the Renderer draws) -> autorelease pool.
    void mainLoop(float dt);
    // Called first in every frame with its dt; returns an id for removal.
    int addFrameListener(std::function<void(float dt)> listener);
    void removeFrameListener(int id);

    // Drawn above the running scene and offered touches first; kept across scene changes.
    void setOverlayNode(Node* node);
    Node* getOverlayNode() const { return m_overlay.get(); }

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    EventDispatcher& getEventDispatcher();
    unsigned getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_deltaTime; }

    // Ends every scene, the overlay, timers, actions, listeners and queued input: a clean stage
    // for the next test, or for shutdown.
    void reset();

private:
    Director();
    void applyNextScene();
    void dispatchInput();
    void drawFrame();

    Size m_frameSize;
    Size m_winSize = DesignSize;
    float m_fitScale = 1.f;
    // The bars left of and above the design screen, in frame pixels.
    Vec2 m_frameBars;
    std::vector<RefPtr<Scene>> m_sceneStack;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_cleanupLeavingScene = false;
    RefPtr<Node> m_overlay;
    bool m_animationStopped = false;
    // Shared, so a listener that removes itself keeps running to its end.
    std::map<int, std::shared_ptr<std::function<void(float)>>> m_frameListeners;
    int m_nextListenerId = 1;
    std::vector<int> m_listenerIds;
    std::vector<InputQueue::Event> m_inputScratch;
    Scheduler m_scheduler;
    ActionManager m_actionManager;
    unsigned m_totalFrames = 0;
    float m_deltaTime = 0.f;
};

} // namespace engine
