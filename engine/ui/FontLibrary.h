// Finds font files and keeps opened TrueType fonts. A font name is a file the search paths find
// ("fonts/x.ttf") or a family fontconfig knows ("DejaVu Sans"); the empty name is the system font
// for the current language, a Noto Sans face that covers its script, and SystemBoldFont its bold
// face.
#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One face of a font file: a collection (.ttc) holds several, e.g. the Japanese and the
// traditional Chinese faces of the CJK fonts.
struct FontFace {
    std::string file;
    long index = 0;

    bool empty() const { return file.empty(); }
    bool operator<(const FontFace& other) const { return std::tie(file, index) < std::tie(other.file, other.index); }
    bool operator==(const FontFace& other) const = default;
};

class FontLibrary {
public:
    static constexpr const char* DefaultFamily = "DejaVu Sans";
    static constexpr const char* SystemBoldFont = ":bold";
    static bool isSystemFont(const std::string& fontName) { return fontName.empty() || fontName == SystemBoldFont; }

    static FontLibrary& getInstance();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Language of the system font ("en", "ru", "vi", "th", "zh-tw", "ja", "ko", ...). Until set,
    // the device's language. Labels drawn in the system font redraw when it changes.
    void setSystemFontLanguage(const std::string& code);
    const std::string& getSystemFontLanguage() const;
    // Counts the changes of the system font's language.
    unsigned getSystemFontGeneration() const { return m_generation; }

    // The font face for a name; empty when nothing matches.
    FontFace resolve(const std::string& fontName);
    // An opened font at that size; null (logged once) when the face cannot be opened. outline > 0
    // gives the outlined face used to draw label outlines. A face is opened once for each outline
    // and set to each size asked for (a shrinking label tries many): use the font before asking
    // for another size.
    TTF_Font* getFont(const FontFace& face, int pointSize, int outline = 0);

private:
    FontLibrary() = default;
    FontFace matchFamily(const std::string& family, const std::string& language);

    mutable std::string m_language;
    unsigned m_generation = 0;
    std::map<std::string, FontFace> m_resolved;
    struct OpenFont {
        TTF_Font* font = nullptr;
        int pointSize = 0;
    };
    // By face and outline.
    std::map<std::tuple<FontFace, int>, OpenFont> m_fonts;
};

} // namespace engine
