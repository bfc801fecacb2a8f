// The first scene: picks the language, makes sure the player's row exists, loads the element
// table and the catalogue one step per frame while the bar fills, then opens the first screen.
#pragma once

#include "game/ui/BaseScene.h"

namespace engine {
class LoadingBar;
}

namespace melodrift {

class LoadingScene : public BaseScene {
public:
    static constexpr float ProgressStep = 5.f;

    static LoadingScene* createScene();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void mainLoop(float dt);

    float getProgress() const { return m_progress; }

private:
    LoadingScene() = default;
    void runStep(int progress);
    void openFirstScene();

    engine::Node* m_root = nullptr;
    engine::LoadingBar* m_loadingBar = nullptr;
    float m_progress = 0.f;
};

} // namespace melodrift
