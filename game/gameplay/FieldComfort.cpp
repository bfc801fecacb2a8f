// Read at the moment of drawing: a switch flipped mid-run applies to the next effect.
#include "game/gameplay/FieldComfort.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/core/AccessibilitySettings.h"

namespace melodrift::fieldcomfort {

// Fits the play field to the palette and reduced-motion settings, which are read on each call and
// not stored here. showPlate uses the named child as its only record, so it can be called again
// without stacking plates. glowPitchLight drops the running fade and starts a new one, while
// coinBlockFrame only picks a file name.
void showPlate(engine::Node* background)
{
    if (!background) return;
    engine::Node* plate = background->getChildByName(PlateName);
    const bool safe = AccessibilitySettings::getSafePalette();
    if (plate && !safe) plate->removeFromParent();
    // A plate just removed also returns here; its pointer is only tested, not followed.
    if (plate || !safe) return;
    // Over the whole window whatever its shape.
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    engine::LayerColor* layer = engine::LayerColor::create(PlateColor, visible.width, visible.height);
    if (!layer) return;
    layer->setPosition(background->convertToNodeSpace(director.getVisibleOrigin()));
    background->addChild(layer, PlateZOrder, PlateName);
}

void glowPitchLight(engine::Node* light, bool rising)
{
    if (!light) return;
    light->stopAllActions();
    if (AccessibilitySettings::getReducedMotion()) {
        light->runAction(rising ? engine::EaseSineOut::create(engine::FadeTo::create(0.3f, SoftGlowOpacity))
                                : engine::EaseSineInOut::create(engine::FadeTo::create(0.6f, 0)));
        return;
    }
    // The stopped fade may have left the light halfway, so a full flash sets its own starting
    // value.
    light->setOpacity(rising ? 0 : 255);
    // The two fades are different pointer types; the cast gives the conditional a common one.
    light->runAction(rising ? static_cast<engine::ActionInterval*>(engine::FadeIn::create(0.2f)) : engine::FadeOut::create(0.4f));
}

const char* coinBlockFrame()
{
    return AccessibilitySettings::getSafePalette() ? "game_img_coin_block_safe.png" : "game_img_coin_block.png";
}

} // namespace melodrift::fieldcomfort
