// One frame at a time, always in the same order, so headless runs with a fixed dt repeat
// exactly; scene switches happen only at the start of a frame.
#include "engine/scene/Director.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// 1536 / 1.6 should be 960, not 959.99994.
float snapped(double value)
{
    const double rounded = std::round(value);
    return static_cast<float>(std::abs(value - rounded) < 1e-3 ? rounded : value);
}

void leaveStage(Node* node, bool cleanup)
{
    if (!node) return;
    if (node->isRunning()) {
        node->onExitTransitionDidStart();
        node->onExit();
    }
    if (cleanup) node->cleanup();
}

void enterStage(Node* node)
{
    node->onEnter();
    node->onEnterTransitionDidFinish();
}

} // namespace

Director& Director::getInstance()
{
    // Never destroyed: nodes still alive at exit unregister themselves through it.
    static Director* director = new Director();
    return *director;
}

Director::Director() { m_frameSize = DesignSize; }

EventDispatcher& Director::getEventDispatcher() { return EventDispatcher::getInstance(); }

void Director::setFrameSize(Size framePixels)
{
    if (framePixels.width <= 0.f || framePixels.height <= 0.f) {
        logError("Director: frame size %.0fx%.0f is not usable", framePixels.width, framePixels.height);
        return;
    }
    // The screens are made for portrait: a landscape window shows the design screen between
    // bars, as a resize does, instead of widening it into an area no layout was made for.
    if (framePixels.width > framePixels.height) {
        m_winSize = DesignSize;
        fitFrameSize(framePixels);
        return;
    }
    const double scale = std::min(static_cast<double>(framePixels.width) / DesignSize.width,
                                  static_cast<double>(framePixels.height) / DesignSize.height);
    m_frameSize = framePixels;
    m_fitScale = static_cast<float>(scale);
    m_winSize = {snapped(framePixels.width / scale), snapped(framePixels.height / scale)};
    m_frameBars = Vec2::zero();
    Renderer::getInstance().setDesignMapping(framePixels, m_winSize, m_fitScale, Vec2::zero());
}

void Director::fitFrameSize(Size framePixels)
{
    if (framePixels.width <= 0.f || framePixels.height <= 0.f) {
        logError("Director: frame size %.0fx%.0f is not usable", framePixels.width, framePixels.height);
        return;
    }
    m_frameSize = framePixels;
    m_fitScale = std::min(framePixels.width / m_winSize.width, framePixels.height / m_winSize.height);
    // Whole pixels, so the picture does not blur between them.
    const float left = std::floor((framePixels.width - m_winSize.width * m_fitScale) / 2.f);
    const float below = std::floor((framePixels.height - m_winSize.height * m_fitScale) / 2.f);
    m_frameBars = {left, framePixels.height - m_winSize.height * m_fitScale - below};
    Renderer::getInstance().setDesignMapping(framePixels, m_winSize, m_fitScale, {left, below});
}

Vec2 Director::convertFramePointToDesign(Vec2 windowPixels) const
{
    return {(windowPixels.x - m_frameBars.x) / m_fitScale, m_winSize.height - (windowPixels.y - m_frameBars.y) / m_fitScale};
}

Vec2 Director::convertDesignPointToFrame(Vec2 designPoint) const
{
    return {designPoint.x * m_fitScale + m_frameBars.x, (m_winSize.height - designPoint.y) * m_fitScale + m_frameBars.y};
}

// --- scenes

