// Finds font files and keeps opened TrueType fonts. A font name is a file the search paths find
// ("fonts/x.ttf") or a family fontconfig knows ("DejaVu Sans"); the empty name is the system font
// for the current language, a Noto Sans face that covers its script.
#pragma once

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    static constexpr const char* DefaultFamily = "DejaVu Sans";

    static FontLibrary& getInstance();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Language of the system font ("en", "ru", "vi", "th", "zh-tw", "ja", "ko", ...). Until set,
    // the device's language.
    void setSystemFontLanguage(const std::string& code);
    const std::string& getSystemFontLanguage() const;

    // The font file for a name; empty when nothing matches.
    std::string resolve(const std::string& fontName);
    // An opened font; null (logged once) when the file cannot be opened. outline > 0 gives the
    // outlined face used to draw label outlines.
    TTF_Font* getFont(const std::string& file, int pointSize, int outline = 0);

private:
    FontLibrary() = default;
    std::string matchFamily(const std::string& family, const std::string& language);

    mutable std::string m_language;
    std::map<std::string, std::string> m_resolved;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> m_fonts;
};

} // namespace engine
