// Ease actions: wrap a timed action and feed it eased progress. EaseBounceIn::create(action)
// and friends each pick one curve of Easing.h.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/RefPtr.h"

#include <functional>

namespace engine {

class ActionEase : public ActionInterval {
public:
    using Curve = std::function<float(float)>;
    static ActionEase* create(ActionInterval* inner, Curve curve);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    ActionEase(ActionInterval* inner, Curve curve);
    RefPtr<ActionInterval> m_inner;
    Curve m_curve;
};

template <float (*F)(float)> struct EaseWith {
    static ActionEase* create(ActionInterval* inner) { return ActionEase::create(inner, F); }
};

using EaseQuadIn = EaseWith<&easing::quadIn>;
using EaseQuadOut = EaseWith<&easing::quadOut>;
using EaseQuadInOut = EaseWith<&easing::quadInOut>;
using EaseCubicIn = EaseWith<&easing::cubicIn>;
using EaseCubicOut = EaseWith<&easing::cubicOut>;
using EaseCubicInOut = EaseWith<&easing::cubicInOut>;
using EaseSineIn = EaseWith<&easing::sineIn>;
using EaseSineOut = EaseWith<&easing::sineOut>;
using EaseSineInOut = EaseWith<&easing::sineInOut>;
using EaseExponentialIn = EaseWith<&easing::exponentialIn>;
using EaseExponentialOut = EaseWith<&easing::exponentialOut>;
using EaseExponentialInOut = EaseWith<&easing::exponentialInOut>;
using EaseBackIn = EaseWith<&easing::backIn>;
using EaseBackOut = EaseWith<&easing::backOut>;
using EaseBackInOut = EaseWith<&easing::backInOut>;
using EaseBounceIn = EaseWith<&easing::bounceIn>;
using EaseBounceOut = EaseWith<&easing::bounceOut>;
using EaseBounceInOut = EaseWith<&easing::bounceInOut>;

// Curves with a parameter: the elastic period, the power rate. The default is given in
// thousandths, as not every compiler takes a float as a template argument yet.
template <float (*F)(float, float), int DefaultThousandths> struct EaseWithParameter {
    static ActionEase* create(ActionInterval* inner, float parameter = static_cast<float>(DefaultThousandths) / 1000.f)
    {
        return ActionEase::create(inner, [parameter](float t) { return F(t, parameter); });
    }
};

using EaseElasticIn = EaseWithParameter<&easing::elasticIn, 300>;
using EaseElasticOut = EaseWithParameter<&easing::elasticOut, 300>;
using EaseElasticInOut = EaseWithParameter<&easing::elasticInOut, 450>;
using EaseIn = EaseWithParameter<&easing::powerIn, 2000>;
using EaseOut = EaseWithParameter<&easing::powerOut, 2000>;
using EaseInOut = EaseWithParameter<&easing::powerInOut, 2000>;

} // namespace engine
