// The column keys, reached from the settings: the four columns with the key each plays; a tap
// on a column waits for the next key, which becomes that column's unless another column has it
// or the key pauses or leaves. Every change is kept and applied at once.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "game/ui/BaseScene.h"

namespace melodrift {

class KeyBindingScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "KeyBindingScene.csb";
    // The pad's button for a column, under its key cap, fits between the cap and the pad line.
    static constexpr float PadPictureScale = 0.8f;

    static KeyBindingScene* createScene();

    void initRes() override;

    void onReturnBtnClick(engine::Ref* sender);
    // column: 0 for the left one.
    void onColumnBtnClick(int column);
    void onResetBtnClick(engine::Ref* sender);
    // A key pressed while a column waits for one.
    void onKey(engine::KeyCode code);

    // The column waiting for a key, or -1.
    int getWaitingColumn() const { return m_waiting; }
    engine::Node* getRoot() const { return m_root; }

private:
    KeyBindingScene() = default;
    void showKeys();
    // The fixed pad buttons beside the keys: the pictures the play field hints with.
    void showPadButtons();
    void showTip(const std::string& text);

    engine::Node* m_root = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> m_keys;
    int m_waiting = -1;
};

} // namespace melodrift
