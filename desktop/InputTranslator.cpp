// Mouse events that SDL synthesises from touches are dropped: the finger events carry them.
#include "desktop/InputTranslator.h"

#include "desktop/KeyNames.h"
#include "engine/input/ColumnKeys.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/ui/FocusNavigator.h"

#include <algorithm>

namespace desktop {

using engine::TouchPhase;

// Turns SDL events into the engine's queued input. handle() sorts each event: mouse and fingers go
// through pushTouch, the wheel through pushScroll and keys through key(), which stamp them and
// push them on the InputQueue. Quit, size and focus events skip the queue and call the handlers
// directly, where one is set. The mouse flag and the finger map remember what is down, so a move
// or a lift from SDL passes only after its press.
void InputTranslator::pushTouch(TouchPhase phase, int id, engine::Vec2 designLocation)
{
    engine::ColumnKeys::getInstance().setLastInput(engine::ColumnKeys::Input::Touch);
    engine::FocusNavigator::getInstance().hideFocus();
    engine::InputQueue::getInstance().push(
        engine::TouchEvent{phase, id, designLocation, engine::Clock::getInstance().monotonic()});
}

void InputTranslator::pushScroll(engine::Vec2 designLocation, float notches)
{
    engine::InputQueue::getInstance().push(
        engine::ScrollEvent{designLocation, notches, engine::Clock::getInstance().monotonic()});
}

void InputTranslator::handle(const SDL_Event& event)
{
    engine::Director& director = engine::Director::getInstance();
    switch (event.type) {
    case SDL_QUIT:
        if (m_handlers.quit) m_handlers.quit();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Drops a release whose press was not seen and a second press without a release, so Began
        // and Ended stay paired for the mouse.
        if (down == m_mouseDown) break;
        m_mouseDown = down;
        pushTouch(down ? TouchPhase::Began : TouchPhase::Ended, kMouseTouchId,
                  director.convertFramePointToDesign({static_cast<float>(b.x), static_cast<float>(b.y)}));
        break;
    }
    case SDL_MOUSEMOTION:
        // Motion without the button held is hovering, which has no touch phase.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
        pushTouch(TouchPhase::Moved, kMouseTouchId,
                  director.convertFramePointToDesign({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        break;
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = event.wheel;
        if (w.which == SDL_TOUCH_MOUSEID || w.preciseY == 0.f) break;
        // A flipped wheel reports the opposite sign, so it is negated to keep positive as up: a
        // flipped -1.5 becomes 1.5.
        const float notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
        pushScroll(director.convertFramePointToDesign({static_cast<float>(w.mouseX), static_cast<float>(w.mouseY)}), notches);
        break;
    }
    case SDL_FINGERDOWN: finger(event.tfinger, TouchPhase::Began); break;
    case SDL_FINGERMOTION: finger(event.tfinger, TouchPhase::Moved); break;
    case SDL_FINGERUP: finger(event.tfinger, TouchPhase::Ended); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key sends further key-down events; only the first passes, so one press gives one
        // event.
        if (event.key.repeat) break;
        if (const auto code = keyCodeForSDL(event.key.keysym.sym)) key(*code, event.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (m_handlers.resized) {
                m_handlers.resized({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising can bring both of these events, so the handler must accept the same value
        // twice in a row.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (m_handlers.lifecycle) m_handlers.lifecycle(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (m_handlers.lifecycle) m_handlers.lifecycle(false);
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void InputTranslator::finger(const SDL_TouchFingerEvent& event, TouchPhase phase)
{
    // Fingers get small ids of their own, reused once lifted.
    auto it = m_fingers.find(event.fingerId);
    if (it == m_fingers.end()) {
        // A move or lift of an unknown finger has no touch to continue, so only a press may take
        // an id.
        if (phase != TouchPhase::Began) return;
        // Finds the lowest free id: with 1 and 3 in use, the next finger gets 2.
        int id = 1;
        while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
        it = m_fingers.emplace(event.fingerId, id).first;
    }
    const engine::Size frame = engine::Director::getInstance().getFrameSize();
    // SDL gives finger positions as fractions of the window, unlike the mouse: 0.5 across a 1280
    // wide frame is 640.
    const engine::Vec2 pixels{event.x * frame.width, event.y * frame.height};
    pushTouch(phase, it->second, engine::Director::getInstance().convertFramePointToDesign(pixels));
    // Erased after the push, which still reads the id from this entry; from here the id can be
    // given out again.
    if (phase == TouchPhase::Ended) m_fingers.erase(it);
}

void InputTranslator::key(engine::KeyCode code, bool pressed, double stamp)
{
    engine::ColumnKeys::getInstance().setLastInput(engine::ColumnKeys::Input::Keyboard);
    // A stamp of zero or less means now; a positive one is kept, so a caller can date a key
    // itself.
    engine::InputQueue::getInstance().push(
        engine::KeyEvent{code, pressed, stamp > 0.0 ? stamp : engine::Clock::getInstance().monotonic()});
}

} // namespace desktop
