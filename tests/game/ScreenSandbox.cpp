// The user record goes through LocalDataManager as the game writes it.
#include "tests/game/ScreenSandbox.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/core/GDataManager.h"
#include "game/sdk/JavaBridge.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/DataDecode.h"
#include "game/storage/LocalDataManager.h"

#include <string>
#include <vector>

namespace tests {

namespace {

// Sets up and puts back the process-wide singletons that the game's screens read. contentFolders()
// gives the base class the bundled folders; the constructor then adds the writable folder, creates
// the tables and calls setUser(0), so a test starts with a player and may call setUser() again for
// other coins or sound. The destructor stops the audio and undoes the hook, bridge, ad and offset
// settings.
std::vector<std::string> contentFolders()
{
    const std::string content = std::string(MELODRIFT_BUILD_DIR) + "/content/";
    return {content, content + "atlas", content + "Layouts", content + "Images", content + "Sounds"};
}

} // namespace

ScreenSandbox::ScreenSandbox() : GameSandbox(contentFolders())
{
    engine::FileUtils::getInstance().addSearchPath(writable(), true);
    melodrift::installDataDecodeHook();
    engine::AudioEngine::getInstance().useVirtualSink();
    engine::Director::getInstance().addFrameListener([](float dt) { engine::AudioEngine::getInstance().advance(dt); });
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(false);
    melodrift::GDataManager::getInstance().init();
    melodrift::GDataManager::getInstance().setOffset(0.f);
    melodrift::LocalDataManager& local = melodrift::LocalDataManager::getInstance();
    // Both tables are created before setUser(), which inserts the player's row.
    local.createUserRecordTable();
    local.createSongRecordTable();
    setUser(0);
}

ScreenSandbox::~ScreenSandbox()
{
    // This body runs before the base class's destructor, so GameSandbox's own state is still in
    // place here.
    engine::AudioEngine::getInstance().stopAll();
    engine::FileUtils::getInstance().clearDecodeHook();
    melodrift::JavaBridge::setInstance(nullptr);
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(false);
    melodrift::GDataManager::getInstance().setOffset(0.f);
}

void ScreenSandbox::setUser(int coins, bool soundOn)
{
    melodrift::UserData user;
    user.id = 1;
    user.Coin = coins;
    user.BlockColorId = 1;
    user.BlockHeadId = 1;
    user.EffectEnable = soundOn ? 1 : 0;
    melodrift::LocalDataManager& local = melodrift::LocalDataManager::getInstance();
    local.insertUserRecord(user);
    local.updateUserData(user);
    // A novice_step of 2 is what marks the tutorial as done.
    local.setUserIntValue("novice_step", 2);
}

} // namespace tests
