// The game's recurring animations, built in one place so every screen uses the same timings:
// pop-ups opening and closing, twinkling stars, coin costs, hints and the play scene's effects.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace engine {
class Node;
} // namespace engine

namespace melodrift {

using ActionCallback = std::function<void()>;

// Each returns a new action for the caller to run; a callback step is added only for a
// non-empty callback unless noted. With reduced motion the bounces and flights among them cut
// to where they end, at the moment they would have got there, with their callbacks as timed.
engine::ActionInterval* CommonZoomAction(float scale);
engine::ActionInterval* CommonFadeInAction(float duration, const ActionCallback& callback);
engine::ActionInterval* CommonFadeOutAction(float duration);
engine::ActionInterval* CommonMoveByAction(float duration, const engine::Vec2& delta);
engine::ActionInterval* CoinCostAction();
// 0.40 s in all.
engine::ActionInterval* ShowPopupWindow(float scale, const ActionCallback& callback);
engine::ActionInterval* ClosePopupWindow(float scale, const ActionCallback& callback);
// A 5-second cycle; stars given 0, 1, 2 twinkle one after another. With reduced motion the
// star shows steadily instead. Tagged StarBlinkTag + index.
constexpr int StarBlinkTag = 10500;
constexpr int StarBlinkSteps = 3;
engine::Action* CommonStarBlinkAction(int index);
// Everything under root follows the motion setting now chosen: star twinkles restart in it and,
// with reduced motion, particle systems stop.
void ApplyMotionSetting(engine::Node* root);
// The endless loops below are decorations: they hold still while motion is reduced.
engine::Action* CommonAdBtnScaleAction();
// A hop that comes back to where it started.
engine::Action* GameStartAction();
// The callback steps of the game builders are always there.
engine::ActionInterval* GameStarOutAction(const engine::Vec2& position, const ActionCallback& callback);
engine::ActionInterval* GameStarShadowAction();
engine::ActionInterval* GameBonusAction(const ActionCallback& callback);
engine::ActionInterval* GameBonusCoinAction(const engine::Vec2& position, const ActionCallback& callback);
engine::Action* ReliveAdBtnAction(float scale);
// Pops the k-th item of a row in turn.
engine::ActionInterval* RewardTabBtnAction(int index, const ActionCallback& callback);
engine::Action* NoviceRightHandAction();

} // namespace melodrift
