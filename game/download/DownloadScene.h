// The step between choosing a song and playing it when its chart or music is not on disk yet:
// fetches the missing files one after the other behind a progress bar, checks the chart, plays.
#pragma once

#include "game/download/HttpManager.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"

#include <deque>
#include <string>

namespace engine {
class ImageView;
class LoadingBar;
} // namespace engine

namespace melodrift {

class DownloadScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "DownloadLayer.csb";

    // For the current song of the catalogue; every caller asks for the whole song.
    static DownloadScene* createScene(DownFileType type);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;

    void downloadSongFile();
    void onDownloadProgress(int percent);
    void onDownloadSuccess(const std::string& path);
    void onDownloadError(int code, const std::string& message);
    void mainLoop(float dt);
    void onRetryBtnClick(engine::Ref* sender);
    void onReturnBtnClick(engine::Ref* sender);

    // What tests and the automation look at.
    const std::deque<DownFileData>& getDownloadQueue() const { return m_downloadQueue; }
    float getDisplayedProgress() const { return m_progress; }

private:
    explicit DownloadScene(DownFileType type) : m_downType(type) {}

    DownFileData chartDownload() const;
    DownFileData musicDownload() const;
    // The size limit and the check a queued file must pass before it takes its place.
    DownCheck checkFor(const DownFileData& item) const;
    void showErrorPanel(bool visible);

    const DownFileType m_downType;
    engine::Node* m_root = nullptr;
    engine::LoadingBar* m_loadingBar = nullptr;
    engine::ImageView* m_returnBtn = nullptr;
    engine::ImageView* m_retryBtn = nullptr;
    float m_retryScaleX = 1.f;
    float m_retryScaleY = 1.f;
    engine::Node* m_infoNode = nullptr;
    SongData m_song;
    bool m_hasSong = false;
    std::deque<DownFileData> m_downloadQueue;
    float m_progress = 0.f;
    bool m_error = false;
    // Set when the downloaded chart did not load, until Retry, so it is queued only once.
    bool m_chartRejected = false;
};

} // namespace melodrift
