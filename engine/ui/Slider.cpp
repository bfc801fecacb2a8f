// Sliders take touches on the track or the ball, and report every change of percentage.
#include "engine/ui/Slider.h"

#include "engine/scene/TexturedQuad.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Touch is on from the start, because dragging reaches follow only through the touch handlers.
Slider::Slider() { setTouchEnabled(true); }

Slider* Slider::create() { return createAndInit(new Slider()); }

bool Slider::loadBarTexture(const std::string& image, TextureResType type)
{
    if (!loadPicture(image, type, m_bar.texture, m_bar.rect)) return false;
    // The track picture sets the content size, whose width hitTest, follow and draw take as the
    // full 0..100 range.
    setContentSize(m_bar.rect.size);
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& image, TextureResType type)
{
    return loadPicture(image, type, m_progress.texture, m_progress.rect);
}

bool Slider::loadSlidBallTextures(const std::string& image, TextureResType type)
{
    return loadPicture(image, type, m_ball.texture, m_ball.rect);
}

// Moves the ball without calling m_callback, so a listener may call this without re-entering
// itself.
void Slider::setPercent(int percent) { m_percent = std::clamp(percent, 0, 100); }

bool Slider::hitTest(const Vec2& worldPoint) const
{
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stick out of the track.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size size = getContentSize();
    // The ball's centre, matching draw: a 200 by 20 track at 25 percent gives (50, 10), so a 40 by
    // 40 ball takes touches at y from -10 to 30.
    const Vec2 centre(size.width * static_cast<float>(m_percent) / 100.f, size.height / 2.f);
    const Size ball = m_ball.rect.size;
    return Rect(centre.x - ball.width / 2.f, centre.y - ball.height / 2.f, ball.width, ball.height).containsPoint(local);
}

bool Slider::onTouchBegan(Touch* touch)
{
    if (!Widget::onTouchBegan(touch)) return false;
    follow(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch)
{
    Widget::onTouchMoved(touch);
    // The highlight is read after the base handler has run; without it the ball stays put.
    if (isHighlighted()) follow(touch->getLocation());
}

void Slider::follow(const Vec2& worldPoint)
{
    const float width = getContentSize().width;
    // Without a width there is nothing to divide by.
    if (width <= 0.f) return;
    // At width 200, x = 51 is 25.5 percent and rounds to 26; a finger past either end gives 0 or
    // 100.
    const int percent = std::clamp(static_cast<int>(std::lround(convertToNodeSpace(worldPoint).x / width * 100.f)), 0, 100);
    if (percent == m_percent) return;
    m_percent = percent;
    // The callback may drop the last outside reference to the slider; this one holds it until the
    // call returns.
    RefPtr<Slider> keep(this);
    if (m_callback) m_callback(this, EventType::PercentChanged);
}

void Slider::draw(const AffineTransform& nodeToWorld)
{
    if (m_displayedOpacity == 0) return;
    const Color4B color(m_displayedColor, m_displayedOpacity);
    const Size size = getContentSize();
    if (m_bar.texture) drawTexturedQuad(m_bar.texture.get(), m_bar.rect, size, nodeToWorld, color);
    const float fraction = static_cast<float>(m_percent) / 100.f;
    drawBarPart(m_progress.texture.get(), m_progress.rect, size, fraction, false, nodeToWorld, color);
    if (m_ball.texture) {
        AffineTransform at;
        // Centres the ball on the end of the filled part, so at 0 percent half of it hangs left of
        // the track.
        at.tx = size.width * fraction - m_ball.rect.size.width / 2.f;
        at.ty = (size.height - m_ball.rect.size.height) / 2.f;
        drawTexturedQuad(m_ball.texture.get(), m_ball.rect, m_ball.rect.size, nodeToWorld * at, color);
    }
}

} // namespace engine
