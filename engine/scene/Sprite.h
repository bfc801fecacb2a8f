// A node that shows a rectangle of a texture (an image file or a sprite frame), tinted by its
// colour and opacity, optionally flipped, blended normally or additively.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite that draws nothing until it gets a texture.
    static Sprite* create();
    // Null (the cache logs why) when the image cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache does not have that frame.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    // False (sprite unchanged) when the image or frame is missing. The content size follows.
    bool setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    void setTextureRect(const Rect& rect);
    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);
    Texture2D* getTexture() const { return m_texture.get(); }
    // Pixels in the texture, origin top-left.
    const Rect& getTextureRect() const { return m_rect; }

    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    BlendMode getBlendMode() const { return m_blend; }
    void setBlendMode(BlendMode blend) { m_blend = blend; }

    void draw(const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    bool initWithTexture(Texture2D* texture, const Rect& rect);

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendMode m_blend = BlendMode::Normal;
};

} // namespace engine
