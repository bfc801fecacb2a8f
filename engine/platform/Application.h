// The application's life as the platform reports it: launched, sent to the background, brought
// back. The game implements it; the desktop runner (or a phone's host) calls it.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application alive, or null before the game has made it.
    static Application* getInstance();

    // The window and the Director are ready; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // Minimised or out of focus: stop what must not run unseen (music, timers that cost).
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application();
};

} // namespace engine
