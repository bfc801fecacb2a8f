// A rectangle of a texture that a sprite shows: a picture inside an atlas or a whole image.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Autoreleased; rect is pixels in the texture, origin top-left. Null without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // The whole texture.
    static SpriteFrame* create(Texture2D* texture);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    Size getOriginalSize() const { return m_rect.size; }

    // Texture coordinates of the rect's top-left and bottom-right corners (0..1, v down).
    Vec2 getTexCoordMin() const;
    Vec2 getTexCoordMax() const;

private:
    SpriteFrame(Texture2D* texture, const Rect& rect) : m_texture(texture), m_rect(rect) {}

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
};

} // namespace engine
