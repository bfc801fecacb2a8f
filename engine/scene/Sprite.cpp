// Sprites draw as one quad through the Renderer, which batches quads of the same texture.
#include "engine/scene/Sprite.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TexturedQuad.h"

namespace engine {

namespace {

// Turns an image file, a texture or a sprite frame into a node that draws one textured rectangle.
// The factories narrow their source down to a texture and a rectangle, giving null when the source
// is missing, and end in initWithTexture(). Changes of picture go through setTextureRect(), which
// keeps the content size equal to the rectangle's.
Rect wholeTexture(const Texture2D* texture)
{
    return {0.f, 0.f, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
}

} // namespace

// A virtual call in a constructor does not reach overrides in classes derived from Sprite.
Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() { return createAndInit(new Sprite()); }

Sprite* Sprite::create(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return texture ? createWithTexture(texture, wholeTexture(texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture) return nullptr;
    // Done by hand because createAndInit() calls only init(), which takes no arguments. The sprite
    // is autoreleased only once set up, so the failure path can delete it directly.
    Sprite* sprite = new Sprite();
    if (!sprite->initWithTexture(texture, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return frame ? createWithTexture(frame->getTexture(), frame->getRect()) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!init()) return false;
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::setTexture(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    m_texture = texture;
    // A null texture leaves the rectangle and content size as they were; draw() then shows
    // nothing.
    if (texture) setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect)
{
    m_rect = rect;
    // Replaces any content size set before, so a custom size has to be set after the picture.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    // Assigned directly, since setTexture() would first select the whole texture.
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect());
}

bool Sprite::setSpriteFrame(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::draw(const AffineTransform& nodeToWorld)
{
    // The displayed colour and opacity are those visit() worked out, not the node's own settings.
    drawTexturedQuad(m_texture.get(), m_rect, getContentSize(), nodeToWorld, Color4B(m_displayedColor, m_displayedOpacity),
                     m_flippedX, m_flippedY, m_blend);
}

} // namespace engine
