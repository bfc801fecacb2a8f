// The desktop program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct CommandLine {
    bool headless = false;
    bool noRender = false;
    bool autoplay = false;
    // Autoplay with these four keys (left column first) or with a virtual gamepad's buttons
    // instead of touches on the tiles.
    std::vector<std::string> autoplayKeys;
    bool autoplayPad = false;
    bool help = false;
    std::string scriptFile;
    std::string dataDir;
    std::string contentDir;
    std::optional<double> now;
    int width = 432;
    int height = 768;
    // --size was given: it wins over the size the window had last time.
    bool sizeGiven = false;
    std::string lang; // a locale ("ja_JP.UTF-8", "zh-TW") or a game code ("ja", "zht")
    int notch = 0;
    std::string ads = "simulated";
    std::string contentUrl;
    std::string timeUrl;
    // SongIdx of a song to start at once, skipping the menus; 0 for none.
    int playSong = 0;
    // A recorded run to play back and check.
    std::string replayFile;
};

// Empty error text on success.
struct ParsedCommandLine {
    CommandLine options;
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
const char* commandLineUsage();

} // namespace desktop
