// The settings screen, pushed over the world map: sound effects, vibration, rating, privacy
// policy, language, privacy settings, the timing rows, the comfort switches and the version.
#pragma once

#include "game/ui/BaseScene.h"

namespace melodrift {

class TimingOffsetsPanel;

class SettingScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "SettingLayer.csb";
    static constexpr int TitleCount = 6;
    static constexpr float VibrationSeconds = 0.02f;
    // Where the timing rows begin, below the list's last row.
    static constexpr float TimingRowsY = -946.f;
    // Room kept under the list for the version line.
    static constexpr float ListBottomMargin = 96.f;

    static SettingScene* createScene();

    void initRes() override;
    // Back from the key binding or the calibration pushed over it.
    void onUncovered() override;
    void onLanguageChanged() override;

    void onReturnBtnClick(engine::Ref* sender);
    void onEffectBtnClick(engine::Ref* sender);
    void onVibrationBtnClick(engine::Ref* sender);
    void onRateBtnClick(engine::Ref* sender);
    void onPrivacyBtnClick(engine::Ref* sender);
    void onLanguageBtnClick(engine::Ref* sender);
    void onCmpBtnClick(engine::Ref* sender);
    // Opens the column keys.
    void onKeysBtnClick(engine::Ref* sender);
    void onPaletteBtnClick(engine::Ref* sender);
    void onMotionBtnClick(engine::Ref* sender);
    void onCaptionsBtnClick(engine::Ref* sender);
    // Builds the layout again, so every text follows the language chosen in the picker.
    void onLanguageLayerClose();

    engine::Node* getRoot() const { return m_root; }

private:
    SettingScene() = default;
    void buildLayout();
    void showTexts();
    // A switch drawn on or off.
    void showSwitch(const char* button, int on);
    void showComfortSwitches();
    // The list reaches down to the version line on any window height.
    void fitList();

    engine::Node* m_root = nullptr;
    TimingOffsetsPanel* m_timing = nullptr;
};

} // namespace melodrift
