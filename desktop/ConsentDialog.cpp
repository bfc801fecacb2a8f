// Layout and touch handling of the consent dialog.
#include "desktop/ConsentDialog.h"

#include "desktop/HostOverlay.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

namespace desktop {

// Puts the dialog up and returns at once; the answer arrives later through `done`, called from
// choose(). After addChild the overlay root keeps the dialog alive, until choose() removes it.
void ConsentDialog::show(std::function<void(int level)> done)
{
    auto* dialog = new ConsentDialog();
    if (!dialog->initDialog(std::move(done))) {
        delete dialog;
        return;
    }
    dialog->autorelease();
    hostOverlayRoot()->addChild(dialog, 20);
}

// Lays everything out from the window size. The panel is 80% of the width, 600 high and centred:
// in a window of 720 by 1280 it is 576 wide and reaches from 340 to 940. The two buttons are kept
// in members because onEnter() tests touches against them.
bool ConsentDialog::initDialog(std::function<void(int)> done)
{
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 160), win.width, win.height)) return false;
    setName("Layer_Consent");
    m_done = std::move(done);
    const engine::Size panelSize(win.width * 0.8f, 600.f);
    const float panelBottom = (win.height - panelSize.height) * 0.5f;
    const float panelTop = panelBottom + panelSize.height;
    engine::SpriteFrame* panelFrame = hostFrame("ad_img_consent_bg.png");
    if (panelFrame) {
        engine::ImageView* panel = engine::ImageView::create();
        panel->loadTexture(panelFrame);
        panel->setScale9Enabled(true);
        const engine::Size frameSize = panelFrame->getOriginalSize();
        // Leaves a 10 by 10 patch in the middle of the frame to stretch, so the corners keep their
        // shape. A frame of 100 by 80 gets its patch at 45, 35.
        panel->setCapInsets({frameSize.width / 2 - 5, frameSize.height / 2 - 5, 10, 10});
        panel->setContentSize(panelSize);
        panel->setName("Img_ConsentPanel");
        panel->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(panel);
    } else {
        engine::LayerColor* panel =
            engine::LayerColor::create(engine::Color4B(245, 245, 250, 255), panelSize.width, panelSize.height);
        panel->setName("Img_ConsentPanel");
        // The plain layer is placed by its lower left corner, unlike the picture above, which is
        // placed by its middle. For a 576-wide panel in a 720-wide window that corner is at x 72.
        panel->setPosition((win.width - panelSize.width) * 0.5f, panelBottom);
        addChild(panel);
    }
    // The icon is optional; the texts and buttons are placed from the panel's edges and do not
    // move without it.
    if (engine::SpriteFrame* iconFrame = hostFrame("ad_img_consent_icon.png")) {
        engine::Sprite* icon = engine::Sprite::createWithSpriteFrame(iconFrame);
        icon->setPosition(win.width * 0.5f, panelTop - 20.f - icon->getContentSize().height * 0.5f);
        addChild(icon);
    }
    // The buttons are placed a quarter of the panel's width to either side of the middle. With a
    // 576-wide panel in a 720-wide window each is 230.4 wide, with reject at x 216 and accept at x
    // 504.
    const engine::Size buttonSize(panelSize.width * 0.4f, 100.f);
    const float buttonY = panelBottom + 90.f;
    m_accept = makeHostButton("ImgBtn_ConsentAccept", engine::Color4B(60, 160, 90, 255), buttonSize,
                              {win.width * 0.5f + panelSize.width * 0.25f, buttonY});
    m_reject = makeHostButton("ImgBtn_ConsentReject", engine::Color4B(150, 150, 160, 255), buttonSize,
                              {win.width * 0.5f - panelSize.width * 0.25f, buttonY});
    // The label is a child of the button, so its position is counted within the button and not on
    // the screen.
    m_accept->addChild(makeHostLabel("Text_Accept", "Accept", 36.f, {buttonSize.width * 0.5f, buttonSize.height * 0.5f},
                                     engine::Color4B(255, 255, 255, 255)));
    m_reject->addChild(makeHostLabel("Text_Reject", "Reject", 36.f, {buttonSize.width * 0.5f, buttonSize.height * 0.5f},
                                     engine::Color4B(255, 255, 255, 255)));
    addChild(m_accept);
    addChild(m_reject);
    engine::Text* body =
        makeHostLabel("Text_ConsentBody",
                      "Melodrift and its ad partners would like to use data from this device "
                      "to choose the ads you see.",
                      30.f, {win.width * 0.5f, panelBottom + panelSize.height * 0.42f}, engine::Color4B(40, 40, 50, 255));
    // The text gets a fixed area instead of one that follows its length, so the long sentence
    // wraps inside the panel. With a 576-wide panel the area is 496 wide.
    body->ignoreContentAdaptWithSize(false);
    body->setTextAreaSize({panelSize.width - 80.f, 200.f});
    body->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    addChild(body);
    addChild(makeHostLabel("Text_ConsentTitle", "Your privacy", 44.f, {win.width * 0.5f, panelTop - 190.f},
                           engine::Color4B(20, 20, 30, 255)));
    return true;
}

void ConsentDialog::onEnter()
{
    engine::LayerColor::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims every touch, on a button or not, so that nothing beneath the dialog receives it.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    // The choice is made by where the finger lifts. Lifting it anywhere else does nothing, and the
    // dialog stays up until one of the buttons is hit.
    listener->onTouchEnded = [this](engine::Touch* touch) {
        if (hitsNode(m_accept, touch->getLocation())) choose(kAcceptLevel);
        else if (hitsNode(m_reject, touch->getLocation())) choose(kRejectLevel);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
}

void ConsentDialog::choose(int level)
{
    // Removing the dialog from its parent may drop the last reference to it, so this one keeps it
    // alive until the function returns.
    engine::RefPtr<ConsentDialog> self(this);
    // Taken out of the member first, so the callback runs from a local after the dialog has left
    // the scene. It may then put up something new without this dialog in the way.
    auto done = std::move(m_done);
    removeFromParent();
    if (done) done(level);
}

} // namespace desktop
