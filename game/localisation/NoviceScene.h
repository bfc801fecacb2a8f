// The first-run screen: a record spins to the tutorial song while notes float up, and one
// button starts the song as a normal run.
#pragma once

#include "game/ui/BaseScene.h"

namespace melodrift {

class NoviceScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "NoviceScene.csb";
    static constexpr int TutorialSongId = 10001;
    static constexpr float PointerDuration = 0.28f;
    static constexpr float RecordDegreesPerSecond = 32.f;

    static NoviceScene* createScene();

    void initData() override {}
    void initRes() override;
    void screenAdaptation() override {}
    void onEnterTransitionDidFinish() override;

    void playEnterAction();
    void playNoteAction1();
    void playNoteAction2();
    void playNoteAction3();
    void playNoteAction4();
    void onPointerActionDone();
    void onPlayBtnClick(engine::Ref* sender);

    engine::Node* getRoot() const { return m_root; }

private:
    NoviceScene() = default;
    void playNoteAction(int note, float delayIn, float rise, float delayOut);

    engine::Node* m_root = nullptr;
};

} // namespace melodrift
