// Radial timers draw a triangle fan from the midpoint: the top-centre point, every corner the
// sweep has passed, and the point where the sweep's ray meets the picture's edge.
#include "engine/ui/ProgressTimer.h"

#include "engine/scene/TexturedQuad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Reveals a picture by percentage, either as a fan swept around a midpoint or as a growing
// rectangle. Both shapes are worked out in fractions of the picture, and addVertex turns each
// point into a world position and a texture coordinate, so the picture itself is never distorted.
// draw picks the shape, fills the reused buffers and submits them, except that a full picture goes
// out as a plain quad.
constexpr float TwoPi = 2.f * std::numbers::pi_v<float>;

// Angle of a point seen from the midpoint, from twelve o'clock, in the sweep's direction.
float sweepAngle(const Vec2& from, const Vec2& to, bool reverse)
{
    // Mirroring x lets one formula serve both directions.
    const float dx = reverse ? from.x - to.x : to.x - from.x;
    // The x difference comes first, unlike the usual order, so that zero points up and angles grow
    // towards +x. From the centre, the corner (1, 1) gives 45 degrees and (0, 1) gives -45, which
    // the next line wraps to 315.
    float a = std::atan2(dx, to.y - from.y);
    if (a < 0.f) a += TwoPi;
    return a;
}

} // namespace

ProgressTimer* ProgressTimer::create() { return createAndInit(new ProgressTimer()); }

ProgressTimer* ProgressTimer::create(const std::string& image, TextureResType type)
{
    ProgressTimer* timer = create();
    if (timer) timer->loadTexture(image, type);
    return timer;
}

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (!sprite) return nullptr;
    ProgressTimer* timer = create();
    if (!timer) return nullptr;
    // Texture, rectangle and size are taken once, so later changes of the sprite's picture don't
    // reach the timer.
    timer->m_texture = sprite->getTexture();
    timer->m_rect = sprite->getTextureRect();
    timer->setContentSize(sprite->getContentSize());
    return timer;
}

bool ProgressTimer::loadTexture(const std::string& image, TextureResType type)
{
    if (!loadPicture(image, type, m_texture, m_rect)) return false;
    setContentSize(m_rect.size);
    return true;
}

void ProgressTimer::setPercentage(float percent) { m_percent = std::clamp(percent, 0.f, 100.f); }

void ProgressTimer::radialPolygon(std::vector<Vec2>& fan) const
{
    // The midpoint must lie within the unit square for the edge distances below to be zero or
    // more.
    const Vec2 m(std::clamp(m_midpoint.x, 0.f, 1.f), std::clamp(m_midpoint.y, 0.f, 1.f));
    const float sweep = TwoPi * m_percent / 100.f;
    fan.clear();
    fan.push_back(m);
    fan.push_back({m.x, 1.f});
    // Corners in sweep order.
    static constexpr Vec2 clockwise[4] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
    static constexpr Vec2 anticlockwise[4] = {{0.f, 1.f}, {0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}};
    const auto& corners = m_reverse ? anticlockwise : clockwise;
    for (const Vec2& c : corners) {
        // A corner exactly at the sweep angle is left out, since the ray's end point added last
        // falls there anyway. At 25 percent from the centre only (1, 1) is passed, and the fan is
        // the centre, (0.5, 1), (1, 1) and (1, 0.5).
        if (sweepAngle(m, c, m_reverse) < sweep) fan.push_back(c);
    }
    // Where the ray at the sweep angle leaves the unit square.
    const float dx = (m_reverse ? -1.f : 1.f) * std::sin(sweep), dy = std::cos(sweep);
    // t is the distance along the ray to the nearest edge it heads for. Components close to zero
    // are skipped to avoid dividing by them; sine and cosine are never both that small, so some
    // edge always sets t.
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.f - m.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -m.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.f - m.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -m.y / dy);
    fan.push_back({m.x + dx * t, m.y + dy * t});
}

void ProgressTimer::addVertex(const Vec2& f, const AffineTransform& nodeToWorld, Color4B color)
{
    const Size size = getContentSize();
    const float texW = static_cast<float>(m_texture->getPixelsWide());
    const float texH = static_cast<float>(m_texture->getPixelsHigh());
    // f.y runs upwards but texture rows run downwards, hence 1 - f.y.
    const Vec2 uv((m_rect.getMinX() + f.x * m_rect.size.width) / texW,
                  (m_rect.getMinY() + (1.f - f.y) * m_rect.size.height) / texH);
    m_vertices.push_back({nodeToWorld.apply({f.x * size.width, f.y * size.height}), color, uv});
}

void ProgressTimer::draw(const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_displayedOpacity == 0 || m_percent <= 0.f) return;
    const Color4B color(m_displayedColor, m_displayedOpacity);
    if (m_percent >= 100.f) {
        drawTexturedQuad(m_texture.get(), m_rect, getContentSize(), nodeToWorld, color);
        return;
    }
    m_vertices.clear();
    m_indices.clear();
    if (m_type == Type::Radial) {
        radialPolygon(m_fan);
        for (const Vec2& p : m_fan) addVertex(p, nodeToWorld, color);
        // Every triangle shares point 0, the midpoint, so n points give n - 2 triangles.
        for (size_t i = 1; i + 1 < m_fan.size(); ++i) {
            m_indices.push_back(0);
            m_indices.push_back(static_cast<uint16_t>(i));
            m_indices.push_back(static_cast<uint16_t>(i + 1));
        }
    } else {
        const float p = m_percent / 100.f;
        // A rate of 0 keeps that axis at full size, and a rate of 1 makes it follow the
        // percentage.
        const Vec2 shown(1.f - m_barChangeRate.x * (1.f - p), 1.f - m_barChangeRate.y * (1.f - p));
        // The hidden share is split around the midpoint. At 40 percent with midpoint x 0.5 and
        // rate (1, 0), the bar covers x from 0.3 to 0.7; with midpoint x 0 it covers 0 to 0.4.
        const Vec2 low(m_midpoint.x * (1.f - shown.x), m_midpoint.y * (1.f - shown.y));
        const Vec2 high = low + shown;
        addVertex({low.x, high.y}, nodeToWorld, color);
        addVertex({high.x, high.y}, nodeToWorld, color);
        addVertex({low.x, low.y}, nodeToWorld, color);
        addVertex({high.x, low.y}, nodeToWorld, color);
        m_indices = {0, 1, 2, 2, 1, 3};
    }
    Renderer::getInstance().drawTriangles(m_texture.get(), m_vertices.data(), m_vertices.size(), m_indices.data(),
                                          m_indices.size());
}

} // namespace engine
