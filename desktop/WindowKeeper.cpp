// While full screen the window's own size and place are not its windowed ones: they are kept
// from before, and only the full-screen flag changes. The host keeps its own time here (SDL's
// ticks): none of this is the game's.
#include "desktop/WindowKeeper.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <vector>

namespace desktop {

namespace {

bool isFullScreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

double secondsNow() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

std::vector<DisplayArea> displays()
{
    std::vector<DisplayArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

} // namespace

void WindowKeeper::load(const std::string& folder)
{
    m_file = folder + WindowPlacement::kFileName;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    m_remembered = files.isFileExist(m_file) ? readWindowPlacement(files.getStringFromFile(m_file)) : std::nullopt;
}

void WindowKeeper::restore(SDL_Window* window, bool sizeGiven)
{
    m_window = window;
    if (!window) return;
    readWindow();
    if (!m_remembered) return;
    WindowPlacement wanted = *m_remembered;
    if (sizeGiven) {
        wanted.width = m_placement.width;
        wanted.height = m_placement.height;
    }
    const WindowPlacement fitted = fitToDisplays(wanted, displays());
    SDL_SetWindowSize(window, fitted.width, fitted.height);
    SDL_SetWindowPosition(window, fitted.x, fitted.y);
    readWindow();
    // A size asked for on the command line is a window of that size.
    if (fitted.fullScreen && !sizeGiven) toggleFullScreen();
}

void WindowKeeper::readWindow()
{
    if (!m_window || isFullScreen(m_window)) return;
    SDL_GetWindowPosition(m_window, &m_placement.x, &m_placement.y);
    SDL_GetWindowSize(m_window, &m_placement.width, &m_placement.height);
}

bool WindowKeeper::handle(const SDL_Event& event)
{
    if (!m_window) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
        if (!event.key.repeat) toggleFullScreen();
        return true;
    }
    if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_F11) return true;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(m_window) &&
        (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        // The resize still goes on to the game, which fits its stage to it.
        if (secondsNow() < m_settledAt) return false;
        const WindowPlacement before = m_placement;
        readWindow();
        if (!(before == m_placement)) noteChange();
    }
    return false;
}

void WindowKeeper::toggleFullScreen()
{
    if (!m_window) return;
    const bool full = !isFullScreen(m_window);
    if (SDL_SetWindowFullscreen(m_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::logWarning("Full screen %s: %s", full ? "on" : "off", SDL_GetError());
        return;
    }
    engine::log("Full screen %s", full ? "on" : "off");
    m_placement.fullScreen = full;
    if (!full) m_settledAt = secondsNow() + kSettleTime;
    noteChange();
}

void WindowKeeper::noteChange()
{
    m_changed = true;
    m_changedAt = secondsNow();
}

void WindowKeeper::saveIfChanged(bool now)
{
    if (!m_changed || m_file.empty() || (!now && secondsNow() - m_changedAt < kSaveDelay)) return;
    if (engine::FileUtils::getInstance().writeStringToFile(writeWindowPlacement(m_placement), m_file)) m_changed = false;
}

} // namespace desktop
