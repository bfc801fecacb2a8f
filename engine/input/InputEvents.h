// The engine's own input events, as the platform edge translates them: touches in design
// coordinates, key presses and mouse wheel turns, each with the time it happened on the monotonic
// clock (Clock::monotonic, seconds).
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    using Phase = TouchPhase;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 designLocation;
    double timestamp = 0.0;
};

enum class KeyCode {
    Unknown,
    Back,
    Escape,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    // A gamepad's buttons; its back button comes as Back, its left stick as the d-pad.
    PadA,
    PadB,
    PadX,
    PadY,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadStart,
};

inline bool isPadButton(KeyCode code) { return code >= KeyCode::PadA && code <= KeyCode::PadStart; }

struct KeyEvent {
    KeyCode code = KeyCode::Unknown;
    bool pressed = true;
    double timestamp = 0.0;
};

// A wheel turn over a point: notches, positive away from the user (up), fractions from smooth
// wheels and touchpads.
struct ScrollEvent {
    Vec2 designLocation;
    float notches = 0.f;
    double timestamp = 0.0;
};

} // namespace engine
