// The game's platform functions: the clock in the game's units (whole seconds, microseconds,
// the start of the UTC day, local time text), and the calls into the Java half.
#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

namespace melodrift {

class PlatformFunc : public engine::Ref {
public:
    static PlatformFunc& getInstance();

    // All four read the engine clock, so a virtual clock moves them too.
    static int64_t getUnixTimeSecond();
    static int64_t getUnixTimeMicroSeconds();
    // Midnight UTC of the current day, whatever the local time zone.
    static int64_t getZeroUnixTimeSecond();
    // "%d/%02d/%02d %02d:%02d:%02d" in local time: the stamp written into database rows.
    static std::string getLocalTime();

    // Calls into the Java platform-functions class; without it they do nothing and answer
    // false or the empty text.
    static void initAndroidData(int width, int height);
    static bool isSupportAdDevice();
    static std::string getVersionName();
    // Title of the first-run song, shown wherever song index 0 is named.
    static std::string getFirstSongName();
    // Opens the store page.
    static void rateGame();
    static void shareText(const std::string& text);

private:
    PlatformFunc() = default;
};

} // namespace melodrift
