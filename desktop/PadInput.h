// The edge between SDL's game controllers and the engine: pads are opened as they connect and
// closed as they go (their held buttons let go), and their buttons become the engine's pad key
// events; the left stick moves as the d-pad, the back button is the back key. Scripts and the
// autoplayer press the buttons of a virtual pad through the same road.
#pragma once

#include "engine/input/InputEvents.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace desktop {

// The virtual pad's buttons by name ("a", "b", "x", "y", "up", "down", "left", "right",
// "start", "back"), and "connect" and "disconnect", which plug it in and out.
bool isPadCommandName(const std::string& name);

class PadInput {
public:
    // The stick counts as pushed past half way and lets go under a quarter, so it does not
    // flicker at the edge.
    static constexpr int kStickPress = 16384;
    static constexpr int kStickRelease = 8192;

    // onlyVirtual: a headless run takes no input from the pads plugged into the machine.
    explicit PadInput(bool onlyVirtual) : m_onlyVirtual(onlyVirtual) {}
    ~PadInput();
    PadInput(const PadInput&) = delete;
    PadInput& operator=(const PadInput&) = delete;

    // Starts SDL's game controller support (the pads already there connect with the next
    // events); false, logged, when it cannot.
    bool start();
    bool isStarted() const { return m_started; }
    // A game controller event; false for every other event.
    bool handle(const SDL_Event& event);
    // Takes the controller events SDL has queued, for runs that read no window events.
    void poll();

    // Presses or releases a button of the virtual pad by its script name, plugging the pad in
    // first; false for an unknown name or when no virtual pad can be made.
    bool pressVirtual(const std::string& name, bool pressed);
    // Plugs the virtual pad out; true when one was in.
    bool unplugVirtual();
    size_t getConnectedCount() const { return m_pads.size(); }
    // The virtual pad's joystick instance id while it is plugged in, else -1.
    SDL_JoystickID getVirtualId() const { return m_virtualId; }

    // The engine's code for a controller button; nothing for buttons the game has no use for.
    static std::optional<engine::KeyCode> codeForButton(SDL_GameControllerButton button);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<engine::KeyCode> held;
    };

    void connect(int deviceIndex);
    void disconnect(SDL_JoystickID id);
    void button(SDL_JoystickID id, engine::KeyCode code, bool pressed);
    void axis(SDL_JoystickID id, SDL_GameControllerAxis which, int value);
    bool plugVirtual();

    bool m_onlyVirtual;
    bool m_started = false;
    std::map<SDL_JoystickID, Pad> m_pads;
    SDL_JoystickID m_virtualId = -1;
};

} // namespace desktop
