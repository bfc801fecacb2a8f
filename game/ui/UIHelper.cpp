// The UI helper. Every look-up tolerates a missing node: the work for that node is skipped and
// nothing is logged, as layouts carry only the nodes their screen needs.
#include "game/ui/UIHelper.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/FontLibrary.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"

#include <algorithm>
#include <vector>

namespace melodrift {

using namespace engine;

namespace {

// Content size divided by the content scale factor: at a factor of 2, a 100 x 40 picture gives 50
// x 20. The nine-slice methods below measure their cap insets in these units.
Size contentSizeInPoints(const Node& node)
{
    const float csf = Director::getInstance().getContentScaleFactor();
    const Size size = node.getContentSize();
    return {size.width / csf, size.height / csf};
}

} // namespace

// The helper is made on first use and never deleted, so the pointer held by the SDK tools' touch
// blocker stays valid. Blocking asked for there goes through the same count as every other
// setTouchEnable() call.
UIHelper& UIHelper::getInstance()
{
    static UIHelper* instance = [] {
        auto* helper = new UIHelper();
        SdkTools::getInstance().setTouchBlocker([helper](bool enable) { helper->setTouchEnable(enable); });
        return helper;
    }();
    return *instance;
}

Node* UIHelper::getUIRootNode(const std::string& file)
{
    Node* root = LayoutReader::createNode(file);
    if (root) screenAdaptation(root);
    return root;
}

// First shifts the whole layout by the common offset, then pins the named bars to the window's
// edges, which overrides the shift for them. Run it once per layout: a second run would add the
// offset, and the notch height under "Node_CoinStar", again.
void UIHelper::screenAdaptation(Node* root)
{
    if (!root) return;
    GDataManager& data = GDataManager::getInstance();
    const float offset = data.getOffset();
    const float notch = static_cast<float>(data.getTopNotchHeight());
    const Size win = Director::getInstance().getWinSize();

    // Moving a child never reorders the list, but hold each one while working all the same.
    std::vector<RefPtr<Node>> children(root->getChildren().begin(), root->getChildren().end());
    // Only direct children are shifted; deeper nodes move along with their parents.
    for (const RefPtr<Node>& child : children) child->setPositionY(child->getPositionY() + offset);

    if (Node* panelTop = seekNodeByName(root, "Panel_Top")) {
        // The gap must be measured before the panel is moved. In a window 1280 high, a panel
        // standing at 1200 after the shift gives a top offset of 80.
        data.setTopOffset(win.height - panelTop->getPositionY());
        panelTop->setPositionY(win.height);
    }
    if (Node* top = seekNodeByName(root, "Node_Top")) {
        // Here the notch is left out of the gap: with a window height of 1280, a notch of 40 and
        // the node at 1200, the offset is 40.
        data.setTopOffset(win.height - top->getPositionY() - notch);
        top->setPositionY(win.height - notch);
    }
    if (Node* topText = seekNodeByName(root, "Node_TopText")) topText->setPositionY(win.height - notch);
    if (Node* tab = seekNodeByName(root, "Panel_Tab")) tab->setPositionY(0.f);
    if (Node* bottom = seekNodeByName(root, "Node_Bottom")) {
        bottom->setPositionY(0.f);
        bottom->setLocalZOrder(1);
    }
    if (ImageView* bg = initImageView(root, "Img_Bg")) {
        const Size size = bg->getContentSize();
        // The larger ratio makes the picture cover the window without distortion. A 750 x 1334
        // picture in a 750 x 1600 window has ratios 1 and about 1.2, so it is scaled by 1.2 and
        // overflows sideways. The size check avoids a division by zero.
        if (size.width > 0.f && size.height > 0.f) bg->setScale(std::max(win.width / size.width, win.height / size.height));
    }
    if (Node* coinStar = seekNodeByName(root, "Node_CoinStar")) {
        if (auto* topBg = dynamic_cast<ImageView*>(seekNodeByName(coinStar, "Img_TopBg"))) {
            const Size size = topBg->getContentSize();
            topBg->setContentSize({size.width, size.height + notch});
        }
    }
}

// The engine:: prefix is needed: without it the name would find this method again and recurse
// without end.
Node* UIHelper::seekNodeByName(Node* root, const std::string& name) { return engine::seekNodeByName(root, name); }

void UIHelper::playClickSound(const std::string& sound)
{
    // A button made without a sound stays silent rather than asking for a file called "".
    if (sound.empty()) return;
    AudioManager::getInstance().playAudio(sound, false, -1);
}

// Finds a picture, shows it and, given a callback, makes it clickable. Without a callback its
// touch settings stay as the layout has them. Unlike initBtnImageView() it has no press effect and
// does not consult the button-enabled flag. Null when the name is missing or is not an image.
ImageView* UIHelper::initImageView(Node* root, const std::string& name, ClickCallback onClick, bool swallowTouches,
                                   const std::string& sound)
{
    auto* view = dynamic_cast<ImageView*>(seekNodeByName(root, name));
    if (!view) return nullptr;
    view->setVisible(true);
    if (onClick) {
        view->setTouchEnabled(true);
        view->setSwallowTouches(swallowTouches);
        view->addClickEventListener([this, onClick = std::move(onClick), sound](Ref* sender) {
            // The finger was dragging a list, not tapping this picture.
            if (GDataManager::getInstance().getIsScrollviewScroll()) return;
            playClickSound(sound);
            onClick(sender);
        });
    }
    return view;
}

ImageView* UIHelper::initBtnImageView(Node* root, const std::string& name, ClickCallback onClick, const std::string& sound,
                                      ClickAction action)
{
    auto* view = dynamic_cast<ImageView*>(seekNodeByName(root, name));
    if (!view) return nullptr;
    view->setVisible(true);
    if (onClick) {
        view->setTouchEnabled(true);
        // Captured once: a button whose scale pulses later comes back to this on every press.
        const float scaleX = view->getScaleX();
        const float scaleY = view->getScaleY();
        view->addTouchEventListener(
            [this, onClick = std::move(onClick), action, scaleX, scaleY, sound](Ref* sender, TouchEventType type) {
                onImageClickCallback(sender, type, onClick, action, scaleX, scaleY, sound);
            });
    }
    return view;
}

// Runs one press through its phases. Each phase except Moved first stops the press action and
// restores the resting scale, so quick repeated taps cannot add up to an ever smaller button.
void UIHelper::onImageClickCallback(Ref* sender, TouchEventType type, const ClickCallback& onClick, ClickAction action,
                                    float scaleX, float scaleY, const std::string& sound)
{
    // While buttons are disabled every phase is dropped, not only the final tap.
    if (!GDataManager::getInstance().getBtnClickEnable()) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    switch (type) {
    case TouchEventType::Began:
        button->stopActionByTag(PressActionTag);
        button->setScale(scaleX, scaleY);
        if (action == ClickAction::Scale) {
            // The target is relative to the resting scale: with a PressScale of 0.9, a button
            // resting at 0.5 would shrink to 0.45. The tag lets later phases stop this action
            // alone and leave others on the button running.
            Action* press = ScaleTo::create(PressDuration, PressScale * scaleX, PressScale * scaleY);
            press->setTag(PressActionTag);
            button->runAction(press);
        }
        break;
    case TouchEventType::Moved: break;
    case TouchEventType::Ended: {
        // The callback may replace the screen and drop the button.
        RefPtr<Ref> keep(sender);
        button->stopActionByTag(PressActionTag);
        button->setScale(scaleX, scaleY);
        playClickSound(sound);
        // Called last, when the button is already back at rest and the sound has started, because
        // the screen may be gone afterwards.
        if (onClick) onClick(sender);
        break;
    }
    case TouchEventType::Cancelled:
        // A shrink still running would carry on past the restored scale.
        button->stopActionByTag(PressActionTag);
        button->setScale(scaleX, scaleY);
        break;
    }
}

// Requests nest: after two disables, one enable leaves the count at 1 and touches stay blocked
// until the second. Blocking works twice over, through the flag that buttons check and through a
// full-window node that swallows touches for everything else.
void UIHelper::setTouchEnable(bool enable)
{
    m_disabledTouchCount += enable ? -1 : 1;
    GDataManager::getInstance().setBtnClickEnable(m_disabledTouchCount < 1);
    Scene* scene = Director::getInstance().getRunningScene();
    if (m_disabledTouchCount <= 0) {
        // A surplus enable would leave -1, and the next disable would then only reach 0 and block
        // nothing.
        m_disabledTouchCount = 0;
        if (scene) scene->removeChildByTag(TouchBlockerTag, true);
        return;
    }
    // One blocker serves any number of nested requests. With no scene running, only the flag takes
    // effect.
    if (!scene || scene->getChildByTag(TouchBlockerTag)) return;
    // The picture is all but invisible: before any screen has loaded its atlas the blocker goes
    // without it, and still covers the window and takes every touch.
    ImageView* blocker = ImageView::create();
    blocker->loadTexture(SpriteFrameCache::getInstance().getSpriteFrameByName(TouchBlockerImage));
    blocker->setTouchEnabled(true);
    blocker->setSwallowTouches(true);
    blocker->setScale9Enabled(true);
    blocker->setCapInsets(Rect(4.f, 4.f, 1.f, 1.f));
    const Size win = Director::getInstance().getWinSize();
    blocker->setContentSize(win);
    blocker->setPosition(win.width / 2.f, win.height / 2.f);
    scene->addChild(blocker, TouchBlockerZOrder, TouchBlockerTag);
}

// Finds a label and prepares it for translated text: Shrink keeps a longer string inside the
// label's box. An outline decides the font first, whatever the language; a plain label keeps the
// layout's font only when LanguageId is 0.
Text* UIHelper::initText(Node* root, const std::string& name)
{
    auto* label = dynamic_cast<Text*>(seekNodeByName(root, name));
    if (!label) return nullptr;
    label->setOverflow(Text::Overflow::Shrink);
    // Outlined labels are captions and titles: bold in every language, as the English pictures
    // are. The layouts' own font covers English only.
    if (label->getOutlineSize() > 0) label->setFontName(engine::FontLibrary::SystemBoldFont);
    else if (LocalDataManager::getInstance().getCurUserData().LanguageId != 0) label->setFontName("");
    return label;
}

// Walks the whole tree, because a layout may hold several nodes with these names and each one has
// to be switched. The language is still returned when root is null.
bool UIHelper::showLanguageNodes(Node* root)
{
    const bool english = LocalDataManager::getInstance().getCurUserData().LanguageId == 0;
    const std::function<void(Node*)> walk = [&](Node* node) {
        if (node->getName() == "Node_EN") node->setVisible(english);
        if (node->getName() == "Node_Other") node->setVisible(!english);
        for (Node* child : node->getChildren()) walk(child);
    };
    if (root) walk(root);
    return english;
}

// Sets a view's picture, or hides the view when the name is empty. A later call with a real name
// does not show it again, so the caller has to make it visible.
void UIHelper::loadImageTexture(ImageView* view, const std::string& file, bool adaptSize, TextureResType kind)
{
    if (!view) return;
    if (file.empty()) {
        view->setVisible(false);
        return;
    }
    view->loadTexture(file, kind);
    if (!adaptSize) return;
    // This sprite is never added to a scene; it is loaded only to measure the picture.
    Sprite* sprite = nullptr;
    if (kind == TextureResType::Plist) {
        sprite = createSpriteByFrameName(file);
    } else {
        sprite = Sprite::create(file);
    }
    if (!sprite) return;
    // The view must stop following its texture's size, or the size set below would not hold. At a
    // content scale factor of 2, a sprite of 50 x 20 gives the view 100 x 40.
    view->ignoreContentAdaptWithSize(false);
    const Size size = sprite->getContentSize();
    const float csf = Director::getInstance().getContentScaleFactor();
    view->setContentSize({size.width * csf, size.height * csf});
}

Sprite* UIHelper::createSpriteByFrameName(const std::string& frame)
{
    SpriteFrame* spriteFrame = SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    return spriteFrame ? Sprite::createWithSpriteFrame(spriteFrame) : nullptr;
}

// Plays a clip in place of whatever the target is doing. If the target or the timeline is missing,
// the callback is never called, so nothing essential should wait for it without a check.
void UIHelper::playStudioAnimation(Node* target, const std::string& file, const std::string& clip, bool loop,
                                   std::function<void()> callback)
{
    if (!target) return;
    ActionTimeline* timeline = LayoutReader::createTimeline(file);
    if (!timeline) return;
    // Ends every action on the target, not just an earlier clip. It comes after the load, so a
    // file that fails to load leaves the running ones alone.
    target->stopAllActions();
    target->runAction(timeline);
    // Clips are decoration or feedback: a player who asked for less motion gets them calm.
    timeline->setCalmWhile(&AccessibilitySettings::getReducedMotion);
    timeline->play(clip, loop);
    if (callback) timeline->setLastFrameCallFunc(std::move(callback));
}

// The table becomes a child of the panel, which is used unchecked and so must not be null.
TableView* UIHelper::addVerticalTableView(Node* panel, TableViewDataSource* source, TableViewDelegate* delegate,
                                          const Size& viewSize)
{
    TableView* table = TableView::create(source, viewSize);
    table->setDirection(ScrollView::Direction::Vertical);
    table->setDelegate(delegate);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    panel->addChild(table);
    return table;
}

void UIHelper::raiseTopOverBottom(Node* root)
{
    Node* top = seekNodeByName(root, "Node_Top");
    Node* bottom = seekNodeByName(root, "Node_Bottom");
    // After screenAdaptation() has given "Node_Bottom" order 1, the top gets 2. If either node is
    // missing, nothing changes.
    if (top && bottom) top->setLocalZOrder(bottom->getLocalZOrder() + 1);
}

ImageView* UIHelper::scale9FullScreen(Node* root, const std::string& name, bool visible)
{
    ImageView* image = initImageView(root, name);
    if (!image) return nullptr;
    // Has to follow initImageView(), which makes every picture it finds visible.
    image->setVisible(visible);
    const Size win = Director::getInstance().getWinSize();
    image->setPosition(win.width / 2.f, win.height / 2.f);
    image->setContentSize(win);
    return image;
}

ImageView* UIHelper::scale9MaskImg(Node* root, bool visible) { return scale9FullScreen(root, "Img_Mask", visible); }

ImageView* UIHelper::scale9TouchMaskImg(Node* root, bool visible) { return scale9FullScreen(root, "Img_TouchMask", visible); }

// Placed at the origin instead of the window's centre, for a mask anchored at its lower left
// corner. It is left visible.
ImageView* UIHelper::scale9CornerMaskImg(Node* root)
{
    ImageView* mask = initImageView(root, "Img_Mask");
    if (!mask) return nullptr;
    mask->setPosition(0.f, 0.f);
    mask->setContentSize(Director::getInstance().getWinSize());
    return mask;
}

// Stretches the bar's backgrounds in width only. Insets take the height in points, while the
// content size needs it multiplied back: at a factor of 2, a height of 40 becomes 20 for the
// insets and 40 again for the size.
void UIHelper::scale9CoinStarBg(Node* root)
{
    const float csf = Director::getInstance().getContentScaleFactor();
    if (ImageView* topBg = initImageView(root, "Img_TopBg")) {
        const Size size = contentSizeInPoints(*topBg);
        topBg->setScale9Enabled(true);
        // Only the 2-wide strip that starts 20 from the left is stretched, so the ends keep their
        // shape however wide the window is.
        topBg->setCapInsets(Rect(20.f, 0.f, 2.f, size.height));
        topBg->setContentSize({Director::getInstance().getWinSize().width, size.height * csf});
    }
    for (const char* name : {"Img_CoinBg", "Img_StarBg"}) {
        ImageView* counterBg = initImageView(root, name);
        if (!counterBg) continue;
        const Size size = contentSizeInPoints(*counterBg);
        counterBg->setScale9Enabled(true);
        counterBg->setCapInsets(Rect(15.f, 0.f, 150.f, size.height));
        counterBg->setContentSize({170.f, size.height * csf});
    }
}

// Gives the frame's three pictures fixed sizes by stretching a small patch at their middle. A
// missing piece is logged and the remaining ones are still sized.
void UIHelper::scale9GetCoinFrame(Node* root)
{
    if (!root) return;
    struct Piece {
        const char* name;
        Size size; // a zero height keeps the picture's own
        bool fullHeightCaps;
    };
    for (const Piece& piece : {Piece{"Img_Bg1", {585.f, 580.f}, false}, Piece{"Img_Bg2", {565.f, 440.f}, false},
                               Piece{"Img_TitleBg", {415.f, 0.f}, true}}) {
        ImageView* image = initImageView(root, piece.name);
        if (!image) {
            logError("The get-coin frame has no '%s'", piece.name);
            continue;
        }
        const Size size = contentSizeInPoints(*image);
        image->setScale9Enabled(true);
        // A 100 x 60 picture gets the patch (45, 25, 10, 10) and grows both ways from its centre.
        // With full-height caps it is (45, 0, 10, 60), which stretches in width alone and suits
        // the title, whose height is kept.
        image->setCapInsets(piece.fullHeightCaps ? Rect(size.width / 2.f - 5.f, 0.f, 10.f, size.height)
                                                 : Rect(size.width / 2.f - 5.f, size.height / 2.f - 5.f, 10.f, 10.f));
        image->setContentSize({piece.size.width, piece.size.height > 0.f ? piece.size.height : size.height});
    }
}

} // namespace melodrift
