// The game's application object: the launch sequence that prepares the screen, the search paths
// and the session, then runs the loading screen; and what happens on leaving and returning.
#pragma once

#include "engine/platform/Application.h"

#include <string>

namespace melodrift {

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A song (its SongIdx) the loading screen starts instead of opening the menus; 0 for none.
    // Read once: the first call after it was set hands it over and clears it.
    static void setLaunchSongIdx(int songIdx);
    static int takeLaunchSongIdx();

    // Appends each search path listed in "Plists/Configs.plist", relative to the folder that
    // holds that file, so the program works from any working directory.
    static void appendConfiguredSearchPaths();
};

} // namespace melodrift
