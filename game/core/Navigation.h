// Where one screen leads to another. Screens ask for a destination; the router at the top of the
// game registers the scene each destination is, so no screen names another.
#pragma once

#include "game/core/PracticeSettings.h"
#include "game/storage/SongData.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Scene;
} // namespace engine

namespace melodrift {

enum class Destination {
    Tutorial,
    Home,
    Play,
    Download,
    // A practice run of the current song: opened above the screen it came from, it goes back there.
    Practice,
    SongResult,
    ChallengeResult,
    WorldMap,
    Favourites,
    TileShop,
    Animals,
    Challenge,
    LuckyWheel,
    SlotReel,
    Settings,
    Calibration,
    KeyBindings,
    // The play scene watching a recorded run (replayPath), back to the result screen after.
    Replay,
};

// What a destination may need; each reads only its own fields.
struct NavigationArgs {
    // SongResult: the delay before its stars fly in.
    float starDelay = 0.f;
    // Download: what to fetch (a DownFileType).
    int downType = 1;
    // Where a screen's return button leads.
    Destination from = Destination::Home;
    // Animals: the country row it was opened from.
    int countryId = 0;
    // Replay: the run's file.
    std::string replayPath;
    // SongResult: after watching the run again, which pays and stores nothing.
    bool watched = false;
    // Practice: what to play.
    PracticeSettings practice;
};

// The scene class a destination is built as, for the log and the tests.
const char* destinationSceneName(Destination to);

class Navigation {
public:
    using Factory = std::function<engine::Scene*(const NavigationArgs&)>;

    static Navigation& getInstance();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void registerScene(Destination to, Factory factory);
    bool isBuilt(Destination to) const;
    // A new scene for the destination, or null (logged once) when the game has none.
    engine::Scene* createScene(Destination to, const NavigationArgs& args = {}) const;
    // Both take effect at the start of the next frame; false when there is no such scene.
    bool replaceScene(Destination to, const NavigationArgs& args = {});
    bool pushScene(Destination to, const NavigationArgs& args = {});
    void popScene();

    // Plays song: loads its chart and opens the play scene, or the download screen first when
    // its chart or music is missing. False when the chart cannot be read or has no tiles: no
    // scene changes, and a downloaded chart is removed so the next start fetches it again.
    bool startSong(const SongData& song);
    // Practises song above the running screen, which it returns to. False, and nothing changes,
    // when its music or a playable chart is not on hand (a practice run never downloads).
    bool startPractice(const SongData& song, const PracticeSettings& practice);

private:
    Navigation() = default;

    std::map<Destination, Factory> m_factories;
};

} // namespace melodrift
