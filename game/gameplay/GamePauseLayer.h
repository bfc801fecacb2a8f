// The pause overlay of a running song: resume, restart or go home. It only reports the choice;
// the play scene decides what each one does.
#pragma once

#include "game/ui/BaseLayer.h"

#include <functional>

namespace melodrift {

class GamePauseLayer : public BaseLayer {
public:
    enum class Choice { Resume, Restart, Home };
    using ChoiceCallback = std::function<void(Choice)>;

    static constexpr const char* LayoutFile = "GamePause.csb";

    static GamePauseLayer* createLayer();
    void setChoiceCallback(ChoiceCallback callback) { m_choiceCallback = std::move(callback); }

    void onResumeBtnClick();
    void onRestartBtnClick();
    void onHomeBtnClick();

protected:
    GamePauseLayer() = default;

    void initData() override {}
    void initRes() override;
    void screenAdaptation() override {}

private:
    // Once per layer: the layer is gone as soon as a choice is made.
    void choose(Choice choice);

    engine::Node* m_root = nullptr;
    ChoiceCallback m_choiceCallback;
};

} // namespace melodrift
