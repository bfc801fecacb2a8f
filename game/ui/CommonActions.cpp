// The action builders. Optional callback steps are left out as null entries, which sequences
// skip.
#include "game/ui/CommonActions.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/ui/ParticleSystem.h"
#include "game/core/AccessibilitySettings.h"
#include "game/ui/Decoration.h"

namespace melodrift {

using namespace engine;

namespace {

CallFunc* optionalCall(const ActionCallback& callback) { return callback ? CallFunc::create(callback) : nullptr; }

float contentScale() { return Director::getInstance().getContentScaleFactor(); }

// With reduced motion a bounce or a flight becomes a cut to where it ends, at the same moment
// its movement would have got there, so callbacks keep their timing.
bool calm() { return AccessibilitySettings::getReducedMotion(); }
// A scale of zero duration still counts as an interval action, so it can stand in a sequence
// wherever the animated one would.
ActionInterval* cutTo(float scale) { return ScaleTo::create(0.f, scale); }

} // namespace

// Grows to 1.2 times the given scale and settles back in 0.1 s each way; the calm branch waits the
// same 0.2 s.
ActionInterval* CommonZoomAction(float scale)
{
    if (calm()) return Sequence::create(cutTo(scale), DelayTime::create(0.2f));
    return Sequence::create(ScaleTo::create(0.1f, 1.2f * scale), ScaleTo::create(0.1f, scale));
}

ActionInterval* CommonFadeInAction(float duration, const ActionCallback& callback)
{
    return Sequence::create({FadeIn::create(duration), optionalCall(callback)});
}

ActionInterval* CommonFadeOutAction(float duration) { return FadeOut::create(duration); }

// The calm branch makes the whole move first and then waits out the duration, so a step chained
// after it starts at its usual time.
ActionInterval* CommonMoveByAction(float duration, const Vec2& delta)
{
    if (calm()) return Sequence::create(MoveBy::create(0.f, delta), DelayTime::create(duration));
    return MoveBy::create(duration, delta);
}

// The move is relative and is not undone, so whoever runs this again on the same node has to put
// it back first, as CoinManager::showCoinCost does. With reduced motion only the fade is left.
ActionInterval* CoinCostAction()
{
    if (calm()) return FadeOut::create(0.25f);
    return Spawn::create(MoveBy::create(0.25f, Vec2(0.f, 25.f)), FadeOut::create(0.25f));
}

// The steps of 0.15, 0.08 and 0.17 s add up to the 0.40 s the calm branch waits. The node should
// start at scale 0 to be seen growing, through 1.1 and 0.9 times the scale to its rest.
ActionInterval* ShowPopupWindow(float scale, const ActionCallback& callback)
{
    if (calm()) return Sequence::create({cutTo(scale), DelayTime::create(0.40f), optionalCall(callback)});
    return Sequence::create({ScaleTo::create(0.15f, 1.1f * scale), ScaleTo::create(0.08f, 0.9f * scale),
                             ScaleTo::create(0.17f, scale), optionalCall(callback)});
}

// Swells for 0.08 s and shrinks for 0.17 s, 0.25 s in both branches. The node ends at scale 0 but
// still visible; hiding it is left to the callback.
ActionInterval* ClosePopupWindow(float scale, const ActionCallback& callback)
{
    if (calm()) return Sequence::create({cutTo(0.f), DelayTime::create(0.25f), optionalCall(callback)});
    return Sequence::create({ScaleTo::create(0.08f, 1.1f * scale), ScaleTo::create(0.17f, 0.f), optionalCall(callback)});
}

// A twinkle lasts 5 s whatever the index: index 2 waits 2 s, fades in and out for 1 s and waits 2
// s more, so stars started together stay a second apart. An index above 4 would make the last wait
// negative. The calm form repeats too, unseen because the star is already at 255; as it keeps
// running, ApplyMotionSetting can find it and bring the twinkle back.
Action* CommonStarBlinkAction(int index)
{
    const float delay = static_cast<float>(index);
    // With reduced motion the star comes on once, gently, and stays: no twinkle.
    Action* action =
        AccessibilitySettings::getReducedMotion()
            ? RepeatForever::create(Sequence::create(EaseSineOut::create(FadeTo::create(0.5f, 255)), DelayTime::create(4.5f)))
            : RepeatForever::create(Sequence::create(DelayTime::create(delay), FadeIn::create(0.5f), FadeOut::create(0.5f),
                                                     DelayTime::create(4.f - delay)));
    // The index is part of the tag, so the same star can later be given its action anew with the
    // same delay.
    action->setTag(StarBlinkTag + index);
    return action;
}

// Goes through root and everything below it. A blink found by its tag is stopped and built again,
// and the builder reads the setting afresh, so this works for switching either way; a node without
// a blink gets none.
void ApplyMotionSetting(Node* root)
{
    if (!root) return;
    for (int index = 0; index < StarBlinkSteps; ++index) {
        if (!root->getActionByTag(StarBlinkTag + index)) continue;
        root->stopActionByTag(StarBlinkTag + index);
        root->runAction(CommonStarBlinkAction(index));
    }
    if (auto* particles = dynamic_cast<ParticleSystem*>(root); particles && AccessibilitySettings::getReducedMotion())
        particles->stopSystem();
    // A copy: nothing here adds or removes children, but a stopped system may.
    const std::vector<Node*> children = root->getChildren();
    for (Node* child : children) ApplyMotionSetting(child);
}

// Swings between 1.1 and 1 in 1.5 s. The scales are absolute, so it suits a button that rests at
// scale 1; ReliveAdBtnAction takes the resting scale instead.
Action* CommonAdBtnScaleAction()
{
    return Decoration::create(RepeatForever::create(Sequence::create(ScaleTo::create(0.75f, 1.1f), ScaleTo::create(0.75f, 1.f))));
}

// The moves of 15 and 5 up and 20 down cancel out, so the node does not drift however often the
// 0.45 s round repeats.
Action* GameStartAction()
{
    return Decoration::create(RepeatForever::create(
        Sequence::create(MoveBy::create(0.05f, Vec2(0.f, 15.f)), MoveBy::create(0.05f, Vec2(0.f, 5.f)), DelayTime::create(0.15f),
                         MoveBy::create(0.05f, Vec2(0.f, -20.f)), DelayTime::create(0.15f))));
}

// Both branches reach the callback after 1.3 s: 0.6 s of bouncing, 0.4 s of rest and 0.3 s of
// flight, against 1 s and 0.3 s of waiting. The position is in the space of the star's parent. The
// final 0.28 is absolute, while the scales before it follow the content scale. The callback goes
// in without the check for an empty one, so pass a real one.
ActionInterval* GameStarOutAction(const Vec2& position, const ActionCallback& callback)
{
    const float csf = contentScale();
    if (calm()) {
        return Sequence::create(cutTo(csf), DelayTime::create(1.f), Spawn::create(MoveTo::create(0.f, position), cutTo(0.28f)),
                                DelayTime::create(0.3f), CallFunc::create(callback));
    }
    return Sequence::create(ScaleTo::create(0.15f, 1.3f * csf), ScaleTo::create(0.3f, 0.7f * csf), ScaleTo::create(0.15f, csf),
                            DelayTime::create(0.4f), Spawn::create(MoveTo::create(0.3f, position), ScaleTo::create(0.3f, 0.28f)),
                            CallFunc::create(callback));
}

// The shadow shrinks to 0.6 of its size, then grows back while it fades; 0.2625 and 0.2375 s make
// the 0.5 s of the calm fade.
ActionInterval* GameStarShadowAction()
{
    const float csf = contentScale();
    if (calm()) return Sequence::create(cutTo(csf), FadeOut::create(0.5f));
    return Sequence::create(ScaleTo::create(0.2625f, 0.6f * csf),
                            Spawn::create(ScaleTo::create(0.2375f, csf), FadeOut::create(0.2375f)));
}

// The bounces take 0.8 s, the rest 1 s and the exit 0.3 s, which gives the calm branch its 2.1 s.
// The node is left at scale 0 when the callback runs.
ActionInterval* GameBonusAction(const ActionCallback& callback)
{
    if (calm()) return Sequence::create({cutTo(1.f), DelayTime::create(2.1f), cutTo(0.f), CallFunc::create(callback)});
    return Sequence::create({ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.15f, 0.8f), ScaleTo::create(0.15f, 1.1f),
                             ScaleTo::create(0.15f, 0.9f), ScaleTo::create(0.15f, 1.f), DelayTime::create(1.f),
                             ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.15f, 0.f), CallFunc::create(callback)});
}

