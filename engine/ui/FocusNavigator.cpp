// A button is reachable when, of the swallowing widgets and listeners a tap at its centre would
// hit, it is the front-most: a pop-up's mask hides what lies under it, as it does from a finger.
#include "engine/ui/FocusNavigator.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchCover.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Above everything a scene adds, so the frame is never hidden under a pop-up.
constexpr int kFrameZOrder = 1 << 20;

Vec2 centreOf(const Node* node)
{
    const Rect box = worldBox(node);
    return Vec2(box.getMidX(), box.getMidY());
}

// The scroll view a button lies in, if any.
ScrollView* listOf(const Node* node)
{
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (auto* list = dynamic_cast<ScrollView*>(p)) return list;
    return nullptr;
}

// Whether a wheel notch that way (positive: towards the top) would move the list.
bool canTurn(const ScrollView& list, float towardsTop)
{
    const float offset = list.getContentOffset().y;
    return towardsTop > 0.f ? offset > list.minContainerOffset().y + 0.5f : offset < list.maxContainerOffset().y - 0.5f;
}

} // namespace

FocusNavigator& FocusNavigator::getInstance()
{
    static FocusNavigator navigator;
    return navigator;
}

void FocusNavigator::attach()
{
    detach();
    m_keys = EventListenerKeyboard::create();
    m_keys->onKeyPressed = [this](KeyCode code) {
        if (isPadButton(code)) onPadButton(code);
        else onKey(code);
    };
    // Before the scenes' listeners, so a press that changes the screen is seen once.
    EventDispatcher::getInstance().addEventListenerWithFixedPriority(m_keys.get(), -10);
    m_frameListener = Director::getInstance().addFrameListener([this](float) { update(); });
}

void FocusNavigator::detach()
{
    if (m_keys) EventDispatcher::getInstance().removeEventListener(m_keys.get());
    m_keys = nullptr;
    if (m_frameListener) Director::getInstance().removeFrameListener(m_frameListener);
    m_frameListener = 0;
    hideFocus();
    m_focused = WeakRef<Widget>();
    m_frame = nullptr;
}

void FocusNavigator::setFramePicture(const std::string& spriteFrame, const Rect& capInsets)
{
    m_picture = spriteFrame;
    m_capInsets = capInsets;
}

void FocusNavigator::setStandAside(Node* owner, std::function<bool()> standAside)
{
    m_owner = WeakRef<Node>(owner);
    m_standAside = std::move(standAside);
}

void FocusNavigator::setKeysAside(Node* owner, std::function<bool()> keysAside)
{
    m_keysOwner = WeakRef<Node>(owner);
    m_keysAside = std::move(keysAside);
}

bool FocusNavigator::onKey(KeyCode code)
{
    const Node* owner = m_keysOwner.get();
    if (owner && owner->isRunning() && m_keysAside && m_keysAside()) return false;
    switch (code) {
    case KeyCode::Up: return onPadButton(KeyCode::PadUp);
    case KeyCode::Down: return onPadButton(KeyCode::PadDown);
    case KeyCode::Left: return onPadButton(KeyCode::PadLeft);
    case KeyCode::Right: return onPadButton(KeyCode::PadRight);
    case KeyCode::Enter: return onPadButton(KeyCode::PadA);
    default: return false;
    }
}

bool FocusNavigator::standsAside() const
{
    const Node* owner = m_owner.get();
    return owner && owner->isRunning() && m_standAside && m_standAside();
}

std::vector<Widget*> FocusNavigator::reachableButtons() const
{
    const Size win = Director::getInstance().getWinSize();
    std::vector<Widget*> reachable;
    for (const auto& listener : EventDispatcher::getInstance().nodeTouchListenersFrontToBack()) {
        auto* button = dynamic_cast<Widget*>(listener->getSceneGraphNode());
        if (!button || !button->isTouchEnabled() || !button->isShown() || !button->hasTouchHandlers()) continue;
        const Vec2 centre = centreOf(button);
        if (centre.x < 0.f || centre.y < 0.f || centre.x > win.width || centre.y > win.height) continue;
        if (button->hitTest(centre) && !isTouchCoveredAt(button, centre)) reachable.push_back(button);
    }
    return reachable;
}

Widget* FocusNavigator::getFocused() const
{
    Widget* focused = m_focused.get();
    if (!focused) return nullptr;
    const std::vector<Widget*> reachable = reachableButtons();
    return std::find(reachable.begin(), reachable.end(), focused) != reachable.end() ? focused : nullptr;
}

