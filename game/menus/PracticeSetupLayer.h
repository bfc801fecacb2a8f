// The practice setup pop-up of a song: where to start (a share of the song), whether to loop a
// quarter of it, and the speed; its start button opens the practice run above the screen it
// was opened from, which the run returns to.
#pragma once

#include "game/core/PracticeSettings.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseLayer.h"

namespace melodrift {

class PracticeSetupLayer : public BaseLayer {
public:
    static constexpr const char* LayoutFile = "PracticeSetup.csb";

    // page: where it was opened, for analytics ("Main", "Favorite", "Settlement").
    static PracticeSetupLayer* createLayer(const SongData& song, const std::string& page);

    void onEnterTransitionDidFinish() override;

    void onStartBtnClick(int index);
    void onSpeedBtnClick(int index);
    void onLoopBtnClick();
    void onGoBtnClick();
    void onCloseBtnClick();

    const PracticeSettings& getSettings() const { return m_settings; }

protected:
    PracticeSetupLayer() = default;

    void initData() override;
    void initRes() override;
    void screenAdaptation() override {}

private:
    // Each choice's button is green when chosen, blue otherwise.
    void showChoices();
    void close();

    engine::Node* m_root = nullptr;
    engine::Node* m_frame = nullptr;
    SongData m_song;
    std::string m_page;
    PracticeSettings m_settings;
    bool m_closing = false;
};

} // namespace melodrift
