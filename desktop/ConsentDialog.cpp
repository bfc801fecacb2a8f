// Layout and touch handling of the consent dialog.
#include "desktop/ConsentDialog.h"

#include "desktop/HostOverlay.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace desktop {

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

bool ConsentDialog::initDialog(std::function<void(int)> done)
{
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 160), win.width, win.height)) return false;
    setName("Layer_Consent");
    m_done = std::move(done);
    const engine::Size panelSize(win.width * 0.8f, 480.f);
    engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(245, 245, 250, 255), panelSize.width,
                                                           panelSize.height);
    panel->setName("Img_ConsentPanel");
    panel->setPosition((win.width - panelSize.width) * 0.5f, (win.height - panelSize.height) * 0.5f);
    addChild(panel);
    const engine::Size buttonSize(panelSize.width * 0.4f, 100.f);
    const float buttonY = panel->getPositionY() + 90.f;
    m_accept = makeHostButton("ImgBtn_ConsentAccept", engine::Color4B(60, 160, 90, 255), buttonSize,
                              {win.width * 0.5f + panelSize.width * 0.25f, buttonY});
    m_reject = makeHostButton("ImgBtn_ConsentReject", engine::Color4B(150, 150, 160, 255), buttonSize,
                              {win.width * 0.5f - panelSize.width * 0.25f, buttonY});
    m_accept->addChild(makeHostLabel("Text_Accept", "Accept", 36.f, {buttonSize.width * 0.5f, buttonSize.height * 0.5f},
                                     engine::Color4B(255, 255, 255, 255)));
    m_reject->addChild(makeHostLabel("Text_Reject", "Reject", 36.f, {buttonSize.width * 0.5f, buttonSize.height * 0.5f},
                                     engine::Color4B(255, 255, 255, 255)));
    addChild(m_accept);
    addChild(m_reject);
    engine::Text* body = makeHostLabel("Text_ConsentBody",
                                       "Melodrift and its ad partners would like to use data from this device "
                                       "to choose the ads you see.",
                                       30.f, {win.width * 0.5f, panel->getPositionY() + panelSize.height * 0.55f},
                                       engine::Color4B(40, 40, 50, 255));
    body->ignoreContentAdaptWithSize(false);
    body->setTextAreaSize({panelSize.width - 80.f, 200.f});
    body->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    addChild(body);
    addChild(makeHostLabel("Text_ConsentTitle", "Your privacy", 44.f,
                           {win.width * 0.5f, panel->getPositionY() + panelSize.height - 60.f},
                           engine::Color4B(20, 20, 30, 255)));
    return true;
}

void ConsentDialog::onEnter()
{
    engine::LayerColor::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch) {
        if (hitsNode(m_accept, touch->getLocation())) choose(kAcceptLevel);
        else if (hitsNode(m_reject, touch->getLocation())) choose(kRejectLevel);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
}

void ConsentDialog::choose(int level)
{
    engine::RefPtr<ConsentDialog> self(this);
    auto done = std::move(m_done);
    removeFromParent();
    if (done) done(level);
}

} // namespace desktop
