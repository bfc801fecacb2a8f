// A picture widget: an image file or a sprite frame, drawn whole or as a nine-slice grid whose
// corners keep their size while the middle stretches.
#pragma once

#include "engine/render/NineSlice.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create();
    // Null only when nothing could be made; a missing picture leaves the view empty (and logged).
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::Local);

    // False, and the view keeps its picture, when the picture is missing.
    bool loadTexture(const std::string& image, TextureResType type = TextureResType::Local);
    void loadTexture(SpriteFrame* frame);
    const std::string& getTextureFile() const { return m_file; }
    Texture2D* getTexture() const { return m_texture.get(); }
    // The picture's own size in points.
    Size getTextureSize() const { return m_rect.size; }

    // When on (the default), the content size follows the picture.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_adaptToTexture; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    // x, y: top-left corner of the stretching middle in picture pixels; width, height: its size.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }

    void setContentSize(const Size& size) override;
    void draw(const AffineTransform& nodeToWorld) override;

protected:
    ImageView() = default;

private:
    void apply(Texture2D* texture, const Rect& rect);

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    std::string m_file;
    bool m_adaptToTexture = true;
    bool m_scale9 = false;
    Rect m_capInsets;
    bool m_flippedX = false;
    bool m_flippedY = false;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

// Resolves a picture by file or by frame name; false when it is not there.
bool resolvePicture(const std::string& image, TextureResType type, Texture2D*& texture, Rect& rect);
// The same into a widget's own texture and rectangle, which stay as they were on failure.
bool loadPicture(const std::string& image, TextureResType type, RefPtr<Texture2D>& texture, Rect& rect);

} // namespace engine
