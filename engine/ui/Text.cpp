// Labels render through SDL2_ttf only when their text or font changes; drawing reuses the
// textures. Glyphs are rendered white and coloured by the vertex colour, so colour and opacity
// changes cost nothing.
#include "engine/ui/Text.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Director.h"
#include "engine/scene/TexturedQuad.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/LineBreaker.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

struct Rendered {
    RefPtr<Texture2D> texture;
    Size size;
};

int wrappedAlign(TextHAlignment alignment)
{
    switch (alignment) {
    case TextHAlignment::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextHAlignment::Left: break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// How many characters of the UTF-8 text (line breaks aside) the font has no glyph for; all of
// them without a font.
int missingGlyphs(TTF_Font* font, const std::string& text)
{
    int missing = 0;
    for (const char32_t code : decodeUtf8(text).codes)
        if (code >= 0x20 && (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(code)))) ++missing;
    return missing;
}

bool coversText(TTF_Font* font, const std::string& text) { return font && missingGlyphs(font, text) == 0; }

// wrapWidth 0: lines break only at line feeds.
Rendered renderText(TTF_Font* font, const std::string& text, int wrapWidth, TextHAlignment alignment)
{
    if (!font || text.empty()) return {};
    TTF_SetFontWrappedAlign(font, wrappedAlign(alignment));
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) {
        logWarning("Cannot render text: %s", TTF_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    Rendered out;
    out.texture = Texture2D::createWithRGBA(pixels.data(), rgba->w, rgba->h);
    out.size = {static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
    SDL_FreeSurface(rgba);
    return out;
}

// The size text takes wrapped at wrapWidth (0: only at line feeds), without making a texture.
Size measureText(TTF_Font* font, const std::string& text, int wrapWidth)
{
    if (!font || text.empty()) return {};
    SDL_Surface* surface =
        TTF_RenderUTF8_Solid_Wrapped(font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return {};
    const Size size(static_cast<float>(surface->w), static_cast<float>(surface->h));
    SDL_FreeSurface(surface);
    return size;
}

} // namespace

Text* Text::create() { return createAndInit(new Text()); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    Text* label = create();
    if (!label) return nullptr;
    label->m_fontName = fontName;
    label->m_fontSize = fontSize;
    label->setString(text);
    return label;
}

void Text::changed()
{
    m_dirty = true;
    // The size of an adapting label is the text's: it must be right at once.
    if (m_adaptToText) rebuild();
}

void Text::setString(const std::string& text)
{
    if (text == m_text && !m_dirty) return;
    m_text = text;
    changed();
}

void Text::setFontName(const std::string& fontName)
{
    m_fontName = fontName;
    changed();
}

void Text::setFontSize(float size)
{
    m_fontSize = size;
    changed();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    m_hAlign = alignment;
    changed();
}

void Text::setOverflow(Overflow overflow)
{
    m_overflow = overflow;
    changed();
}

void Text::ignoreContentAdaptWithSize(bool ignore)
{
    m_adaptToText = ignore;
    changed();
}

void Text::setTextAreaSize(const Size& size)
{
    m_adaptToText = false;
    Widget::setContentSize(size);
    changed();
}

void Text::setContentSize(const Size& size)
{
    if (m_adaptToText) {
        // An adapting label's size is its text's; a size given from outside makes it a box.
        if (size == getContentSize()) return;
        m_adaptToText = false;
    }
    Widget::setContentSize(size);
    changed();
}

void Text::enableOutline(const Color4B& color, int size)
{
    m_outlineColor = color;
    m_outlineSize = std::max(0, size);
    changed();
}

void Text::enableShadow(const Color4B& color, const Size& offset)
{
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
}

bool Text::s_strongRims = false;
unsigned Text::s_rimGeneration = 0;

void Text::setStrongRims(bool on)
{
    if (s_strongRims == on) return;
    s_strongRims = on;
    ++s_rimGeneration;
}

int Text::getDrawnOutlineSize() const
{
    if (!s_strongRims) return m_outlineSize;
    return std::max({m_outlineSize, 2, static_cast<int>(std::lround(m_fontSize * StrongRimShare))});
}

Color4B Text::getDrawnOutlineColor() const
{
    if (!s_strongRims) return m_outlineColor;
    // Relative luminance of the face (sRGB decoded): light faces get black, dark ones white.
    const auto linear = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double face = 0.2126 * linear(m_textColor.r) + 0.7152 * linear(m_textColor.g) + 0.0722 * linear(m_textColor.b);
    // Where black and white stand equally far from the face.
    return face > 0.179 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255);
}

FontFace Text::drawingFace(bool& systemFont) const
{
    FontLibrary& fonts = FontLibrary::getInstance();
    FontFace file = fonts.resolve(m_fontName);
    // A layout's font that lacks the text's script gives way to the system font, which covers
    // the game's language: a label never draws boxes for a string of another language.
    systemFont = FontLibrary::isSystemFont(m_fontName);
    if (!systemFont && !coversText(fonts.getFont(file, 24), m_text)) {
        const FontFace system = fonts.resolve("");
        if (coversText(fonts.getFont(system, 24), m_text)) {
            file = system;
            systemFont = true;
        }
    }
    return file;
}

int Text::countMissingGlyphs() const
{
    bool systemFont = false;
    return missingGlyphs(FontLibrary::getInstance().getFont(drawingFace(systemFont), 24), m_text);
}

bool Text::needsRebuild() const
{
    return m_dirty || m_rimGeneration != s_rimGeneration ||
           (m_systemFont && m_fontGeneration != FontLibrary::getInstance().getSystemFontGeneration());
}

Size Text::getRenderedSize()
{
    if (needsRebuild()) rebuild();
    return m_renderedSize;
}

float Text::getRenderedFontSize()
{
    if (needsRebuild()) rebuild();
    return m_renderedFontSize;
}

void Text::rebuild()
{
    m_dirty = false;
    m_rimGeneration = s_rimGeneration;
    m_fill = nullptr;
    m_outline = nullptr;
    m_renderedSize = {};
    // Glyphs are rendered at the window's pixel density, so text stays sharp when the frame
    // is bigger than the design screen; sizes below stay in design points.
    m_pixelScale = std::clamp(Director::getInstance().getFitScale(), 0.25f, 4.f);
    const float scale = m_pixelScale;
    FontLibrary& fonts = FontLibrary::getInstance();
    const FontFace file = drawingFace(m_systemFont);
    m_fontGeneration = fonts.getSystemFontGeneration();
    const Size box = getContentSize();
    const bool boxed = !m_adaptToText;
    const int wrap = boxed ? static_cast<int>(box.width * scale) : 0;
    // Text with runs SDL_ttf would break inside words is laid out into lines here, at each size
    // tried, and rendered with its line feeds alone.
    const LineBreaker breaker(m_text);
    const bool ownLines = wrap > 0 && breaker.needsOwnWrapping();
    const auto layOut = [&](TTF_Font* font) { return ownLines ? breaker.wrap(font, wrap) : m_text; };
    const int renderWrap = ownLines ? 0 : wrap;
    int size = std::max(1, static_cast<int>(std::lround(m_fontSize)));
    auto pixels = [scale](int points) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(points) * scale))); };
    if (boxed && m_overflow == Overflow::Shrink && size > 1 && !m_text.empty()) {
        const auto fits = [&](int points) {
            TTF_Font* font = fonts.getFont(file, pixels(points));
            const Size measured = measureText(font, layOut(font), renderWrap) * (1.f / scale);
            return measured.width <= box.width && measured.height <= box.height;
        };
        // The largest size that fits: a text too wide for one line and too low for two stays on
        // one line as wide as the box, instead of shrinking by the height of its wrapped lines.
        if (!fits(size)) {
            int low = 1;
            int high = size - 1;
            while (low < high) {
                const int middle = (low + high + 1) / 2;
                if (fits(middle)) low = middle;
                else high = middle - 1;
            }
            size = low;
        }
    }
    // Text can be rendered again, so its pixels need not stay beside its upload.
    const std::string lines = layOut(fonts.getFont(file, pixels(size)));
    const auto renderAgain = [file, lines, align = m_hAlign](int fontPixels, int outline, int width) {
        return [=] {
            return renderText(FontLibrary::getInstance().getFont(file, fontPixels, outline), lines, width, align).texture.get();
        };
    };
    Rendered fill = renderText(fonts.getFont(file, pixels(size)), lines, renderWrap, m_hAlign);
    if (fill.texture) fill.texture->setSource(renderAgain(pixels(size), 0, renderWrap));
    fill.size = fill.size * (1.f / scale);
    m_renderedFontSize = static_cast<float>(size);
    m_fill = fill.texture;
    m_renderedSize = fill.size;
    if (const int rim = getDrawnOutlineSize(); rim > 0 && !m_text.empty()) {
        const int outlinePixels = pixels(rim);
        // Unwrapped text stays unwrapped: a width of a few pixels would put every word on a line of its own.
        const int outlineWrap = renderWrap > 0 ? renderWrap + 2 * outlinePixels : 0;
        m_outline = renderText(fonts.getFont(file, pixels(size), outlinePixels), lines, outlineWrap, m_hAlign).texture;
        if (m_outline) m_outline->setSource(renderAgain(pixels(size), outlinePixels, outlineWrap));
    }
    // Already at the screen's density: the renderer uploads them as they are.
    for (Texture2D* texture : {m_fill.get(), m_outline.get()})
        if (texture) texture->setPixelsPerPoint(scale);
    if (!boxed) Widget::setContentSize(m_renderedSize);
}

