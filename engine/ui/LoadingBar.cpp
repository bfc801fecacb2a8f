// Bars draw the shown part as one quad with matching texture coordinates.
#include "engine/ui/LoadingBar.h"

#include "engine/scene/TexturedQuad.h"

#include <algorithm>

namespace engine {

// Shows a share of a picture by cutting the source rectangle and the target quad by the same
// fraction, so the picture is uncovered and not squeezed. LoadingBar holds the texture, its
// rectangle and a clamped percentage; its draw divides that by 100 and passes it here with the
// content size as the target.
void drawBarPart(Texture2D* texture, const Rect& rect, Size size, float fraction, bool fromRight,
                 const AffineTransform& nodeToWorld, Color4B color)
{
    fraction = std::clamp(fraction, 0.f, 1.f);
    if (!texture || fraction <= 0.f) return;
    Rect part = rect;
    part.size.width = rect.size.width * fraction;
    AffineTransform shift;
    if (fromRight) {
        part.origin.x = rect.getMaxX() - part.size.width;
        // The cut quad still starts at x 0, so it must be moved to touch the right end. With width
        // 200 and fraction 0.25 it is 50 wide and moves by 150. The shift is in node units, hence
        // its place to the right of nodeToWorld.
        shift.tx = size.width * (1.f - fraction);
    }
    drawTexturedQuad(texture, part, {size.width * fraction, size.height}, nodeToWorld * shift, color);
}

LoadingBar* LoadingBar::create() { return createAndInit(new LoadingBar()); }

LoadingBar* LoadingBar::create(const std::string& image, float percent, TextureResType type)
{
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(image, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::loadTexture(const std::string& image, TextureResType type)
{
    if (!loadPicture(image, type, m_texture, m_rect)) return false;
    setContentSize(m_rect.size);
    return true;
}

void LoadingBar::setPercent(float percent) { m_percent = std::clamp(percent, 0.f, 100.f); }

void LoadingBar::draw(const AffineTransform& nodeToWorld)
{
    if (m_displayedOpacity == 0) return;
    drawBarPart(m_texture.get(), m_rect, getContentSize(), m_percent / 100.f, m_direction == Direction::Right, nodeToWorld,
                Color4B(m_displayedColor, m_displayedOpacity));
}

} // namespace engine
