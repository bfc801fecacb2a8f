// A number label drawn from a character-map picture: equal cells in rows, the first cell being
// startChar and the others following in character order ("0123456789" or ".0123456789/").
#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/ImageView.h"

#include <string>
#include <vector>

namespace engine {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                             const std::string& startChar, TextureResType type = TextureResType::Local);

    // False (the label keeps its map) when the picture is missing.
    bool setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     const std::string& startChar, TextureResType type = TextureResType::Local);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    std::string getAutomationText() const override { return m_text; }

    void draw(const AffineTransform& nodeToWorld) override;

protected:
    TextAtlas() = default;

private:
    void rebuild();

    std::string m_text;
    RefPtr<Texture2D> m_texture;
    Rect m_mapRect;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    unsigned char m_startChar = '0';
    // Quads in node space, rebuilt when the text changes; drawing transforms a copy.
    std::vector<Vertex> m_quads;
    std::vector<Vertex> m_world;
    std::vector<uint16_t> m_indices;
};

} // namespace engine
