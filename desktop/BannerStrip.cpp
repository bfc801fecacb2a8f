// The banner strip's layout and its one touch listener.
#include "desktop/BannerStrip.h"

#include "desktop/HostOverlay.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace desktop {

// Gives back an autoreleased strip, so the caller has to add it to a parent to keep it. If the
// colour layer cannot be set up, the strip is deleted directly, as it is not yet in the
// autorelease pool, and the result is null.
BannerStrip* BannerStrip::create(float height, std::function<void()> clicked)
{
    auto* strip = new BannerStrip();
    const float width = engine::Director::getInstance().getWinSize().width;
    if (!strip->initWithColor(engine::Color4B(250, 196, 60, 255), width, height)) {
        delete strip;
        return nullptr;
    }
    strip->setName("Img_Banner");
    strip->m_clicked = std::move(clicked);
    strip->autorelease();
    // With a picture the function returns early; the plain band and its label are built only when
    // the atlas has no such frame.
    if (engine::SpriteFrame* frame = hostFrame("ad_img_banner.png")) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
        picture->setName("Img_BannerPicture");
        picture->setAnchorPoint({0.f, 0.f});
        // Made for the 720-wide design screen; wider windows stretch it.
        picture->setScaleX(width / picture->getContentSize().width);
        // Scaled apart from the width, so the picture fills the strip whatever its proportions:
        // one 100 high in a strip of 150 gets 1.5.
        picture->setScaleY(height / picture->getContentSize().height);
        strip->addChild(picture);
        return strip;
    }
    // A darker inner band, so the strip reads as an ad and not as part of the game.
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(120, 70, 20, 255), width * 0.6f, height * 0.4f);
    band->setPosition(width * 0.2f, height * 0.3f);
    strip->addChild(band);
    strip->addChild(makeHostLabel("Text_Banner", "Simulated banner", height * 0.3f, {width * 0.5f, height * 0.5f},
                                  engine::Color4B(255, 240, 210, 255)));
    return strip;
}

// Listens for touches once the strip is on the stage. A touch that begins outside is refused and
// goes on to the game; one that begins on the strip is swallowed.
void BannerStrip::onEnter()
{
    engine::LayerColor::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch) { return hitsNode(this, touch->getLocation()); };
    listener->onTouchEnded = [this](engine::Touch* touch) {
        // The finger must also lift on the strip, so sliding off it cancels the click.
        if (hitsNode(this, touch->getLocation()) && m_clicked) m_clicked();
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
}

} // namespace desktop
