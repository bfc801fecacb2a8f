// The daily sign-in pop-up: a seven-day cycle of coins with an animal on the first day 7, one
// claim per UTC day, and a rewarded video that doubles the day's coins.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseLayer.h"

#include <array>
#include <functional>

namespace melodrift {

class DailySignLayer : public BaseLayer {
public:
    static constexpr const char* LayoutFile = "DailySignLayer.csb";
    static constexpr int CycleDays = 7;
    // Coins of each day of the cycle, before the video doubles them.
    static constexpr std::array<int, CycleDays> SignRewards{50, 60, 80, 100, 100, 100, 150};
    // The animal the first day 7 gives instead of its coins.
    static constexpr int SignAnimalId = 4;
    static constexpr int DaySeconds = 86400;

    // Coins the layer pays fly to coinTarget while coinLabel counts them.
    static DailySignLayer* createLayer(engine::Node* coinTarget, engine::Text* coinLabel);
    // Called once, when the layer has closed.
    void setSignCloseCallback(std::function<void()> callback) { m_signCloseCallback = std::move(callback); }

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;

    void onCloseBtnClick(engine::Ref* sender);
    void onAdBtnClick(engine::Ref* sender);
    void onSignBtnClick(engine::Ref* sender);
    void onRewardViewedCallback();
    void onBgImgShow();
    void onAnimalSpriteShow();
    void onCloseSignActionDone();
    // The claim: multiplier 1 for a plain claim, 2 after the video.
    void dailySign(int multiplier);

    engine::Node* getRoot() const { return m_root; }
    engine::Node* getFrame() const { return m_frame; }

private:
    DailySignLayer() = default;
    void showDayItem(int day, int signCount);
    void showLastDayItem(int signCount, bool animalAwarded);
    // The title of a day card: the localised text, or its picture in English.
    void showDayTitle(engine::Node* item, const std::string& localised);

    engine::Node* m_root = nullptr;
    engine::Node* m_frame = nullptr;
    engine::ImageView* m_mask = nullptr;
    engine::ImageView* m_closeBtn = nullptr;
    engine::ImageView* m_adBtn = nullptr;
    engine::ImageView* m_signBtn = nullptr;
    std::function<void()> m_signCloseCallback;
    // The opening screen's nodes; that screen outlives the layer, but not always a video.
    engine::WeakRef<engine::Node> m_coinTarget;
    engine::WeakRef<engine::Text> m_coinLabel;
    bool m_closing = false;
    // Today's reward has been stored: the buttons are spent.
    bool m_claimed = false;
};

} // namespace melodrift
