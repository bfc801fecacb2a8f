// The rate-the-app pop-up: five stars, a few feedback choices for a low rating, and thanks;
// five stars go straight to the store page.
#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class ImageView;
}

namespace melodrift {

class RateLayer : public BaseLayer {
public:
    static constexpr const char* LayoutFile = "RateLayer.csb";
    static constexpr int StarCount = 5;
    static constexpr int ChoiceCount = 5;

    static RateLayer* createLayer();

    void initRes() override;
    void onEnterTransitionDidFinish() override;

    void onStarImgClick(int star);
    void onChoiceImgClick(int choice);
    void onConfirmBtnClick(engine::Ref* sender);
    void onCloseBtnClick(engine::Ref* sender);
    void onClosePopupWindowDone();

    int getStep() const { return m_step; }
    int getStarNum() const { return m_starNum; }
    engine::Node* getRoot() const { return m_root; }

private:
    RateLayer() = default;
    void showStep(int step);
    void closePopup();

    engine::Node* m_root = nullptr;
    engine::Node* m_frame = nullptr;
    int m_step = 1;
    int m_starNum = 0;
    bool m_closing = false;
};

} // namespace melodrift
