// A container widget: an optional solid or picture background, and optional clipping of its
// children to its rectangle.
#pragma once

#include "engine/ui/ImageView.h"

namespace engine {

class Panel : public Widget {
public:
    static Panel* create();

    void setBackGroundColor(const Color3B& color) { m_backgroundColor = color; }
    const Color3B& getBackGroundColor() const { return m_backgroundColor; }
    // 0 (the default) draws no solid background.
    void setBackGroundColorOpacity(uint8_t opacity) { m_backgroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return m_backgroundOpacity; }
    bool setBackGroundImage(const std::string& image, TextureResType type = TextureResType::Local);
    void setBackGroundImageScale9Enabled(bool enabled) { m_backgroundScale9 = enabled; }
    void setBackGroundImageCapInsets(const Rect& insets) { m_backgroundInsets = insets; }

    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const override { return m_clipping; }

    void visit(const AffineTransform& parentToWorld, uint8_t parentOpacity, const Color3B& parentColor) override;
    void draw(const AffineTransform& nodeToWorld) override;

protected:
    // Placed by its bottom-left corner, as containers are.
    Panel() { setAnchorPoint({0.f, 0.f}); }

private:
    Color3B m_backgroundColor;
    uint8_t m_backgroundOpacity = 0;
    RefPtr<Texture2D> m_backgroundTexture;
    Rect m_backgroundRect;
    bool m_backgroundScale9 = false;
    Rect m_backgroundInsets;
    bool m_clipping = false;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

} // namespace engine
