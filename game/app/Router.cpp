// One line per destination, sorted by destination: the only file that includes the screens.
#include "game/app/Router.h"

#include "game/bonus/PullRodScene.h"
#include "game/bonus/TurnTableScene.h"
#include "game/challenge/CHLGRewardScene.h"
#include "game/challenge/ChallengeScene.h"
#include "game/core/Navigation.h"
#include "game/download/DownloadScene.h"
#include "game/gameplay/GameRewardScene.h"
#include "game/gameplay/GameScene.h"
#include "game/gameplay/WatchReplay.h"
#include "game/localisation/CalibrationScene.h"
#include "game/localisation/KeyBindingScene.h"
#include "game/localisation/NoviceScene.h"
#include "game/localisation/SettingScene.h"
#include "game/menus/AnimalScene.h"
#include "game/menus/FavoriteScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/TileSelectScene.h"
#include "game/menus/WorldScene.h"

namespace melodrift {

// Ties each destination to a function that builds its screen, so code that navigates needs only a
// Destination and not the screen's header. AppDelegate's constructor calls this before the launch
// runs its first scene. The functions capture nothing: whatever a screen needs from the caller
// travels in NavigationArgs, and each function picks out the fields its screen uses. No screen is
// built here, only when its function is called.
void registerScenes()
{
    Navigation& nav = Navigation::getInstance();
    nav.registerScene(Destination::Animals, [](const NavigationArgs& args) { return AnimalScene::createScene(args.countryId); });
    nav.registerScene(Destination::Calibration, [](const NavigationArgs&) { return CalibrationScene::createScene(); });
    nav.registerScene(Destination::Challenge, [](const NavigationArgs& args) {
        // Back from a challenge song the calendar shows that day and awards its medal.
        const bool fromPlay = args.from == Destination::Play || args.from == Destination::ChallengeResult;
        // Play and ChallengeResult both give 1; coming from Home, for example, gives 0.
        return ChallengeScene::createScene(fromPlay ? 1 : 0);
    });
    nav.registerScene(Destination::ChallengeResult,
                      [](const NavigationArgs& args) { return CHLGRewardScene::createScene(args.starDelay); });
    nav.registerScene(Destination::Download, [](const NavigationArgs& args) {
        // The cast checks no range, so whoever fills downType must use a value that DownFileType
        // has.
        return DownloadScene::createScene(static_cast<DownFileType>(args.downType));
    });
    nav.registerScene(Destination::Favourites, [](const NavigationArgs&) { return FavoriteScene::createScene(); });
    nav.registerScene(Destination::Home, [](const NavigationArgs&) { return MainScene::createScene(); });
    nav.registerScene(Destination::KeyBindings, [](const NavigationArgs&) { return KeyBindingScene::createScene(); });
    nav.registerScene(Destination::LuckyWheel, [](const NavigationArgs&) { return TurnTableScene::createScene(); });
    // Nothing from the arguments is passed on, so what is to be played has to be settled outside
    // NavigationArgs.
    nav.registerScene(Destination::Play, [](const NavigationArgs&) { return GameScene::createScene(); });
    // Uses the same class as Play through another factory, which is how args.practice reaches the
    // scene.
    nav.registerScene(Destination::Practice,
                      [](const NavigationArgs& args) { return GameScene::createPracticeScene(args.practice); });
    nav.registerScene(Destination::Replay, [](const NavigationArgs& args) { return WatchReplay::createScene(args.replayPath); });
    nav.registerScene(Destination::Settings, [](const NavigationArgs&) { return SettingScene::createScene(); });
    nav.registerScene(Destination::SlotReel, [](const NavigationArgs&) { return PullRodScene::createScene(); });
    // starDelay is shared with ChallengeResult, but watched is passed on only here, so a caller
    // has to set both for this screen.
    nav.registerScene(Destination::SongResult,
                      [](const NavigationArgs& args) { return GameRewardScene::createScene(args.starDelay, args.watched); });
    nav.registerScene(Destination::TileShop, [](const NavigationArgs&) { return TileSelectScene::createScene(); });
    nav.registerScene(Destination::Tutorial, [](const NavigationArgs&) { return NoviceScene::createScene(); });
    // The origin is converted to WorldScene's own type first, so a new Destination that leads to
    // the map has to make sense to fromNumber() as well.
    nav.registerScene(Destination::WorldMap,
                      [](const NavigationArgs& args) { return WorldScene::createScene(WorldScene::fromNumber(args.from)); });
}

} // namespace melodrift
