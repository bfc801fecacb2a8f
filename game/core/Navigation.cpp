// The destinations' registry and the one way a song is started.
#include "game/core/Navigation.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/catalogue/SongDataManager.h"
#include "game/storage/FileManager.h"

#include <set>

namespace melodrift {

const char* destinationSceneName(Destination to)
{
    // Play, Practice and Replay share a name, yet each has its own entry in the registry, which
    // goes by destination and not by this text.
    switch (to) {
    case Destination::Tutorial: return "NoviceScene";
    case Destination::Home: return "MainScene";
    case Destination::Play: return "GameScene";
    case Destination::Download: return "DownloadScene";
    case Destination::Practice: return "GameScene";
    case Destination::SongResult: return "GameRewardScene";
    case Destination::ChallengeResult: return "CHLGRewardScene";
    case Destination::WorldMap: return "WorldScene";
    case Destination::Favourites: return "FavoriteScene";
    case Destination::TileShop: return "TileSelectScene";
    case Destination::Animals: return "AnimalScene";
    case Destination::Challenge: return "ChallengeScene";
    case Destination::LuckyWheel: return "TurnTableScene";
    case Destination::SlotReel: return "PullRodScene";
    case Destination::Settings: return "SettingScene";
    case Destination::Calibration: return "CalibrationScene";
    case Destination::KeyBindings: return "KeyBindingScene";
    case Destination::Replay: return "GameScene";
    }
    return "";
}

Navigation& Navigation::getInstance()
{
    static Navigation* instance = new Navigation();
    return *instance;
}

// Registering a destination again replaces its earlier factory.
void Navigation::registerScene(Destination to, Factory factory) { m_factories[to] = std::move(factory); }

bool Navigation::isBuilt(Destination to) const { return m_factories.count(to) != 0; }

engine::Scene* Navigation::createScene(Destination to, const NavigationArgs& args) const
{
    const auto found = m_factories.find(to);
    if (found == m_factories.end()) {
        // Once per screen for the whole run, so a tester sees why a button does nothing.
        static std::set<Destination> logged;
        // insert reports true only the first time a destination is added, which keeps the log to
        // one line for each.
        if (logged.insert(to).second) engine::log("Vantor: %s is not built yet", destinationSceneName(to));
        return nullptr;
    }
    return found->second(args);
}

bool Navigation::replaceScene(Destination to, const NavigationArgs& args)
{
    engine::Scene* scene = createScene(to, args);
    // Without a scene the director is not called, so the running screen stays and the caller
    // learns of it from false.
    if (!scene) return false;
    engine::Director::getInstance().replaceScene(scene);
    return true;
}

bool Navigation::pushScene(Destination to, const NavigationArgs& args)
{
    engine::Scene* scene = createScene(to, args);
    if (!scene) return false;
    engine::Director::getInstance().pushScene(scene);
    return true;
}

void Navigation::popScene() { engine::Director::getInstance().popScene(); }

bool Navigation::startSong(const SongData& song)
{
    SongDataManager& songs = SongDataManager::getInstance();
    // Set before the files are checked, because the download screen works on the current song. It
    // therefore stays set even when this method returns false.
    songs.setCurSongIdx(song.SongIdx);
    FileManager& files = FileManager::getInstance();
    // Folder and file name are joined as they stand, with no separator added; an empty folder
    // leaves the bare file name.
    if (!files.checkFileExists(song.MusicPath + song.MusicFile) || !files.checkFileExists(song.TilePath + song.TileFile))
        // The download screen fetches what is missing for the current song, then plays it.
        return replaceScene(Destination::Download);
    // The caller's song is const, so the chart is loaded into a copy, and that copy is what goes
    // to the catalogue.
    SongData loaded = song;
    if (!songs.loadPlayableChart(loaded)) {
        // Gone, so the next start downloads it again; a chart shipped with the game (no folder
        // of its own) is never touched.
        if (!song.TilePath.empty()) engine::FileUtils::getInstance().removeFile(song.TilePath + song.TileFile);
        return false;
    }
    // The play scene takes the song, chart included, from the catalogue.
    songs.updateSongList(loaded);
    // Must come after updateSongList, or the play scene would find the song in the catalogue
    // without the chart just loaded.
    return replaceScene(Destination::Play);
}

bool Navigation::startPractice(const SongData& song, const PracticeSettings& practice)
{
    SongDataManager& songs = SongDataManager::getInstance();
    FileManager& files = FileManager::getInstance();
    // Unlike startSong, a missing file ends the attempt here, before anything has been changed.
    if (!files.checkFileExists(song.MusicPath + song.MusicFile) || !files.checkFileExists(song.TilePath + song.TileFile))
        return false;
    SongData loaded = song;
    // An unreadable chart is only refused; its file is left in place, where startSong would remove
    // a downloaded one.
    if (!songs.loadPlayableChart(loaded)) return false;
    // The current song changes only once music and chart are known to be good, so a refused
    // practice leaves the earlier selection standing.
    songs.setCurSongIdx(song.SongIdx);
    songs.updateSongList(loaded);
    NavigationArgs args;
    args.practice = practice;
    // Pushed rather than replaced, so the screen underneath is kept for popScene to return to.
    return pushScene(Destination::Practice, args);
}

} // namespace melodrift
