// Shows part of a picture by percentage: a radial sweep clockwise from twelve o'clock (or
// anticlockwise when reversed) around a midpoint, or a bar growing from the midpoint.
#pragma once

#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

#include <vector>

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create();
    static ProgressTimer* create(const std::string& image, TextureResType type = TextureResType::Local);
    // Shows the sprite's picture; null without a sprite.
    static ProgressTimer* create(Sprite* sprite);

    bool loadTexture(const std::string& image, TextureResType type = TextureResType::Local);
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return m_percent; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    // 0..1 of the picture: the centre of the sweep, or where a bar starts.
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Bar only: how much each axis grows with the percentage ((1, 0) grows sideways only).
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }

    void draw(const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

private:
    // Points in picture fractions (0..1, y up).
    void radialPolygon(std::vector<Vec2>& fan) const;
    void addVertex(const Vec2& fraction, const AffineTransform& nodeToWorld, Color4B color);

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    Type m_type = Type::Radial;
    float m_percent = 0.f;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 0.f};
    std::vector<Vec2> m_fan;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

} // namespace engine
