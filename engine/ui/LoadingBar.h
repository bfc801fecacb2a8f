// A bar picture shown from one end up to a percentage of its width.
#pragma once

#include "engine/ui/ImageView.h"

namespace engine {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right }; // the end the bar grows from

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, float percent = 0.f, TextureResType type = TextureResType::Local);

    bool loadTexture(const std::string& image, TextureResType type = TextureResType::Local);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    void draw(const AffineTransform& nodeToWorld) override;

protected:
    LoadingBar() = default;

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    float m_percent = 0.f;
    Direction m_direction = Direction::Left;
};

// The part of a picture from one end to fraction (0..1) of its width, stretched over size; for
// bars and slider tracks.
void drawBarPart(Texture2D* texture, const Rect& rect, Size size, float fraction, bool fromRight,
                 const AffineTransform& nodeToWorld, Color4B color);

} // namespace engine