void Text::draw(const AffineTransform& nodeToWorld)
{
    if (needsRebuild()) rebuild();
    if (!m_fill || m_displayedOpacity == 0) return;
    const Size box = getContentSize();
    Vec2 origin;
    if (!m_adaptToText) {
        const float freeX = box.width - m_renderedSize.width;
        const float freeY = box.height - m_renderedSize.height;
        origin.x = m_hAlign == TextHAlignment::Left ? 0.f : (m_hAlign == TextHAlignment::Center ? freeX / 2.f : freeX);
        origin.y = m_vAlign == TextVAlignment::Bottom ? 0.f : (m_vAlign == TextVAlignment::Center ? freeY / 2.f : freeY);
    }
    auto tint = [&](const Color4B& c) {
        return Color4B(static_cast<uint8_t>(c.r * m_displayedColor.r / 255), static_cast<uint8_t>(c.g * m_displayedColor.g / 255),
                       static_cast<uint8_t>(c.b * m_displayedColor.b / 255),
                       static_cast<uint8_t>(c.a * m_displayedOpacity / 255));
    };
    const bool clamp = m_overflow == Overflow::Clamp && !m_adaptToText;
    if (clamp) Renderer::getInstance().pushClipRect(nodeToWorld.applyToRect({0.f, 0.f, box.width, box.height}));
    const Rect fillRect(0.f, 0.f, static_cast<float>(m_fill->getPixelsWide()), static_cast<float>(m_fill->getPixelsHigh()));
    auto at = [&](Vec2 offset) {
        AffineTransform shift;
        shift.tx = offset.x;
        shift.ty = offset.y;
        return nodeToWorld * shift;
    };
    const Vec2 shadowShift(m_shadowOffset.width, m_shadowOffset.height);
    if (m_outline) {
        const Size pixels(static_cast<float>(m_outline->getPixelsWide()), static_cast<float>(m_outline->getPixelsHigh()));
        // The outlined face is larger by the outline on every side.
        const Size points = pixels * (1.f / m_pixelScale);
        const Vec2 grow((points.width - m_renderedSize.width) / 2.f, (points.height - m_renderedSize.height) / 2.f);
        // An outlined label casts the shadow of its rim: the fill's would hide under the rim.
        if (m_shadow)
            drawTexturedQuad(m_outline.get(), {0.f, 0.f, pixels.width, pixels.height}, points, at(origin - grow + shadowShift),
                             tint(m_shadowColor));
        drawTexturedQuad(m_outline.get(), {0.f, 0.f, pixels.width, pixels.height}, points, at(origin - grow),
                         tint(getDrawnOutlineColor()));
    } else if (m_shadow) {
        drawTexturedQuad(m_fill.get(), fillRect, m_renderedSize, at(origin + shadowShift), tint(m_shadowColor));
    }
    drawTexturedQuad(m_fill.get(), fillRect, m_renderedSize, at(origin), tint(m_textColor));
    if (clamp) Renderer::getInstance().popClipRect();
}

} // namespace engine
