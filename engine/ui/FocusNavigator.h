// Menus driven by a gamepad or the keyboard: the d-pad (or the arrow keys) moves a focus between
// the buttons a tap could reach now (those of the front-most pop-up when one is open), a frame
// shows which, A (or Enter) presses it as a tap on its centre would, B goes back as the back key
// does; up or down past a list's last button on screen turns the list a wheel notch while it has
// more that way. A play field that takes the pad's buttons for its columns asks it to stand aside.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class FocusNavigator {
public:
    // The tap that presses the focused button: clear of the mouse (0), fingers (1 up), the
    // column keys (100-103) and the back key's tap (110).
    static constexpr int kPressTouchId = 120;
    static constexpr const char* kFrameName = "Img_PadFocus";
    // How far the frame stands out round its button, in design units.
    static constexpr float kFrameMargin = 10.f;

    static FocusNavigator& getInstance();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // Listens to the pad's buttons and keeps the frame on its button every frame; again after a
    // Director reset.
    void attach();
    void detach();
    // The sprite frame drawn, nine-sliced, round the focused button.
    void setFramePicture(const std::string& spriteFrame, const Rect& capInsets);
    // While standAside says so and owner is on stage, the pad's buttons are left to owner.
    void setStandAside(Node* owner, std::function<bool()> standAside);

    // While keysAside says so and owner is on stage, the keyboard's keys are left to owner (a
    // screen waiting for a key to bind); the pad's buttons still walk the menus.
    void setKeysAside(Node* owner, std::function<bool()> keysAside);

    // A pad button pressed; true when it moved, pressed or went back.
    bool onPadButton(KeyCode code);
    // A keyboard key: the arrows and Enter stand for the d-pad and A. True when it did something.
    bool onKey(KeyCode code);
    // A touch or a click: the player has left the pad, the frame goes.
    void hideFocus();

    // The buttons a tap at their centre would reach now, in no particular order.
    std::vector<Widget*> reachableButtons() const;
    // Null when nothing is focused or the focused button can no longer be reached.
    Widget* getFocused() const;
    // The frame, while it shows.
    ImageView* getFrame() const;

private:
    FocusNavigator() = default;
    bool standsAside() const;
    void move(Vec2 direction);
    void update();

    RefPtr<EventListenerKeyboard> m_keys;
    int m_frameListener = 0;
    std::string m_picture;
    Rect m_capInsets;
    WeakRef<Node> m_owner;
    std::function<bool()> m_standAside;
    WeakRef<Node> m_keysOwner;
    std::function<bool()> m_keysAside;
    WeakRef<Widget> m_focused;
    bool m_shown = false;
    RefPtr<ImageView> m_frame;
};

} // namespace engine
