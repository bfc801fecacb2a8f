// The download screen. Every callback it hands to the download manager holds the screen weakly
// and asks whether it is still on stage: downloads and time probes outlive the screen.
#include "game/download/DownloadScene.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/LoadingBar.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/download/DownloadCheck.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/FileManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <functional>

namespace melodrift {

using namespace engine;

namespace {

constexpr const char* MainLoopKey = "DownloadScene::mainLoop";
// The bar creeps on its own up to here while the first file starts.
constexpr float CreepLimit = 20.f;
// The error panel waits until the bar shows at least this much.
constexpr float ErrorPanelAt = 5.f;

// Runs the handler only while the screen is alive and on stage.
template <typename... Args, typename Handler> auto whileOnStage(DownloadScene* scene, Handler handler)
{
    WeakRef<DownloadScene> weak(scene);
    return [weak, handler](Args... args) {
        DownloadScene* self = weak.get();
        if (self && self->isRunning()) std::invoke(handler, self, args...);
    };
}

// A good chart goes into the catalogue, where the play scene takes it from.
bool loadChart(SongData song)
{
    SongDataManager& songs = SongDataManager::getInstance();
    if (!songs.loadPlayableChart(song)) return false;
    songs.updateSongList(song);
    return true;
}

} // namespace

DownloadScene* DownloadScene::createScene(DownFileType type) { return createAndInit(new DownloadScene(type)); }

void DownloadScene::initData()
{
    BaseScene::initData();
    HttpManager& http = HttpManager::getInstance();
    http.setDownProgressCallback(whileOnStage<int>(this, &DownloadScene::onDownloadProgress));
    http.setDownCompleteCallback(whileOnStage<const std::string&>(this, &DownloadScene::onDownloadSuccess));
    http.setDownErrorCallback(whileOnStage<int, const std::string&>(this, &DownloadScene::onDownloadError));
    http.setIsFirstDownError(true);
    m_progress = 0.f;
    m_error = false;
    m_chartRejected = false;
}

void DownloadScene::initRes()
{
    BaseScene::initRes();
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);

    m_loadingBar = dynamic_cast<LoadingBar*>(ui.seekNodeByName(m_root, "LoadingBar"));
    m_returnBtn = ui.initBtnImageView(
        m_root, "ImgBtn_Return", [this](Ref* sender) { onReturnBtnClick(sender); }, UIHelper::DefaultClickSound,
        ClickAction::Scale);
    m_retryBtn = ui.initBtnImageView(
        m_root, "ImgBtn_Retry", [this](Ref* sender) { onRetryBtnClick(sender); }, UIHelper::DefaultClickSound,
        ClickAction::Scale);
    if (m_retryBtn) {
        m_retryScaleX = m_retryBtn->getScaleX();
        m_retryScaleY = m_retryBtn->getScaleY();
    }
    m_infoNode = ui.seekNodeByName(m_root, "Node_Info");
    showErrorPanel(false);

    if (LocalDataManager::getInstance().getCurUserData().LanguageId != 0) {
        const JsonManager& strings = JsonManager::getInstance();
        const std::pair<const char*, const char*> texts[] = {{"Text_Content", "download_tip"},
                                                             {"Text_Title", "download_try_again"},
                                                             {"Text_Loading", "launch_loading"},
                                                             {"Text_Info", "download_error_net"}};
        for (const auto& [name, key] : texts)
            if (Text* label = ui.initText(m_root, name)) label->setString(strings.getMultyLanString(key));
    } else {
        for (const char* name : {"Img_Content", "Img_Title", "Img_Loading", "Img_Info"}) ui.initImageView(m_root, name);
    }

    schedule([this](float dt) { mainLoop(dt); }, MainLoopKey);
}

void DownloadScene::screenAdaptation()
{
    BaseScene::screenAdaptation();
    SdkTools& sdk = SdkTools::getInstance();
    if (!m_root || !sdk.isBannerAdLoaded()) return;
    // The error panel and Retry rise with the bar, so they keep their room above it.
    const float banner = sdk.getBannerAdHeight();
    for (Node* node :
         {UIHelper::getInstance().seekNodeByName(m_root, "Node_Bottom"), m_infoNode, static_cast<Node*>(m_retryBtn)}) {
        if (node) node->setPositionY(node->getPositionY() + banner);
    }
}

void DownloadScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    if (m_downType == DownFileSong) {
        SongDataManager& songs = SongDataManager::getInstance();
        const int index = songs.getCurSongIdx();
        const int count = static_cast<int>(songs.getAllSongList().size());
        m_hasSong = index >= 1 && index <= count;
        if (m_hasSong) {
            m_song = songs.getSongDataByIndex(index - 1);
            m_downloadQueue.clear();
            FileManager& files = FileManager::getInstance();
            if (!files.checkFileExists(m_song.TilePath + m_song.TileFile)) m_downloadQueue.push_back(chartDownload());
            if (!files.checkFileExists(m_song.MusicPath + m_song.MusicFile)) m_downloadQueue.push_back(musicDownload());
        } else {
            engine::logWarning("Vantor DownloadScene: no song at index %d", index);
        }
        downloadSongFile();
    }

    SdkTools& sdk = SdkTools::getInstance();
    if (sdk.isBannerAdLoaded()) {
        sdk.setBannerAdVisible(true, nullptr);
        sdk.logFBParamsEvent("banner_show_success", {FirebaseEventParam("Position", "SongLoading")});
    } else {
        sdk.setBannerAdVisible(false, nullptr);
    }
}

