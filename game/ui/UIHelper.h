// Loads layouts and fits them to the screen, finds nodes by name, turns image views into the
// game's buttons, blocks every touch while an ad is up, and sizes the recurring nine-slices.
#pragma once

#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace melodrift {

// How a button reacts while held down.
enum class ClickAction {
    None = 0,
    Scale = 1, // shrinks to 0.95 of its resting scale
};

class UIHelper {
public:
    using ClickCallback = std::function<void(engine::Ref* sender)>;

    static constexpr int PressActionTag = 10001;
    static constexpr float PressScale = 0.95f;
    static constexpr float PressDuration = 0.05f;
    static constexpr int TouchBlockerTag = 10101;
    static constexpr int TouchBlockerZOrder = 10086;
    static constexpr const char* TouchBlockerImage = "base_img_dtouch.png";
    static constexpr const char* DefaultClickSound = "default_click.mp3";

    static UIHelper& getInstance();
    UIHelper(const UIHelper&) = delete;
    UIHelper& operator=(const UIHelper&) = delete;

    // A freshly loaded layout fitted to the screen; null when it cannot be read.
    engine::Node* getUIRootNode(const std::string& file);
    void screenAdaptation(engine::Node* root);
    // Breadth-first, the root first: the shallowest match wins, then child order.
    engine::Node* seekNodeByName(engine::Node* root, const std::string& name);

    // Plain clickable image: ignores the global button switch, not a click during a list drag.
    engine::ImageView* initImageView(engine::Node* root, const std::string& name, ClickCallback onClick = nullptr,
                                     bool swallowTouches = true, const std::string& sound = DefaultClickSound);
    // Every button of the game: press animation, sound, obeys the global button switch.
    engine::ImageView* initBtnImageView(engine::Node* root, const std::string& name, ClickCallback onClick,
                                        const std::string& sound = DefaultClickSound, ClickAction action = ClickAction::Scale);
    void onImageClickCallback(engine::Ref* sender, engine::TouchEventType type, const ClickCallback& onClick, ClickAction action,
                              float scaleX, float scaleY, const std::string& sound);
    // false blocks every touch, true lifts one block; calls nest.
    void setTouchEnable(bool enable);
    int getDisabledTouchCount() const { return m_disabledTouchCount; }

    // Shrinks long text to fit, and uses the system font for languages other than English.
    engine::Text* initText(engine::Node* root, const std::string& name);
    // A layout carries each caption twice: pictures under "Node_EN" and labels under
    // "Node_Other". Shows every node of the one pair for the user's language and hides every node
    // of the other, at any depth under root; true for English.
    bool showLanguageNodes(engine::Node* root);
    void loadImageTexture(engine::ImageView* view, const std::string& file, bool adaptSize, engine::TextureResType kind);
    engine::Sprite* createSpriteByFrameName(const std::string& frame);
    // The callback runs at the end of every pass of the clip. With reduced motion a looping clip
    // holds its first frame and a one-shot clip plays settled (no movement; its callback comes).
    void playStudioAnimation(engine::Node* target, const std::string& file, const std::string& clip, bool loop,
                             std::function<void()> callback);

    // A list that scrolls vertically and fills from the top, viewSize large, added to panel.
    engine::TableView* addVerticalTableView(engine::Node* panel, engine::TableViewDataSource* source,
                                            engine::TableViewDelegate* delegate, const engine::Size& viewSize);
    // A menu's top bar ("Node_Top") drawn over its tab bar ("Node_Bottom").
    void raiseTopOverBottom(engine::Node* root);

    engine::ImageView* scale9MaskImg(engine::Node* root, bool visible);
    engine::ImageView* scale9TouchMaskImg(engine::Node* root, bool visible);
    // The dimmer "Img_Mask" placed at the window's corner and made as large as the window;
    // its visibility stays as the layout has it.
    engine::ImageView* scale9CornerMaskImg(engine::Node* root);
    void scale9CoinStarBg(engine::Node* root);
    void scale9GetCoinFrame(engine::Node* root);

private:
    UIHelper() = default;
    void playClickSound(const std::string& sound);
    engine::ImageView* scale9FullScreen(engine::Node* root, const std::string& name, bool visible);

    int m_disabledTouchCount = 0;
};

} // namespace melodrift