// The calm branch waits first and jumps afterwards, so the coin is seen at its goal only at the
// moment the flight would have ended, after 0.25 s.
ActionInterval* GameBonusCoinAction(const Vec2& position, const ActionCallback& callback)
{
    if (calm()) {
        return Sequence::create(DelayTime::create(0.25f),
                                Spawn::create(MoveTo::create(0.f, position), cutTo(0.4f * contentScale())),
                                CallFunc::create(callback));
    }
    return Sequence::create(Spawn::create(MoveTo::create(0.25f, position), ScaleTo::create(0.25f, 0.4f * contentScale())),
                            CallFunc::create(callback));
}

// Pulses once a second around the given resting scale: for 0.8 it goes up to 0.92 and back.
Action* ReliveAdBtnAction(float scale)
{
    return Decoration::create(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.15f * scale), ScaleTo::create(0.5f, scale))));
}

// Each index starts 0.25 s after the one before, so a row of buttons appears in turn. Index 2
// starts at 0.5 s and calls back at 1.1 s, in the calm branch as well, where the 0.6 s of movement
// becomes a wait.
ActionInterval* RewardTabBtnAction(int index, const ActionCallback& callback)
{
    if (calm()) {
        return Sequence::create(
            {DelayTime::create(0.25f * static_cast<float>(index)), cutTo(1.f), DelayTime::create(0.6f), optionalCall(callback)});
    }
    return Sequence::create({DelayTime::create(0.25f * static_cast<float>(index)), ScaleTo::create(0.2f, 1.2f),
                             ScaleTo::create(0.4f, 1.f), optionalCall(callback)});
}

// The second move undoes the first, so the hand comes back to its starting point in every 0.75 s
// round. The scales are absolute, so it rests at 1.
Action* NoviceRightHandAction()
{
    return Decoration::create(RepeatForever::create(Sequence::create(
        Spawn::create(MoveBy::create(0.25f, Vec2(20.f, -20.f)), ScaleTo::create(0.25f, 1.1f)),
        Spawn::create(MoveBy::create(0.25f, Vec2(-20.f, 20.f)), ScaleTo::create(0.25f, 1.f)), DelayTime::create(0.25f))));
}

} // namespace melodrift
