// Button events come with the pad's instance id; only the pads opened here are listened to.
#include "desktop/PadInput.h"

#include "engine/base/Log.h"
#include "engine/input/ColumnKeys.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Clock.h"

#include <utility>

namespace desktop {

using engine::KeyCode;

namespace {

// Opens game controllers and turns their buttons and left stick into engine key events. Events
// enter through handle(), directly or from poll(), and reach button(), which compares them with
// the pad's held set and emits only changes. The virtual pad takes the same path: pressVirtual
// sets a button in SDL, then poll() collects the event that results. start() has to succeed first,
// as it brings up the SDL subsystem the rest relies on. This table gives the button names scripts
// may use.
constexpr std::pair<const char*, SDL_GameControllerButton> kButtonNames[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
};

void emit(KeyCode code, bool pressed)
{
    // Only a press marks the pad as the last input, so the releases sent when a pad is unplugged
    // do not.
    if (pressed) engine::ColumnKeys::getInstance().setLastInput(engine::ColumnKeys::Input::Pad);
    engine::InputQueue::getInstance().push(engine::KeyEvent{code, pressed, engine::Clock::getInstance().monotonic()});
}

// The device index of a joystick by its instance id, or -1.
int deviceIndexOf(SDL_JoystickID id)
{
    // Device indices shift as devices come and go while instance ids stay, so the index is looked
    // up just before it is needed.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

} // namespace

bool isPadCommandName(const std::string& name)
{
    if (name == "connect" || name == "disconnect") return true;
    for (const auto& [known, button] : kButtonNames)
        if (name == known) return true;
    return false;
}

PadInput::~PadInput()
{
    // Without a successful start there is no subsystem to quit, and the quit below must pair with
    // one init.
    if (!m_started) return;
    for (auto& [id, pad] : m_pads) SDL_GameControllerClose(pad.controller);
    m_pads.clear();
    // The controllers are closed before the virtual device is detached, and the subsystem goes
    // last because both steps need it.
    if (const int index = deviceIndexOf(m_virtualId); m_virtualId >= 0 && index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool PadInput::start()
{
    if (m_started) return true;
    // A pad's buttons count while another window has the focus too: the game decides.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // On failure m_started stays false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::logWarning("No gamepads: %s", SDL_GetError());
        return false;
    }
    m_started = true;
    return true;
}

std::optional<KeyCode> PadInput::codeForButton(SDL_GameControllerButton button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadY;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
    // The same code that Escape gives on the keyboard.
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Back;
    default: return std::nullopt;
    }
}

bool PadInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    // For an added device `which` is a device index, but for a removed one it is the instance id;
    // hence the different parameters of connect and disconnect.
    case SDL_CONTROLLERDEVICEADDED: connect(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: disconnect(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto code = codeForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button)))
            button(event.cbutton.which, *code, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        axis(event.caxis.which, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
        return true;
    default:
        // The raw joystick events under them, and the rest of the controllers' own.
        return event.type >= SDL_JOYAXISMOTION && event.type <= SDL_CONTROLLERSENSORUPDATE;
    }
}

void PadInput::poll()
{
    if (!m_started) return;
    // SDL_PeepEvents does not gather new events itself, so without this pump fresh controller
    // changes would not be in the queue yet.
    SDL_PumpEvents();
    SDL_Event events[16];
    // Takes only the joystick and controller range, leaving other events queued, in batches of 16:
    // 40 events come as 16, 16 and 8, then zero ends the loop, as would a negative error result.
    for (int n; (n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0;)
        for (int i = 0; i < n; ++i) handle(events[i]);
}

void PadInput::connect(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) return;
    if (m_onlyVirtual && !SDL_JoystickIsVirtual(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL counts opens, so opening a known pad again would need a second close.
    if (m_pads.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::logWarning("Gamepad %d does not open: %s", deviceIndex, SDL_GetError());
        return;
    }
    m_pads[id].controller = controller;
    const char* name = SDL_GameControllerName(controller);
    engine::log("Gamepad connected: %s", name ? name : "unnamed");
}

void PadInput::disconnect(SDL_JoystickID id)
{
    const auto it = m_pads.find(id);
    if (it == m_pads.end()) return;
    // A column held as the pad went must not stay down.
    for (const KeyCode code : it->second.held) emit(code, false);
    SDL_GameControllerClose(it->second.controller);
    m_pads.erase(it);
    engine::log("Gamepad disconnected");
}

void PadInput::button(SDL_JoystickID id, KeyCode code, bool pressed)
{
    const auto it = m_pads.find(id);
    if (it == m_pads.end()) return;
    std::set<KeyCode>& held = it->second.held;
    // insert and erase tell whether the state changed, so repeats emit nothing. The d-pad and the
    // stick share this set: with left held on the d-pad, pushing the stick left adds no second
    // press.
    if (pressed ? held.insert(code).second : held.erase(code) > 0) emit(code, pressed);
}

// Takes the value as an int so that negating the lowest axis value, -32768, gives 32768 without
// overflow.
void PadInput::axis(SDL_JoystickID id, SDL_GameControllerAxis which, int value)
{
    if (which != SDL_CONTROLLER_AXIS_LEFTX && which != SDL_CONTROLLER_AXIS_LEFTY) return;
    const bool across = which == SDL_CONTROLLER_AXIS_LEFTX;
    // The stick's y grows downwards.
    const std::pair<KeyCode, int> ways[] = {{across ? KeyCode::PadLeft : KeyCode::PadUp, -value},
                                            {across ? KeyCode::PadRight : KeyCode::PadDown, value}};
    const auto it = m_pads.find(id);
    if (it == m_pads.end()) return;
    std::set<KeyCode>& held = it->second.held;
    // Both directions are checked on each event, since one jump can let go of one side and press
    // the other. At x = -20000 left counts 20000 and is pressed; at -10000 it stays held, being
    // above the release limit; at -8000 it is let go.
    for (const auto& [code, towards] : ways) {
        if (!held.count(code) && towards >= kStickPress) button(id, code, true);
        else if (held.count(code) && towards < kStickRelease) button(id, code, false);
    }
}

bool PadInput::plugVirtual()
{
    if (m_virtualId >= 0 && m_pads.count(m_virtualId)) return true;
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        engine::logWarning("No virtual gamepad: %s", SDL_GetError());
        return false;
    }
    // The instance id is kept rather than the index, which may change.
    m_virtualId = SDL_JoystickGetDeviceInstanceID(index);
    // The poll handles the device-added event, and connect() opens the pad there; the count below
    // is zero if that did not happen.
    poll();
    return m_pads.count(m_virtualId) > 0;
}

bool PadInput::pressVirtual(const std::string& name, bool pressed)
{
    if (name == "connect") return start() && plugVirtual();
    if (name == "disconnect") return unplugVirtual();
    for (const auto& [known, which] : kButtonNames) {
        if (name != known) continue;
        if (!start() || !plugVirtual()) return false;
        // SDL finds only opened joysticks by instance id, so plugVirtual must have connected the
        // pad by now.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(m_virtualId);
        if (!joystick || SDL_JoystickSetVirtualButton(joystick, which, pressed ? 1 : 0) != 0) return false;
        // Setting the button only records its state; the pump in poll() makes SDL report it, so
        // the key event is queued before this returns.
        poll();
        return true;
    }
    return false;
}

bool PadInput::unplugVirtual()
{
    const int index = m_virtualId >= 0 ? deviceIndexOf(m_virtualId) : -1;
    if (index < 0) return false;
    SDL_JoystickDetachVirtual(index);
    // Delivers the removal, so disconnect() lets go of the held buttons and closes the pad before
    // the id is forgotten.
    poll();
    m_virtualId = -1;
    return true;
}

} // namespace desktop
