// The usual easing curves, written from their formulas.
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {
// Computes eased progress with stateless functions of t. Most families come as three: the "In"
// form starts slowly, the "Out" form ends slowly, and the "InOut" form joins two half-size copies
// at t = 0.5. Explicit end checks appear where a formula would miss 0 or 1 exactly. Results may
// leave 0..1 in the back and elastic families.
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f;
} // namespace

float linear(float t) { return t; }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return t * (2.f - t); }
// Both halves give 0.5 at t = 0.5, so the curve has no jump there.
float quadInOut(float t) { return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t); }

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t)
{
    const float u = t - 1.f;
    return u * u * u + 1.f;
}
float cubicInOut(float t)
{
    if (t < 0.5f) return 4.f * t * t * t;
    const float u = 2.f * t - 2.f;
    return 0.5f * u * u * u + 1.f;
}

float sineIn(float t) { return 1.f - std::cos(t * Pi / 2.f); }
float sineOut(float t) { return std::sin(t * Pi / 2.f); }
float sineInOut(float t) { return -0.5f * (std::cos(Pi * t) - 1.f); }

// Without the check, t = 0 would give 2^-10, about 0.001, instead of 0.
float exponentialIn(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
float exponentialOut(float t) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float exponentialInOut(float t)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
}

// Dips below zero first: t = 0.5 gives about -0.088.
float backIn(float t) { return t * t * ((BackOvershoot + 1.f) * t - BackOvershoot); }
float backOut(float t)
{
    const float u = t - 1.f;
    return u * u * ((BackOvershoot + 1.f) * u + BackOvershoot) + 1.f;
}
float backInOut(float t)
{
    constexpr float s = BackOvershoot * 1.525f;
    if (t < 0.5f) {
        const float u = 2.f * t;
        return 0.5f * u * u * ((s + 1.f) * u - s);
    }
    // Runs from -1 to 0 over the second half, so the last term alone is left at t = 1 and gives 1.
    const float u = 2.f * t - 2.f;
    return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
}

// Four arcs of one parabola. Each branch shifts t to the centre of its arc, and the added constant
// is the lowest point of that arc; the first arc reaches 7.5625 / 2.75^2 = 1 at its end.
float bounceOut(float t)
{
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }
float bounceInOut(float t) { return t < 0.5f ? 0.5f * bounceIn(2.f * t) : 0.5f * bounceOut(2.f * t - 1.f) + 0.5f; }

float elasticIn(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // A quarter period of shift puts the sine at -1 when t = 1, so the curve arrives at 1. The
    // period is a divisor and must not be 0.
    const float s = period / 4.f;
    const float u = t - 1.f;
    return -std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * Pi / period);
}
float elasticOut(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * Pi / period) + 1.f;
}
float elasticInOut(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float s = period / 4.f;
    const float u = 2.f * t - 1.f;
    if (u < 0.f) return -0.5f * std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * Pi / period);
    return std::pow(2.f, -10.f * u) * std::sin((u - s) * 2.f * Pi / period) * 0.5f + 1.f;
}

float powerIn(float t, float rate) { return std::pow(t, rate); }
// Uses the inverse exponent: with rate 2, t = 0.25 gives 0.5, while powerIn gives 0.0625.
float powerOut(float t, float rate) { return std::pow(t, 1.f / rate); }
float powerInOut(float t, float rate)
{
    const float u = 2.f * t;
    return u < 1.f ? 0.5f * std::pow(u, rate) : 1.f - 0.5f * std::pow(2.f - u, rate);
}

} // namespace engine::easing
