// Image widgets; the nine-slice grid comes from the renderer's NineSlice helper and is rebuilt
// per draw into reused buffers.
#include "engine/ui/ImageView.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TexturedQuad.h"

#include <algorithm>

namespace engine {

// Finds a picture by file or sprite frame name and draws it in a widget, whole or as a nine-slice
// grid. Both sources come down to a texture and a rectangle in it, which the view keeps until
// another picture replaces them. A flag decides whether the widget's size follows the picture or
// stays as the caller set it.
bool resolvePicture(const std::string& image, TextureResType type, Texture2D*& texture, Rect& rect)
{
    if (type == TextureResType::Plist) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(image);
        if (!frame) {
            logWarning("No sprite frame '%s'", image.c_str());
            return false;
        }
        texture = frame->getTexture();
        rect = frame->getRect();
        return true;
    }
    texture = TextureCache::getInstance().addImage(image);
    if (!texture) return false;
    // A file has no frame, so the rectangle spans the whole texture.
    rect = {0.f, 0.f, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
    return true;
}

bool loadPicture(const std::string& image, TextureResType type, RefPtr<Texture2D>& texture, Rect& rect)
{
    // Looked up into locals, so the caller's texture and rectangle change together or not at all.
    Texture2D* found = nullptr;
    Rect foundRect;
    if (!resolvePicture(image, type, found, foundRect)) return false;
    texture = found;
    rect = foundRect;
    return true;
}

ImageView* ImageView::create() { return createAndInit(new ImageView()); }

ImageView* ImageView::create(const std::string& image, TextureResType type)
{
    ImageView* view = create();
    // An empty name gives an empty view without a look-up or a warning.
    if (view && !image.empty()) view->loadTexture(image, type);
    return view;
}

bool ImageView::loadTexture(const std::string& image, TextureResType type)
{
    Texture2D* texture = nullptr;
    Rect rect;
    if (image.empty() || !resolvePicture(image, type, texture, rect)) return false;
    m_file = image;
    apply(texture, rect);
    return true;
}

void ImageView::loadTexture(SpriteFrame* frame)
{
    if (frame) apply(frame->getTexture(), frame->getRect());
}

void ImageView::apply(Texture2D* texture, const Rect& rect)
{
    m_texture = texture;
    m_rect = rect;
    // Calls the base class on purpose: this class's own setContentSize() would take the new size
    // for an explicit one and stop following the picture.
    if (m_adaptToTexture) Widget::setContentSize(rect.size);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore)
{
    m_adaptToTexture = ignore;
    // Switching it on takes the current picture's size at once, dropping any size set before.
    if (ignore && m_texture) Widget::setContentSize(m_rect.size);
}

// Turning this off does not make the size follow the picture again; that takes
// ignoreContentAdaptWithSize(true).
void ImageView::setScale9Enabled(bool enabled)
{
    m_scale9 = enabled;
    // A stretched picture keeps the size it is given.
    if (enabled) m_adaptToTexture = false;
}

void ImageView::setCapInsets(const Rect& insets) { m_capInsets = insets; }

// With a 64x64 picture, setting 100x50 stops the following, while setting 64x64 again leaves it
// on.
void ImageView::setContentSize(const Size& size)
{
    // An explicit size means the picture no longer dictates it.
    if (!(size == getContentSize())) m_adaptToTexture = false;
    Widget::setContentSize(size);
}

void ImageView::draw(const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_displayedOpacity == 0) return;
    const Color4B color(m_displayedColor, m_displayedOpacity);
    if (!m_scale9) {
        // The whole rectangle is stretched to the content size, so a size of other proportions
        // distorts the picture.
        drawTexturedQuad(m_texture.get(), m_rect, getContentSize(), nodeToWorld, color, m_flippedX, m_flippedY);
        return;
    }
    drawNineSliceQuad(m_texture.get(), m_rect, m_capInsets, getContentSize(), nodeToWorld, color, m_vertices, m_indices);
}

} // namespace engine
