// Launch, background and foreground in the order the game has always run them; every time is a
// whole Unix second of the engine clock.
#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/FocusNavigator.h"
#include "game/app/LoadingScene.h"
#include "game/app/Router.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/KeyBindings.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/DataDecode.h"
#include "game/storage/LocalDataManager.h"
#include "game/storage/PlistReader.h"

namespace melodrift {

namespace {

// Prepares the engine and the player's session at launch, starts the loading scene, and measures
// how long the game stays in front. Launch and every return store a start time in GDataManager;
// going to the background subtracts it from the current time and reports the result with app_end.
// Search paths are added before the first scene runs, as its layout is looked up by file name. A
// song asked for at launch waits in g_launchSongIdx until the loading scene takes it.
constexpr const char* kConfigFile = "Plists/Configs.plist";
constexpr float kReferenceHeight = 1280.f;

int g_launchSongIdx = 0;

} // namespace

AppDelegate::AppDelegate()
{
    engine::log("main: AppDelegate created");
    // Done at construction, so the destinations are known before the launch runs its first scene.
    registerScenes();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::setLaunchSongIdx(int songIdx) { g_launchSongIdx = songIdx; }

int AppDelegate::takeLaunchSongIdx()
{
    const int songIdx = g_launchSongIdx;
    g_launchSongIdx = 0;
    return songIdx;
}

void AppDelegate::appendConfiguredSearchPaths()
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string config = files.fullPathForFilename(kConfigFile);
    // Without the file the search paths stay as they are.
    if (config.empty()) return;
    // Cutting the 20 characters of the file name leaves the folder with its slash:
    // "/data/Plists/Configs.plist" gives "/data/".
    const std::string root = config.substr(0, config.size() - std::string(kConfigFile).size());
    for (const engine::Value& path : PlistReader::getInstance().getValueVectorFromFile(kConfigFile, "SearchPaths")) {
        const std::string entry = path.asString();
        if (entry.empty()) continue;
        files.addSearchPath(files.isAbsolutePath(entry) ? entry : root + entry);
    }
}

bool AppDelegate::applicationDidFinishLaunching()
{
    // Comes first, so that the hook is in place before the launch reads its plist and the player's
    // data.
    installDataDecodeHook();

    // The runner made the window and fitted the 720 x 1280 design to it (show-all, no bars).
    engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    // Half the height beyond 1280: a visible height of 1560 gives 140, 1280 gives 0, and a shorter
    // view gives a negative offset.
    GDataManager::getInstance().setOffset((visible.height - kReferenceHeight) * 0.5f);

    appendConfiguredSearchPaths();

    const engine::Size win = director.getWinSize();
    PlatformFunc::initAndroidData(static_cast<int>(win.width), static_cast<int>(win.height));
    SdkTools::getInstance().setIsSupportAdDevice(PlatformFunc::isSupportAdDevice());
    LocalDataManager::getInstance().checkLocalDataStatistics();
    KeyBindings::load();
    AccessibilitySettings::apply();
    // Every screen's layout brings the common atlas the frame is drawn from.
    engine::FocusNavigator::getInstance().setFramePicture("base_img_focus.png", engine::Rect(24.f, 24.f, 16.f, 16.f));

    director.runWithScene(LoadingScene::createScene());

    SdkTools::getInstance().logFBNullParamEvent("app_start");
    GDataManager::getInstance().setAppStartTime(PlatformFunc::getUnixTimeSecond());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    SdkTools::getInstance().onAppEnterBackground();
    // The handler may be empty, when there is nothing to pause.
    if (const auto pause = GameManager::getInstance().getGamePause()) pause();
    const int64_t now = PlatformFunc::getUnixTimeSecond();
    GDataManager::getInstance().setAppEnterBackTime(now);
    // Started at 1000 and left at 1090, the game reports 90 seconds.
    const int64_t duration = now - GDataManager::getInstance().getAppStartTime();
    SdkTools::getInstance().logFBParamsEvent("app_end", {FirebaseEventParam("duration", static_cast<int>(duration))});
}

void AppDelegate::applicationWillEnterForeground()
{
    SdkTools::getInstance().onAppEnterForeground();
    if (const auto resume = GameManager::getInstance().getGameResume()) resume();
    SdkTools::getInstance().logFBNullParamEvent("app_start");
    // Restarts the count, so time spent in the background is left out: back at 1500 and left at
    // 1530, the next app_end reports 30.
    GDataManager::getInstance().setAppStartTime(PlatformFunc::getUnixTimeSecond());
}

} // namespace melodrift
