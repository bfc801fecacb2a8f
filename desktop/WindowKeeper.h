// Keeps the game's window where the player put it: F11 switches full screen on and off, and the
// window's size, place and full screen are written to the data folder a moment after they change
// and given back at the next launch, moved onto a display if the one it was on is gone.
#pragma once

#include "desktop/WindowPlacement.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace desktop {

class WindowKeeper {
public:
    // A dragged window sends a stream of moves: it is written once it has stood this long.
    static constexpr double kSaveDelay = 1.0;
    // Leaving full screen, the window reports the sizes it passes through for a moment.
    static constexpr double kSettleTime = 0.5;

    // Reads what the last run left in the folder (ending with "/").
    void load(const std::string& folder);
    const std::optional<WindowPlacement>& getRemembered() const { return m_remembered; }

    // Puts the window back where it was; with sizeGiven the command line's size stays.
    void restore(SDL_Window* window, bool sizeGiven);
    // Moves and resizes of the window; true for an event of its own (F11 too).
    bool handle(const SDL_Event& event);
    void toggleFullScreen();
    // Writes a change once the window has stood still kSaveDelay seconds (now: at once).
    void saveIfChanged(bool now = false);

private:
    void noteChange();
    void readWindow();

    SDL_Window* m_window = nullptr;
    std::string m_file;
    std::optional<WindowPlacement> m_remembered;
    WindowPlacement m_placement;
    bool m_changed = false;
    double m_changedAt = 0.0;
    double m_settledAt = 0.0;
};

} // namespace desktop
