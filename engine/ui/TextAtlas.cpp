// Character-map labels: one quad per character, laid out left to right.
#include "engine/ui/TextAtlas.h"

#include "engine/scene/TexturedQuad.h"

namespace engine {

// Turns a string into textured quads, one per byte, finding each cell by the distance of the byte
// from the first character of the map. Setting the properties or the text ends in rebuild(), which
// caches corners, texture coordinates and indices in node space. draw() then colours and
// transforms a copy and hands it to the renderer with the same indices. A change of picture, cell
// size, first character or text therefore shows only after a rebuild.
TextAtlas* TextAtlas::create() { return createAndInit(new TextAtlas()); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                             const std::string& startChar, TextureResType type)
{
    TextAtlas* label = create();
    if (label) label->setProperty(text, charMap, itemWidth, itemHeight, startChar, type);
    return label;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                            const std::string& startChar, TextureResType type)
{
    Texture2D* texture = nullptr;
    Rect rect;
    const bool found = resolvePicture(charMap, type, texture, rect);
    if (found) {
        m_texture = texture;
        m_mapRect = rect;
    }
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    // An empty startChar means that the map begins at '0'.
    m_startChar = startChar.empty() ? '0' : static_cast<unsigned char>(startChar[0]);
    m_text = text;
    // Runs even when the picture was not found, because the cell size, first character and text
    // have changed for the map that is kept.
    rebuild();
    return found;
}

void TextAtlas::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    rebuild();
}

void TextAtlas::rebuild()
{
    m_quads.clear();
    m_indices.clear();
    const float w = static_cast<float>(m_itemWidth), h = static_cast<float>(m_itemHeight);
    // Counts every byte, drawn or not, and is set before the early return, so a label without a
    // picture still has its size.
    setContentSize({w * static_cast<float>(m_text.size()), h});
    if (!m_texture || m_itemWidth <= 0 || m_itemHeight <= 0) return;
    const int columns = std::max(1, static_cast<int>(m_mapRect.size.width) / m_itemWidth);
    const int rows = std::max(1, static_cast<int>(m_mapRect.size.height) / m_itemHeight);
    const float texW = static_cast<float>(m_texture->getPixelsWide());
    const float texH = static_cast<float>(m_texture->getPixelsHigh());
    for (size_t i = 0; i < m_text.size(); ++i) {
        // With startChar '0', '7' gives 55 - 48 = 7; in a map of 5 columns that is column 2, row
        // 1.
        const int index = static_cast<unsigned char>(m_text[i]) - m_startChar;
        // Characters the map lacks leave a gap.
        if (index < 0 || index >= columns * rows) continue;
        const float u0 = (m_mapRect.getMinX() + static_cast<float>(index % columns) * w) / texW;
        const float v0 = (m_mapRect.getMinY() + static_cast<float>(index / columns) * h) / texH;
        const float u1 = u0 + w / texW, v1 = v0 + h / texH;
        const float x = static_cast<float>(i) * w;
        // Taken from the vertices stored so far and not from i, since skipped characters add none.
        const auto base = static_cast<uint16_t>(m_quads.size());
        m_quads.push_back({{x, h}, {}, {u0, v0}});
        m_quads.push_back({{x + w, h}, {}, {u1, v0}});
        m_quads.push_back({{x, 0.f}, {}, {u0, v1}});
        m_quads.push_back({{x + w, 0.f}, {}, {u1, v1}});
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) m_indices.push_back(static_cast<uint16_t>(base + k));
    }
}

void TextAtlas::draw(const AffineTransform& nodeToWorld)
{
    if (!m_texture || m_quads.empty() || m_displayedOpacity == 0) return;
    const Color4B color(m_displayedColor, m_displayedOpacity);
    // Starts from the untransformed quads each time; transforming m_world again would add one
    // frame's movement to the last.
    m_world = m_quads;
    for (Vertex& v : m_world) v.color = color;
    transformVertices(nodeToWorld, m_world.data(), m_world.size());
    Renderer::getInstance().drawTriangles(m_texture.get(), m_world.data(), m_world.size(), m_indices.data(), m_indices.size());
}

} // namespace engine
