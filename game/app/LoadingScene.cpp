// One step per frame, each alone in its frame, so the bar visibly moves between them.
#include "game/app/LoadingScene.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/AppDelegate.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/storage/FileManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/UIHelper.h"

namespace melodrift {

namespace {

// Fills the bar by a fixed amount per frame, runs a loading step at certain values, and at 100
// opens a requested song, the tutorial or the home screen. initData() settles the language and the
// player's record; mainLoop() begins once the transition is over. Whether a read worked is judged
// by comparing LocalDataManager's failure count before and after it. A failure sets
// m_waitingForData and m_failedStep, and mainLoop() then holds the progress still until
// waitForData() has repeated that step with success.
constexpr const char* kLoopKey = "LoadingScene::mainLoop";
// The download folders under the names the catalogue gives its downloaded songs: lower-case
// twins of them would only sit empty beside them.
constexpr const char* kWritableFolders[] = {"Songs", "Tiles", "config", "covers"};

} // namespace

LoadingScene* LoadingScene::createScene() { return createAndInit(new LoadingScene); }

void LoadingScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    schedule([this](float dt) { mainLoop(dt); }, kLoopKey);
}

void LoadingScene::initData()
{
    m_progress = 0.f;
    // One opening of the database for all the loading steps and the first screen's reads.
    LocalDataManager::getInstance().holdOpening();
    JsonManager& json = JsonManager::getInstance();
    // Needed before readPlayer(), which copies the current language id into the player's record.
    json.loadLanguageConfig();
    if (!readPlayer()) {
        m_waitingForData = true;
        // 0 cannot be mistaken for a loading step, as the first of those runs at 5.
        m_failedStep = 0;
    }
    GDataManager::getInstance().setStringFile(json.getCurStringFileName());
    GDataManager::getInstance().setCurLanguageType(json.getCurLanguageId());
    json.loadLanguageStrings();
    // A language chosen in the game may differ from the device's.
    JsonManager::useSystemFontOf(json.getCurLanguageId());
}

bool LoadingScene::readPlayer()
{
    LocalDataManager& local = LocalDataManager::getInstance();
    // The load returns a record even when the read fails, so only a change in this count tells a
    // failure from a missing row.
    const int failures = local.getReadFailureCount();
    UserData user = local.loadUserRecordById(1);
    user.LanguageId = JsonManager::getInstance().getCurLanguageId();
    if (local.getReadFailureCount() != failures) {
        // Shown in the player's language, stored nowhere.
        UserData shown = local.getCurUserData();
        shown.LanguageId = user.LanguageId;
        // initRes() takes LanguageId from this record to choose which node to show, so it is set
        // although the read failed.
        local.setCurUserData(shown);
        return false;
    }
    // Reached only when no read failed, so a record from a failed read never replaces the stored
    // one.
    local.updateUserData(user);
    return true;
}

void LoadingScene::initRes()
{
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode("LaunchScene.csb");
    // Without the layout m_loadingBar stays null; mainLoop() checks for that and loading goes on
    // without a bar.
    if (!m_root) return;
    addChild(m_root);
    m_loadingBar = dynamic_cast<engine::LoadingBar*>(ui.seekNodeByName(m_root, "LoadingBar"));
    const bool english = LocalDataManager::getInstance().getCurUserData().LanguageId == 0;
    if (engine::Node* node = ui.seekNodeByName(m_root, english ? "Node_EN" : "Node_Other")) node->setVisible(true);
    if (english) return;
    const JsonManager& json = JsonManager::getInstance();
    if (engine::Text* text = ui.initText(m_root, "Text_Content")) text->setString(json.getMultyLanString("launch_content"));
    if (engine::Text* text = ui.initText(m_root, "Text_Loading")) text->setString(json.getMultyLanString("launch_loading"));
}

void LoadingScene::screenAdaptation() {}

