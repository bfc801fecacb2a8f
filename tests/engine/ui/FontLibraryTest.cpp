// The font library picks an installed font that covers each language's script.
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FontLibrary;

TEST(FontLibrary, TheSystemFontCoversEachLanguagesScript)
{
    FontLibrary& fonts = FontLibrary::getInstance();
    struct Case {
        const char* language;
        Uint32 sample;
    };
    const Case cases[] = {
        {"en", U'A'}, {"ru", U'Ж'}, {"vi", U'ệ'}, {"th", U'ก'}, {"zh-TW", U'體'}, {"ja", U'あ'}, {"ko", U'한'},
    };
    for (const Case& c : cases) {
        fonts.setSystemFontLanguage(c.language);
        const engine::FontFace face = fonts.resolve("");
        ASSERT_FALSE(face.empty()) << c.language;
        TTF_Font* font = fonts.getFont(face, 24);
        ASSERT_NE(font, nullptr) << face.file;
        EXPECT_NE(TTF_GlyphIsProvided32(font, c.sample), 0) << c.language << " with " << face.file;
    }
    fonts.setSystemFontLanguage("en");
    // A family name and an unknown file both land on a usable font.
    EXPECT_NE(fonts.resolve("DejaVu Sans").file.find("DejaVuSans"), std::string::npos);
    EXPECT_FALSE(fonts.resolve("fonts/NoSuchFont.ttf").empty());
}

TEST(FontLibrary, TheSystemFontHasABoldFaceForEachLanguage)
{
    FontLibrary& fonts = FontLibrary::getInstance();
    for (const char* language : {"en", "ru", "vi", "th", "zh-TW", "ja", "ko"}) {
        fonts.setSystemFontLanguage(language);
        const engine::FontFace regular = fonts.resolve("");
        const engine::FontFace bold = fonts.resolve(FontLibrary::SystemBoldFont);
        ASSERT_FALSE(bold.empty()) << language;
        EXPECT_FALSE(bold == regular) << language << " " << bold.file;
        TTF_Font* font = fonts.getFont(bold, 24);
        ASSERT_NE(font, nullptr) << bold.file;
        EXPECT_NE(TTF_GetFontStyle(font) & TTF_STYLE_BOLD, 0) << language << " " << bold.file;
    }
    fonts.setSystemFontLanguage("en");
}

TEST(FontLibrary, TraditionalChineseGetsItsOwnFaceOfTheCollection)
{
    FontLibrary& fonts = FontLibrary::getInstance();
    fonts.setSystemFontLanguage("zh-tw");
    TTF_Font* traditional = fonts.getFont(fonts.resolve(""), 24);
    fonts.setSystemFontLanguage("ja");
    TTF_Font* japanese = fonts.getFont(fonts.resolve(""), 24);
    fonts.setSystemFontLanguage("en");
    ASSERT_NE(traditional, nullptr);
    ASSERT_NE(japanese, nullptr);
    // One collection holds both; the face, not the file, decides how 骨 or 直 is drawn.
    EXPECT_NE(std::string(TTF_FontFaceFamilyName(traditional)).find("TC"), std::string::npos)
        << TTF_FontFaceFamilyName(traditional);
    EXPECT_NE(std::string(TTF_FontFaceFamilyName(japanese)).find("JP"), std::string::npos) << TTF_FontFaceFamilyName(japanese);
}

// A label shrinking to fit asks for many sizes: one opened face serves them all, each at its own
// size, and an outlined face keeps its outline through size changes.
TEST(FontLibrary, SizesShareOneOpenedFaceAndEachMeasuresAsItsOwn)
{
    FontLibrary& fonts = FontLibrary::getInstance();
    const engine::FontFace face = fonts.resolve(FontLibrary::DefaultFamily);
    int width24 = 0, width12 = 0, outlined24 = 0, again24 = 0;
    TTF_Font* at24 = fonts.getFont(face, 24);
    ASSERT_NE(at24, nullptr);
    TTF_SizeUTF8(at24, "Melodrift", &width24, nullptr);
    TTF_Font* at12 = fonts.getFont(face, 12);
    EXPECT_EQ(at12, at24);
    TTF_SizeUTF8(at12, "Melodrift", &width12, nullptr);
    TTF_Font* outlined = fonts.getFont(face, 12, 2);
    EXPECT_NE(outlined, at12);
    TTF_Font* outlinedAt24 = fonts.getFont(face, 24, 2);
    EXPECT_EQ(TTF_GetFontOutline(outlinedAt24), 2);
    TTF_SizeUTF8(outlinedAt24, "Melodrift", &outlined24, nullptr);
    TTF_SizeUTF8(fonts.getFont(face, 24), "Melodrift", &again24, nullptr);
    EXPECT_EQ(again24, width24);
    EXPECT_NEAR(width12 * 2, width24, 4);
    EXPECT_EQ(outlined24, width24 + 4);
}

} // namespace
