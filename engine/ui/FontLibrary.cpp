// Font look-up through fontconfig and font opening through SDL2_ttf; fonts stay open for the
// life of the program, as labels share them.
#include "engine/ui/FontLibrary.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace engine {

namespace {

// Turns a font name into a face, meaning a file and an index in it, and a face into an open
// SDL_ttf font. Callers pass the result of resolve() to getFont(). Each step keeps its answers in
// a map, so the fontconfig search and the opening of a file are not repeated for the same key. The
// system font also depends on the current language, whose generation counter tells users of that
// font that an earlier face may be outdated.
bool looksLikeFontFile(const std::string& name)
{
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF", ".OTF"}) {
        const std::string e(ext);
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// fontconfig spells traditional Chinese "zh-tw".
std::string fontconfigLanguage(const std::string& code)
{
    std::string lang;
    // Lower case and hyphens let one spelling match below: "zh_Hant" becomes "zh-hant" and leaves
    // as "zh-tw", while "pt_BR" leaves as "pt-br".
    for (char c : code) lang += (c == '_') ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lang == "zh-hant" || lang == "zh-hk") return "zh-tw";
    if (lang == "zh" || lang == "zh-hans") return "zh-cn";
    return lang;
}

} // namespace

FontLibrary& FontLibrary::getInstance()
{
    // Allocated and not deleted, so no destructor runs at exit while something still holds a font
    // pointer.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

void FontLibrary::setSystemFontLanguage(const std::string& code)
{
    // Setting the same code again must not raise the generation, or labels would redraw for
    // nothing.
    if (code == m_language) return;
    m_language = code;
    ++m_generation;
}

const std::string& FontLibrary::getSystemFontLanguage() const
{
    // Filled in on first use, which is why m_language is mutable. The generation stays as it is,
    // since no earlier answer changes.
    if (m_language.empty()) m_language = Device::getInstance().getLanguageCode();
    if (m_language.empty()) m_language = "en";
    return m_language;
}

FontFace FontLibrary::resolve(const std::string& fontName)
{
    const bool system = isSystemFont(fontName);
    // The system font's key carries the language, e.g. "\nja:bold", so a language change needs no
    // clearing of the map. The leading line feed keeps it apart from ordinary font names.
    const std::string key = system ? "\n" + getSystemFontLanguage() + fontName : fontName;
    if (auto it = m_resolved.find(key); it != m_resolved.end()) return it->second;
    FontFace face;
    if (system) {
        face = matchFamily(fontName.empty() ? "Noto Sans" : "Noto Sans:bold", fontconfigLanguage(getSystemFontLanguage()));
    } else if (looksLikeFontFile(fontName)) {
        face.file = FileUtils::getInstance().fullPathForFilename(fontName);
        if (face.empty()) logWarning("Font file '%s' not found; using %s", fontName.c_str(), DefaultFamily);
    }
    // Reached with an empty face in three cases: no face for the system language, a missing file,
    // or a plain family name, which is first looked up here. The empty language accepts the
    // closest face whatever it covers.
    if (face.empty()) face = matchFamily(system || looksLikeFontFile(fontName) ? DefaultFamily : fontName, "");
    // An empty face is stored too, so a name that failed is not searched for again.
    m_resolved[key] = face;
    return face;
}

FontFace FontLibrary::matchFamily(const std::string& family, const std::string& language)
{
    if (!FcInit()) {
        logError("fontconfig could not start");
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return {};
    if (!language.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    // Both substitutions must come before the sort: they apply the user's configuration and fill
    // in the properties the pattern leaves out.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted by closeness: the first face that covers the language wins, so "Noto Sans" for
    // Thai lands on a Thai face rather than Latin Noto Sans.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FontFace face;
    if (fonts) {
        for (int i = 0; i < fonts->nfont && face.empty(); ++i) {
            FcPattern* font = fonts->fonts[i];
            FcLangSet* langs = nullptr;
            // Only a different language rules a face out; the same language for another territory
            // passes.
            if (!language.empty() &&
                (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch ||
                 FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language.c_str())) == FcLangDifferentLang))
                continue;
            FcChar8* path = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) continue;
            // The path belongs to the font set, so it is copied before the set is destroyed.
            face.file = reinterpret_cast<char*>(path);
            int index = 0;
            if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
        }
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    if (face.empty()) logWarning("No font for '%s' (language '%s')", family.c_str(), language.c_str());
    return face;
}

TTF_Font* FontLibrary::getFont(const FontFace& face, int pointSize, int outline)
{
    if (face.empty() || pointSize <= 0) return nullptr;
    // The outline is set once, at opening, so it is part of the key; the size is not, because it
    // changes on the shared font.
    const auto key = std::make_tuple(face, outline);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) {
        OpenFont& open = it->second;
        // Each opened face holds its own tables and shaper: sizes share one.
        if (open.font && open.pointSize != pointSize) {
            // This resizes the font behind pointers handed out earlier. On failure the recorded
            // size stays, so the next call tries again.
            if (TTF_SetFontSize(open.font, pointSize) != 0) {
                logError("Cannot size font %s to %d: %s", face.file.c_str(), pointSize, TTF_GetError());
                return nullptr;
            }
            open.pointSize = pointSize;
        }
        return open.font;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logError("SDL_ttf could not start: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pointSize, face.index);
    if (!font) {
        logError("Cannot open font %s (face %ld): %s", face.file.c_str(), face.index, TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    // A null font is stored as well: later calls return null above without opening or logging
    // again.
    m_fonts[key] = {font, pointSize};
    return font;
}

} // namespace engine