void LoadingScene::mainLoop(float dt)
{
    if (m_waitingForData) {
        waitForData(dt);
        return;
    }
    // With steps of 5 the values 5 to 95 each get a frame, and the twentieth frame reaches 100,
    // which runs no step.
    m_progress += ProgressStep;
    if (m_progress >= 100.f) {
        m_progress = 100.f;
        if (m_loadingBar) m_loadingBar->setPercent(m_progress);
        // Stopped before the scene changes, so that openFirstScene() cannot be called again by a
        // later frame.
        unschedule(kLoopKey);
        openFirstScene();
        return;
    }
    if (m_loadingBar) m_loadingBar->setPercent(m_progress);
    // Multiples of 5 are exact in a float, so the cast meets the cases in runStep(). Another
    // ProgressStep must still land on 5, 10, 15 and 30, or their loading is skipped without
    // notice.
    const int step = static_cast<int>(m_progress);
    if (!runStep(step)) {
        m_waitingForData = true;
        m_failedStep = step;
    }
}

void LoadingScene::waitForData(float dt)
{
    m_retryClock += dt;
    if (m_retryClock < ReadRetryInterval) return;
    m_retryClock = 0.f;
    // The whole step runs again, including the parts that worked, so every step must bear being
    // repeated.
    const bool read = m_failedStep == 0 ? readPlayer() : runStep(m_failedStep);
    if (!read) {
        // Equality shows the dialog once: tries 1 and 2 pass silently, the third tells the player
        // after about 1.5 seconds, and later ones only count.
        if (++m_failedTries == ReadTriesBeforeTelling) {
            engine::logError("Vantor the player's data cannot be opened: %s",
                             LocalDataManager::getInstance().getDatabasePath().c_str());
            const JsonManager& json = JsonManager::getInstance();
            showTipFrame(TipType::Dialog, json.getMultyLanString("data_error_open"), json.getMultyLanString("data_error_title"),
                         nullptr);
        }
        return;
    }
    m_waitingForData = false;
    // Takes the dialog down once the data can be read, unless the player has already closed it.
    if (m_failedTries >= ReadTriesBeforeTelling && m_tipFrame && m_tipFrame->isVisible())
        onCloseTipBtnClick(nullptr,
                           dynamic_cast<engine::ImageView*>(UIHelper::getInstance().seekNodeByName(m_tipFrame, "Img_TipBg2")));
    m_failedTries = 0;
}

bool LoadingScene::runStep(int progress)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    const int failures = local.getReadFailureCount();
    switch (progress) {
    case 5: {
        const std::string writable = engine::FileUtils::getInstance().getWritablePath();
        for (const char* folder : kWritableFolders) FileManager::getInstance().createFolder(writable + folder);
        UserData user = local.getCurUserData();
        user.IsNewUser = local.checkIsNewUser();
        // mainLoop() gets here only after readPlayer() has succeeded, so a failed opening read
        // does not lead to a row of defaults being inserted.
        if (user.id < 1) {
            user.id = 1;
            user.CountryId = 1;
            user.BlockHeadId = 1;
            user.BlockColorId = 1;
            user.AnimalId = 1;
            user.EffectEnable = 1;
            user.Vibration = 1;
            local.insertUserRecord(user);
        }
        // Comes after the defaults are filled in, so the record in memory matches the inserted
        // row.
        local.setCurUserData(user);
        break;
    }
    case 10: local.checkLocalDataStatistics(); break;
    case 15:
        local.loadAllElements();
        local.loadAllStarBoxes();
        // After the daily reset: the spins the database holds for today.
        local.loadTurnTableSpins();
        break;
    case 30: SongDataManager::getInstance().loadAllSongs(); break;
    default: break;
    }
    return local.getReadFailureCount() == failures;
}

void LoadingScene::openFirstScene()
{
    // A song asked for on the command line starts at once, past the menus.
    if (const int songIdx = AppDelegate::takeLaunchSongIdx()) {
        // Song indexes count from 1 and the lookup from 0: song 7 is asked for as 6.
        const SongData song = SongDataManager::getInstance().getSongDataByIndex(songIdx - 1);
        // Confirms that the lookup returned the song asked for; otherwise the warning is logged
        // and the usual first screen opens.
        if (song.SongIdx == songIdx) {
            // If the song cannot be started, control falls through to the tutorial or the home
            // screen.
            if (Navigation::getInstance().startSong(song)) return;
        } else {
            engine::logWarning("No song with index %d to start", songIdx);
        }
    }
    if (GDataManager::getInstance().getIsNovice()) {
        Navigation::getInstance().replaceScene(Destination::Tutorial);
        return;
    }
    Navigation::getInstance().replaceScene(Destination::Home);
}

} // namespace melodrift
