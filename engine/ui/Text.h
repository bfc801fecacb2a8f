// A TrueType text label: white glyphs rendered once per change into a texture and tinted when
// drawn, with alignment in a fixed box, shrink-to-fit, and optional outline and shadow.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Text : public Widget {
public:
    // For a label with a box: None lets the text spill out of it, Clamp cuts it at the box,
    // Shrink makes the font smaller until the text fits. A label sized by its text has no box,
    // so the setting waits until it gets one.
    enum class Overflow { None, Clamp, Shrink };

    static Text* create();
    // fontName: see FontLibrary (a file, a family, or empty for the system font).
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    std::string getAutomationText() const override { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlignment alignment) { m_vAlign = alignment; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlign; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return m_overflow; }

    // On (the default): the content size is the text's size. Off: the content size is a box the
    // text wraps and aligns in.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_adaptToText; }
    void setTextAreaSize(const Size& size);
    void setContentSize(const Size& size) override;

    void enableOutline(const Color4B& color, int size);
    int getOutlineSize() const { return m_outlineSize; }
    void enableShadow(const Color4B& color, const Size& offset);

    // On: every label is drawn with a rim of at least StrongRimShare of its font size, in black
    // or white, whichever stands further from its face, so captions read on any background.
    static constexpr float StrongRimShare = 0.1f;
    static void setStrongRims(bool on);
    static bool getStrongRims() { return s_strongRims; }
    // The rim this label draws (its own, or the strong one when those are on).
    int getDrawnOutlineSize() const;
    Color4B getDrawnOutlineColor() const;

    // How many characters of the text the font it is drawn with has no glyph for (drawn as boxes).
    int countMissingGlyphs() const;

    // The size the text takes as drawn (after shrinking), and the font size used for it.
    Size getRenderedSize();
    float getRenderedFontSize();

    void draw(const AffineTransform& nodeToWorld) override;

protected:
    Text() = default;

private:
    void changed();
    // Dirty, or drawn in the system font and the game's language has changed since.
    bool needsRebuild() const;
    void rebuild();
    // The face the text is drawn with: the label's font, or the system font where that lacks the
    // text's script; systemFont tells which.
    FontFace drawingFace(bool& systemFont) const;

    std::string m_text;
    std::string m_fontName = "DejaVu Sans";
    float m_fontSize = 24.f;
    Color4B m_textColor{255, 255, 255, 255};
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    Overflow m_overflow = Overflow::None;
    bool m_adaptToText = true;
    int m_outlineSize = 0;
    Color4B m_outlineColor{0, 0, 0, 255};
    bool m_shadow = false;
    Color4B m_shadowColor{0, 0, 0, 128};
    Size m_shadowOffset{2.f, -2.f};

    static bool s_strongRims;
    static unsigned s_rimGeneration;

    bool m_dirty = true;
    unsigned m_rimGeneration = 0;
    bool m_systemFont = false;
    unsigned m_fontGeneration = 0;
    RefPtr<Texture2D> m_fill;
    RefPtr<Texture2D> m_outline;
    Size m_renderedSize;
    float m_renderedFontSize = 0.f;
    // Texture pixels per design point when last rendered.
    float m_pixelScale = 1.f;
};

} // namespace engine
