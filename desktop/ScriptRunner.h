// Plays an automation script against the running game, one step before each frame: commands
// that take no time run at once, the others hold the script for as many frames as they need.
#pragma once

#include "desktop/AutomationScript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };

    struct Hooks {
        // Presses (true) and releases (false) a key as the keyboard would.
        std::function<void(const std::string& keyName, bool pressed)> key;
        // Presses (true) and releases (false) a button of the virtual gamepad, or plugs it in
        // ("connect") or out ("disconnect").
        std::function<void(const std::string& buttonName, bool pressed)> pad;
        // The app leaves the foreground for that much clock time and comes back.
        std::function<void(double seconds)> background;
        // Replaces the running scene with a new scene of that class; false when the game has none.
        std::function<bool(const std::string& sceneClass)> open;
    };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string scriptName, Hooks hooks);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Call before each frame with the dt that frame will run with.
    void beforeFrame(float dt);
    State getState() const { return m_state; }
    // Finished by `quit` rather than by running out of lines.
    bool quitRequested() const { return m_quitRequested; }
    // "SCRIPT:LINE: COMMAND: reason" once failed.
    const std::string& getFailure() const { return m_failure; }

private:
    enum class Step { Done, Hold, Fail };
    struct Screenshot;

    Step start(const ScriptCommand& c);
    Step step(const ScriptCommand& c, float dt);
    Step fail(const std::string& reason);
    void tap(engine::Vec2 point);

    std::vector<ScriptCommand> m_commands;
    std::string m_scriptName;
    Hooks m_hooks;
    size_t m_index = 0;
    bool m_started = false;
    State m_state = State::Running;
    bool m_quitRequested = false;
    std::string m_failure;
    std::string m_reason;

    // The command in progress.
    double m_remaining = 0.0;
    int m_framesLeft = 0;
    int m_settleFrames = 0;
    bool m_released = false;
    engine::Vec2 m_holdPoint;
    std::shared_ptr<Screenshot> m_screenshot;
};

} // namespace desktop
