// A track, its filled part up to the percentage, and a ball the finger drags along it.
#pragma once

#include "engine/ui/ImageView.h"

#include <functional>

namespace engine {

// Touches go from onTouchBegan or onTouchMoved into follow, which turns the finger's position into
// m_percent. Both draw and hitTest work out the ball's place from that number, so no separate
// position is stored.
class Slider : public Widget {
public:
    enum class EventType { PercentChanged };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();

    bool loadBarTexture(const std::string& image, TextureResType type = TextureResType::Local);
    bool loadProgressBarTexture(const std::string& image, TextureResType type = TextureResType::Local);
    bool loadSlidBallTextures(const std::string& image, TextureResType type = TextureResType::Local);
    // 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void addEventListener(Callback callback) { m_callback = std::move(callback); }

    bool hitTest(const Vec2& worldPoint) const override;
    void draw(const AffineTransform& nodeToWorld) override;

protected:
    Slider();
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;

private:
    void follow(const Vec2& worldPoint);

    struct Picture {
        RefPtr<Texture2D> texture;
        Rect rect;
    };
    Picture m_bar, m_progress, m_ball;
    // Stays within 0..100: setPercent and follow, its only writers, both clamp.
    int m_percent = 0;
    // Called from follow alone, after m_percent is updated, so a listener reads the new value.
    Callback m_callback;
};

} // namespace engine
