// What the result screen shows after the watching is the watched run; stopped early or
// unplayable, the recorded run.
#include "game/gameplay/WatchReplay.h"

#include "engine/base/Log.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Navigation.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/ReplayPlayback.h"
#include "game/storage/ReplayStore.h"

namespace melodrift {

// Loads a recorded run, selects its song, hands the run to the playback singleton together with a
// callback for the end, and builds the play scene. Playback is started before the scene is
// created. When the callback comes, it settles which outcome stands, stops the playback and moves
// on to the result screen, marked as watched.
engine::Scene* WatchReplay::createScene(const std::string& path)
{
    std::optional<Replay> replay = ReplayStore::load(path);
    if (!replay) return nullptr;
    // Copied out here because the replay is moved into the playback below; the callback captures
    // its own copy, so it needs nothing from this function's locals.
    const ReplayOutcome recorded = replay->outcome;
    SongDataManager::getInstance().setCurSongIdx(replay->songIdx);
    ReplayPlayback::getInstance().start(std::move(*replay), [recorded](const ReplayOutcome& watched, const std::string& error) {
        GameManager& game = GameManager::getInstance();
        if (error.empty()) {
            engine::log("Vantor watched replay: %s", describeOutcome(watched).c_str());
            if (!(watched == recorded))
                engine::logWarning("Vantor the watched replay differs from its record: %s", describeOutcome(recorded).c_str());
        } else {
            engine::log("Vantor watching the replay ended: %s", error.c_str());
            game.setGameScore(recorded.score);
            game.setStarNum(recorded.stars);
        }
        ReplayPlayback::getInstance().stop();
        NavigationArgs args;
        args.watched = true;
        Navigation::getInstance().replaceScene(Destination::SongResult, args);
    });
    return GameScene::createScene();
}

} // namespace melodrift
