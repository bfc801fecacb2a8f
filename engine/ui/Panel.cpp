// Panels clip by pushing their world rectangle (axis-aligned bounds) on the Renderer's clip
// stack around their whole subtree.
#include "engine/ui/Panel.h"

#include "engine/scene/TexturedQuad.h"

namespace engine {

// Paints an optional solid colour and then an optional picture over it, and can confine the whole
// subtree to the panel's rectangle. visit brackets the Widget traversal with a clip push and pop,
// while draw does the painting from the stored background settings.
Panel* Panel::create() { return createAndInit(new Panel()); }

bool Panel::setBackGroundImage(const std::string& image, TextureResType type)
{
    return loadPicture(image, type, m_backgroundTexture, m_backgroundRect);
}

void Panel::visit(const AffineTransform& parentToWorld, uint8_t parentOpacity, const Color3B& parentColor)
{
    if (!m_clipping || !isVisible()) {
        Widget::visit(parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size size = getContentSize();
    Renderer& renderer = Renderer::getInstance();
    // This rectangle must be in world space, so the panel's own transform is applied on top of the
    // parent's. Each push needs the pop below, or the clip would stay on for nodes visited later.
    renderer.pushClipRect((parentToWorld * getNodeToParentTransform()).applyToRect({0.f, 0.f, size.width, size.height}));
    Widget::visit(parentToWorld, parentOpacity, parentColor);
    renderer.popClipRect();
}

void Panel::draw(const AffineTransform& nodeToWorld)
{
    const Size size = getContentSize();
    if (m_backgroundOpacity > 0) {
        // Products are computed as int before the division, so they can't overflow a byte: 200 *
        // 128 / 255 gives 100.
        const Color4B c(m_backgroundColor.r * m_displayedColor.r / 255, m_backgroundColor.g * m_displayedColor.g / 255,
                        m_backgroundColor.b * m_displayedColor.b / 255, m_backgroundOpacity * m_displayedOpacity / 255);
        drawColoredQuad(size, nodeToWorld, c);
    }
    if (!m_backgroundTexture) return;
    const Color4B tint(m_displayedColor, m_displayedOpacity);
    if (!m_backgroundScale9) {
        drawTexturedQuad(m_backgroundTexture.get(), m_backgroundRect, size, nodeToWorld, tint);
        return;
    }
    drawNineSliceQuad(m_backgroundTexture.get(), m_backgroundRect, m_backgroundInsets, size, nodeToWorld, tint, m_vertices,
                      m_indices);
}

} // namespace engine