ImageView* FocusNavigator::getFrame() const
{
    return m_frame && m_frame->isVisible() && m_frame->getParent() ? m_frame.get() : nullptr;
}

bool FocusNavigator::onPadButton(KeyCode code)
{
    if (standsAside()) return false;
    switch (code) {
    case KeyCode::PadUp: move(Vec2(0.f, 1.f)); return true;
    case KeyCode::PadDown: move(Vec2(0.f, -1.f)); return true;
    case KeyCode::PadLeft: move(Vec2(-1.f, 0.f)); return true;
    case KeyCode::PadRight: move(Vec2(1.f, 0.f)); return true;
    case KeyCode::PadA: {
        Widget* focused = getFocused();
        // The first press only shows where the focus is.
        if (!focused || !m_shown) {
            move(Vec2());
            return true;
        }
        const Vec2 centre = centreOf(focused);
        InputQueue& input = InputQueue::getInstance();
        input.push(TouchEvent{TouchPhase::Began, kPressTouchId, centre, 0.0});
        input.push(TouchEvent{TouchPhase::Ended, kPressTouchId, centre, 0.0});
        return true;
    }
    case KeyCode::PadB: {
        InputQueue& input = InputQueue::getInstance();
        input.push(KeyEvent{KeyCode::Back, true, 0.0});
        input.push(KeyEvent{KeyCode::Back, false, 0.0});
        return true;
    }
    default: return false;
    }
}

void FocusNavigator::move(Vec2 direction)
{
    const std::vector<Widget*> reachable = reachableButtons();
    if (reachable.empty()) return;
    Widget* focused = getFocused();
    Widget* next = nullptr;
    if (!focused || !m_shown) {
        // The first focus of a screen: the top-left button, as a page is read.
        next = *std::min_element(reachable.begin(), reachable.end(), [](Widget* a, Widget* b) {
            const Vec2 ca = centreOf(a), cb = centreOf(b);
            return std::round(ca.y) != std::round(cb.y) ? ca.y > cb.y : ca.x < cb.x;
        });
    } else if (direction.x != 0.f || direction.y != 0.f) {
        // The nearest button that way, a step sideways weighing twice a step ahead.
        const Vec2 from = centreOf(focused);
        float best = std::numeric_limits<float>::max();
        for (Widget* button : reachable) {
            if (button == focused) continue;
            const Vec2 to = centreOf(button) - from;
            const float ahead = to.x * direction.x + to.y * direction.y;
            const float aside = std::fabs(to.x * direction.y - to.y * direction.x);
            if (ahead < 1.f) continue;
            const float score = ahead + 2.f * aside;
            if (score < best) {
                best = score;
                next = button;
            }
        }
    }
    if (ScrollView* list = focused && direction.y != 0.f ? listOf(focused) : nullptr) {
        // The list's last button on screen that way: the list turns a wheel notch rather than
        // the focus leaving it while it has more, and the next press finds what came in.
        if ((!next || listOf(next) != list) && canTurn(*list, direction.y)) {
            InputQueue::getInstance().push(ScrollEvent{centreOf(focused), direction.y, 0.0});
            next = focused;
        }
    }
    if (!next) next = focused;
    m_focused = WeakRef<Widget>(next);
    m_shown = next != nullptr;
    update();
}

void FocusNavigator::hideFocus()
{
    m_shown = false;
    if (m_frame) m_frame->setVisible(false);
}

void FocusNavigator::update()
{
    Widget* focused = m_shown && !standsAside() ? getFocused() : nullptr;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!focused || !scene) {
        if (m_frame) m_frame->setVisible(false);
        return;
    }
    if (!m_frame) {
        SpriteFrame* picture = m_picture.empty() ? nullptr : SpriteFrameCache::getInstance().getSpriteFrameByName(m_picture);
        if (!picture) return;
        m_frame = ImageView::create();
        m_frame->setName(kFrameName);
        m_frame->loadTexture(picture);
        m_frame->setScale9Enabled(true);
        m_frame->setCapInsets(m_capInsets);
    }
    if (m_frame->getParent() != scene) {
        m_frame->removeFromParent();
        scene->addChild(m_frame.get(), kFrameZOrder);
    }
    const Rect box = worldBox(focused);
    m_frame->setContentSize(Size(box.size.width + 2.f * kFrameMargin, box.size.height + 2.f * kFrameMargin));
    m_frame->setPosition(scene->convertToNodeSpace(Vec2(box.getMidX(), box.getMidY())));
    m_frame->setVisible(true);
}

} // namespace engine