void Director::runWithScene(Scene* scene)
{
    if (!scene) return;
    if (!m_sceneStack.empty()) {
        logWarning("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) return;
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    m_sceneStack.back() = scene;
    m_nextScene = scene;
    m_cleanupLeavingScene = true;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) return;
    m_sceneStack.emplace_back(scene);
    m_nextScene = scene;
    m_cleanupLeavingScene = false;
}

void Director::popScene()
{
    if (m_sceneStack.size() < 2) {
        logWarning("Director::popScene: no scene below to return to");
        return;
    }
    m_sceneStack.pop_back();
    m_nextScene = m_sceneStack.back();
    m_cleanupLeavingScene = true;
}

void Director::applyNextScene()
{
    if (!m_nextScene) return;
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    RefPtr<Scene> leaving = m_runningScene;
    if (leaving == next) return;
    // Pushed over, a scene stays in the stack: it is covered, not left.
    if (leaving && std::find(m_sceneStack.begin(), m_sceneStack.end(), leaving) != m_sceneStack.end()) leaving->onCovered();
    else leaveStage(leaving.get(), m_cleanupLeavingScene);
    m_runningScene = next;
    // A replaced scene is gone before the next one enters.
    leaving.reset();
    if (next->isCovered()) next->onUncovered();
    else enterStage(next.get());
}

// --- the frame

void Director::mainLoop(float dt)
{
    // First, so everything in the frame reads the frame's time.
    Clock::getInstance().advanceFrame(dt);
    // By id: a listener may add or remove listeners (added ones start next frame).
    m_listenerIds.clear();
    for (const auto& entry : m_frameListeners) m_listenerIds.push_back(entry.first);
    for (int id : m_listenerIds) {
        auto it = m_frameListeners.find(id);
        if (it == m_frameListeners.end()) continue;
        const auto listener = it->second;
        (*listener)(dt);
    }
    if (m_animationStopped) {
        InputQueue::getInstance().clear();
        MainThreadQueue::getInstance().runPending();
        AutoreleasePool::getInstance().clear();
        return;
    }
    applyNextScene();
    ++m_totalFrames;
    m_deltaTime = dt;
    dispatchInput();
    m_scheduler.update(dt);
    m_actionManager.update(dt * m_scheduler.getTimeScale());
    MainThreadQueue::getInstance().runPending();
    if (Renderer::getInstance().isDrawingEnabled()) drawFrame();
    AutoreleasePool::getInstance().clear();
}

void Director::dispatchInput()
{
    InputQueue::getInstance().takeAll(m_inputScratch);
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    for (const auto& event : m_inputScratch) {
        if (const auto* touch = std::get_if<TouchEvent>(&event)) {
            dispatcher.dispatchTouchEvent(*touch);
        } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
            dispatcher.dispatchKeyEvent(*key);
        } else {
            dispatcher.dispatchScrollEvent(std::get<ScrollEvent>(event));
        }
    }
    m_inputScratch.clear();
}

void Director::drawFrame()
{
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame();
    const AffineTransform identity;
    // Nothing spills into the bars of a resized window.
    const bool barred = m_frameBars != Vec2::zero();
    if (barred) renderer.pushClipRect(Rect(Vec2::zero(), m_winSize));
    if (m_runningScene) m_runningScene->visit(identity, 255, Color3B::white());
    if (m_overlay) m_overlay->visit(identity, 255, Color3B::white());
    if (barred) renderer.popClipRect();
    renderer.endFrame();
}

int Director::addFrameListener(std::function<void(float)> listener)
{
    if (!listener) return 0;
    const int id = m_nextListenerId++;
    m_frameListeners.emplace(id, std::make_shared<std::function<void(float)>>(std::move(listener)));
    return id;
}

void Director::removeFrameListener(int id) { m_frameListeners.erase(id); }

void Director::setOverlayNode(Node* node)
{
    if (node == m_overlay.get()) return;
    RefPtr<Node> old = m_overlay;
    m_overlay = node;
    leaveStage(old.get(), true);
    if (node) enterStage(node);
}

void Director::reset()
{
    RefPtr<Scene> running = m_runningScene;
    std::vector<RefPtr<Scene>> stack = std::move(m_sceneStack);
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_sceneStack.clear();
    leaveStage(running.get(), true);
    // The covered ones are still on stage, topmost first.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it != running) leaveStage(it->get(), true);
    setOverlayNode(nullptr);
    m_frameListeners.clear();
    m_animationStopped = false;
    InputQueue::getInstance().clear();
    EventDispatcher::getInstance().removeAllEventListeners();
    m_scheduler.unscheduleAll();
    m_actionManager.removeAllActions();
    AutoreleasePool::getInstance().clear();
}

} // namespace engine
