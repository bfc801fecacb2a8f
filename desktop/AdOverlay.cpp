// Layout of the ad overlay, its countdown and its touch handling.
#include "desktop/AdOverlay.h"

#include "desktop/HostOverlay.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
const float kMargin = 40.f;
const float kCloseSize = 88.f;
const float kBarHeight = 16.f;
} // namespace

// The overlay comes back autoreleased, so the caller has to add it to a parent to keep it. If
// initialisation fails it is deleted here and null is returned.
AdOverlay* AdOverlay::create(float length, bool closesItself, const AdLook& look, std::function<void(bool watched)> closed)
{
    auto* overlay = new AdOverlay();
    if (!overlay->initOverlay(length, closesItself, look, std::move(closed))) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

// The order matters: initWithColor sets the content size that the add methods lay themselves out
// by, and update needs both the bar and the seconds label to exist.
bool AdOverlay::initOverlay(float length, bool closesItself, const AdLook& look, std::function<void(bool)> closed)
{
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (!initWithColor(engine::Color4B(10, 10, 14, 255), win.width, win.height)) return false;
    setName("Layer_AdOverlay");
    m_length = length;
    m_closesItself = closesItself;
    m_onClosed = std::move(closed);
    addPicture(look);
    addCountdown();
    addCloseButton();
    m_secondsLeft =
        makeHostLabel("Text_AdCountdown", "", 40.f, {kMargin + kCloseSize * 0.5f, win.height - kMargin - kCloseSize * 0.5f},
                      engine::Color4B(240, 240, 240, 255));
    addChild(m_secondsLeft);
    // Shows the starting state at once, a full bar and the whole number of seconds, rather than an
    // empty label until the first scheduled update.
    update(0.f);
    return true;
}

// Uses the creative's picture when the host has a frame for it, otherwise a plain panel in the
// ad's colour with its title. Both carry the same node name, so a lookup by name works either way.
// The badge and the reward note go only with the picture.
void AdOverlay::addPicture(const AdLook& look)
{
    const engine::Size win = getContentSize();
    const engine::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    if (engine::SpriteFrame* frame = hostFrame(look.creative)) {
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
        picture->setName("Img_AdPicture");
        picture->setPosition(centre);
        addChild(picture);
        if (engine::SpriteFrame* badge = hostFrame("ad_img_badge.png")) {
            engine::Sprite* corner = engine::Sprite::createWithSpriteFrame(badge);
            const engine::Size size = picture->getContentSize();
            // The badge is a child of the picture, so it is placed in the picture's own
            // coordinates, 12 points in from the top right corner. On a 600-point-wide picture a
            // 60-point badge is centred at x = 600 - 30 - 12 = 558.
            corner->setPosition(size.width - corner->getContentSize().width * 0.5f - 12.f,
                                size.height - corner->getContentSize().height * 0.5f - 12.f);
            picture->addChild(corner);
        }
        if (look.rewarded) {
            if (engine::SpriteFrame* note = hostFrame("ad_img_reward.png")) {
                engine::Sprite* reward = engine::Sprite::createWithSpriteFrame(note);
                reward->setName("Img_AdReward");
                reward->setPosition(centre.x, centre.y - picture->getContentSize().height * 0.5f - 60.f);
                addChild(reward);
            }
        }
        return;
    }
    // In a 720 x 1280 window the panel is 640 x 768 with its corner at (40, 256), leaving a fifth
    // of the height free above and below.
    engine::LayerColor* picture =
        engine::LayerColor::create(engine::Color4B(look.color, 255), win.width - 2 * kMargin, win.height * 0.6f);
    picture->setName("Img_AdPicture");
    picture->setPosition(kMargin, win.height * 0.2f);
    picture->addChild(makeHostLabel("Text_AdTitle", look.title, 48.f,
                                    {picture->getContentSize().width * 0.5f, picture->getContentSize().height * 0.5f},
                                    engine::Color4B(255, 255, 255, 255)));
    addChild(picture);
}

void AdOverlay::addCountdown()
{
    const engine::Size win = getContentSize();
    // Two bar heights under the panel's lower edge: at a height of 1280 that is 256 - 32 = 224, so
    // the 16-point bar ends at 240 with a 16-point gap above it.
    const engine::Vec2 origin(kMargin, win.height * 0.2f - 2 * kBarHeight);
    engine::SpriteFrame* track = hostFrame("ad_img_bar_bg.png");
    engine::SpriteFrame* fill = hostFrame("ad_img_bar.png");
    if (track && fill) {
        engine::Sprite* back = engine::Sprite::createWithSpriteFrame(track);
        back->setAnchorPoint({0.f, 0.f});
        back->setPosition(origin);
        addChild(back);
        m_countdown = engine::Sprite::createWithSpriteFrame(fill);
        // Anchored at its left end, the fill shrinks towards the left when update scales it, and
        // stays lined up with the track.
        m_countdown->setAnchorPoint({0.f, 0.f});
    } else {
        m_countdown = engine::LayerColor::create(engine::Color4B(240, 240, 240, 255), win.width - 2 * kMargin, kBarHeight);
    }
    m_countdown->setName("Node_AdCountdown");
    m_countdown->setPosition(origin);
    addChild(m_countdown);
}

void AdOverlay::addCloseButton()
{
    const engine::Size win = getContentSize();
    const engine::Vec2 centre(win.width - kMargin - kCloseSize * 0.5f, win.height - kMargin - kCloseSize * 0.5f);
    if (engine::SpriteFrame* frame = hostFrame("ad_btn_close.png")) {
        engine::Sprite* button = engine::Sprite::createWithSpriteFrame(frame);
        button->setName("ImgBtn_AdClose");
        button->setPosition(centre);
        // Kept for the touch listener, which tests releases against this node whichever way the
        // button was made.
        m_closeButton = button;
        addChild(button);
        return;
    }
    m_closeButton = makeHostButton("ImgBtn_AdClose", engine::Color4B(200, 200, 200, 255), {kCloseSize, kCloseSize}, centre);
    // A cross on the button, two bars turned either way.
    for (float angle : {45.f, -45.f}) {
        engine::LayerColor* bar = engine::LayerColor::create(engine::Color4B(30, 30, 30, 255), kCloseSize * 0.7f, 8.f);
        bar->setAnchorPoint({0.5f, 0.5f});
        bar->setPosition(kCloseSize * 0.5f, kCloseSize * 0.5f);
        bar->setRotation(angle);
        m_closeButton->addChild(bar);
    }
    addChild(m_closeButton);
}

void AdOverlay::onEnter()
{
    engine::LayerColor::onEnter();
    scheduleUpdate();
    // Every touch stops here while the ad is up; a release on the close button closes it.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming every touch is what brings its release to the handler below. Only the release point
    // is tested, so a press may start elsewhere and slide onto the button.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch) {
        if (hitsNode(m_closeButton, touch->getLocation())) close();
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
}

float AdOverlay::getRemaining() const { return std::max(0.f, m_length - m_elapsed); }

void AdOverlay::update(float dt)
{
    if (m_closed) return;
    m_elapsed += dt;
    // A zero length would divide by zero, so the bar is simply empty then. getRemaining stops at
    // 0, which keeps a late frame from giving a negative scale.
    m_countdown->setScaleX(m_length > 0.f ? getRemaining() / m_length : 0.f);
    // Rounds up, so 2.4 seconds left reads 3. The small tolerance absorbs float error: 3.00005
    // left still reads 3, not 4.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(getRemaining() - 1e-4f)));
    // The text is set only when the number changes, not on each frame.
    if (m_secondsLeft->getString() != seconds) m_secondsLeft->setString(seconds);
    // Must stay last: close may release the final reference to this node, so no member may be
    // touched after it.
    if (m_closesItself && m_elapsed >= m_length - 1e-4f) close();
}

// Reached from the close button and from update; the flag, set before anything else happens, lets
// the report go out only once. Whether the ad counts as watched depends on elapsed time, not on
// who closed it: a 5-second ad closed at 3 seconds reports false, and at 5 seconds true.
void AdOverlay::close()
{
    if (m_closed) return;
    m_closed = true;
    const bool watched = m_elapsed >= m_length - 1e-4f;
    // Keep this node alive through the report, which may show the next ad.
    engine::RefPtr<AdOverlay> self(this);
    // The callback is moved to a local and the overlay leaves its parent before the call, so an ad
    // shown from inside the callback does not share the scene with this one.
    auto closed = std::move(m_onClosed);
    removeFromParent();
    if (closed) closed(watched);
}

} // namespace desktop