void DownloadScene::onExitTransitionDidStart()
{
    BaseScene::onExitTransitionDidStart();
    HttpManager& http = HttpManager::getInstance();
    http.setDownProgressCallback(nullptr);
    http.setDownCompleteCallback(nullptr);
    http.setDownErrorCallback(nullptr);
}

DownFileData DownloadScene::chartDownload() const
{
    return {HttpManager::getInstance().getContentBaseUrl() + "Tiles/" + m_song.TileFile, m_song.TilePath + m_song.TileFile, "",
            DownFileTile};
}

DownFileData DownloadScene::musicDownload() const
{
    return {HttpManager::getInstance().getContentBaseUrl() + "Songs/" + m_song.MusicFile, m_song.MusicPath + m_song.MusicFile, "",
            DownFileMusic};
}

void DownloadScene::downloadSongFile()
{
    if (m_downloadQueue.empty()) {
        // Nothing left to fetch: check the chart and play, or, with no song at all, leave Return
        // as the way out instead of a bar that stops at the end of its creep.
        if (m_hasSong) m_progress = 100.f;
        else m_error = true;
        return;
    }
    HttpManager& http = HttpManager::getInstance();
    http.setUnixCheckCallback(whileOnStage<int64_t>(this, [](DownloadScene* self, int64_t) { self->downloadSongFile(); }));
    http.downloadFile(m_downloadQueue.front(), checkFor(m_downloadQueue.front()));
}

DownCheck DownloadScene::checkFor(const DownFileData& item) const
{
    const bool encoded = m_song.IsEncrypt != 0;
    if (item.fileType == DownFileTile)
        return {downloadcheck::kChartMaxBytes,
                [encoded](const std::string& path) { return downloadcheck::checkChart(path, encoded); }};
    // The chart comes first (or ships with the game): the music is measured against it.
    double chartEnd = 0;
    downloadcheck::checkChart(m_song.TilePath + m_song.TileFile, encoded, &chartEnd);
    return {downloadcheck::musicMaxBytes(chartEnd),
            [chartEnd](const std::string& path) { return downloadcheck::checkMusic(path, chartEnd); }};
}

void DownloadScene::onDownloadProgress(int percent)
{
    // A download this screen did not queue (an earlier screen's) has nothing to divide by.
    if (m_downloadQueue.empty()) return;
    const int share = percent / static_cast<int>(m_downloadQueue.size());
    m_progress = std::max(m_progress, static_cast<float>(share));
}

void DownloadScene::onDownloadSuccess(const std::string& path)
{
    if (m_downloadQueue.empty()) return;
    m_progress = static_cast<float>(100 / static_cast<int>(m_downloadQueue.size()));
    engine::log("Vantor DownloadScene downloaded %s", path.c_str());
    m_downloadQueue.pop_front();
    if (m_downType == DownFileSong) downloadSongFile();
}

void DownloadScene::onDownloadError(int code, const std::string& message)
{
    engine::log("Vantor DownloadScene download error %d: %s", code, message.c_str());
    m_error = true;
}

void DownloadScene::showErrorPanel(bool visible)
{
    if (m_infoNode) m_infoNode->setVisible(visible);
    // While the panel tells of the error, the captions of a running download would contradict it.
    const bool english = LocalDataManager::getInstance().getCurUserData().LanguageId == 0;
    for (const char* name : {"Img_Content", "Img_Loading", "Text_Content", "Text_Loading"}) {
        const bool picture = name[0] == 'I';
        if (Node* caption = UIHelper::getInstance().seekNodeByName(m_root, name))
            caption->setVisible(!visible && picture == english);
    }
    if (m_retryBtn) {
        m_retryBtn->setVisible(visible);
        if (!visible) m_retryBtn->setScale(m_retryScaleX, m_retryScaleY);
    }
    // Return stays while the files come: a slow or stuck transfer must never hold the player here.
    if (m_returnBtn) m_returnBtn->setVisible(true);
}

void DownloadScene::mainLoop(float dt)
{
    if (m_error && m_progress >= ErrorPanelAt) {
        m_error = false;
        showErrorPanel(true);
    }
    if (m_progress < CreepLimit && !(m_retryBtn && m_retryBtn->isVisible())) m_progress += dt;
    m_progress = std::min(m_progress, 100.f);
    if (m_loadingBar) m_loadingBar->setPercent(m_progress);

    if (m_progress < 100.f || m_chartRejected || !m_downloadQueue.empty() || !m_hasSong) return;
    if (loadChart(m_song)) {
        unschedule(MainLoopKey);
        if (m_downType == DownFileSong) Navigation::getInstance().replaceScene(Destination::Play);
        return;
    }
    // Removed, so a later start does not find it on disk and play a broken chart; a bundled
    // chart (no folder of its own) is never touched.
    if (!m_song.TilePath.empty()) FileUtils::getInstance().removeFile(m_song.TilePath + m_song.TileFile);
    m_downloadQueue.push_back(chartDownload());
    m_chartRejected = true;
    m_error = true;
}

void DownloadScene::onRetryBtnClick(Ref*)
{
    showErrorPanel(false);
    m_progress = 0.f;
    m_error = false;
    m_chartRejected = false;
    downloadSongFile();
}

void DownloadScene::onReturnBtnClick(Ref*)
{
    // A challenge song goes back to its calendar; from the song list, nothing starts as a challenge.
    const bool challenge = GDataManager::getInstance().getIsChallenge();
    Navigation::getInstance().replaceScene(challenge ? Destination::Challenge : Destination::Home);
}

} // namespace melodrift
