// The first scene: picks the language, makes sure the player's row exists, loads the element
// table and the catalogue one step per frame while the bar fills, then opens the first screen.
// A read of the player's data that fails is never taken for a new player: the step waits and
// tries again, and after a few tries the player is told, while nothing is written.
#pragma once

#include "game/ui/BaseScene.h"

namespace engine {
class LoadingBar;
}

namespace melodrift {

class LoadingScene : public BaseScene {
public:
    static constexpr float ProgressStep = 5.f;
    static constexpr float ReadRetryInterval = 0.5f;
    // Failed tries before the player is told that the data cannot be opened.
    static constexpr int ReadTriesBeforeTelling = 3;

    static LoadingScene* createScene();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void mainLoop(float dt);

    float getProgress() const { return m_progress; }
    bool isWaitingForData() const { return m_waitingForData; }

private:
    LoadingScene() = default;
    // False when a read failed; the step can run again.
    bool readPlayer();
    bool runStep(int progress);
    // Retries the step that failed, every ReadRetryInterval.
    void waitForData(float dt);
    void openFirstScene();

    engine::Node* m_root = nullptr;
    engine::LoadingBar* m_loadingBar = nullptr;
    float m_progress = 0.f;
    bool m_waitingForData = false;
    // The step that failed: 0 the player's row, else the progress value of a loading step.
    int m_failedStep = 0;
    int m_failedTries = 0;
    float m_retryClock = 0.f;
};

} // namespace melodrift
