// Frames are plain rectangles of a texture; texture coordinates follow from the texture's size.
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame(texture, rect);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture)
{
    if (!texture) return nullptr;
    return create(texture, Rect(Vec2::zero(), texture->getContentSize()));
}

Vec2 SpriteFrame::getTexCoordMin() const
{
    const Size size = m_texture->getContentSize();
    return {m_rect.getMinX() / size.width, m_rect.getMinY() / size.height};
}

Vec2 SpriteFrame::getTexCoordMax() const
{
    const Size size = m_texture->getContentSize();
    return {m_rect.getMaxX() / size.width, m_rect.getMaxY() / size.height};
}

} // namespace engine
