// The edge between SDL and the engine: mouse, wheel, fingers and keys become the engine's queued input
// events in design coordinates; window events become lifecycle and size reports.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/InputEvents.h"

#include <SDL_events.h>

#include <functional>
#include <map>

namespace desktop {

class InputTranslator {
public:
    // Touch ids: the mouse is 0, fingers count up from 1.
    static constexpr int kMouseTouchId = 0;

    struct Handlers {
        std::function<void()> quit;
        // true: the app leaves the foreground (minimised, focus lost); false: it is back.
        std::function<void(bool background)> lifecycle;
        // Window size in pixels, when it changes.
        std::function<void(engine::Size)> resized;
    };

    explicit InputTranslator(Handlers handlers) : m_handlers(std::move(handlers)) {}

    void handle(const SDL_Event& event);
    // Keys from the keyboard and from scripts alike, stamped as they come (or at stamp); the game
    // decides what a column key plays.
    void key(engine::KeyCode code, bool pressed, double stamp = 0.0);

    static void pushTouch(engine::TouchPhase phase, int id, engine::Vec2 designLocation);
    // A wheel turn over a point, in notches (positive up).
    static void pushScroll(engine::Vec2 designLocation, float notches);

private:
    void finger(const SDL_TouchFingerEvent& event, engine::TouchPhase phase);

    Handlers m_handlers;
    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers;
};

} // namespace desktop
