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
        const std::string file = fonts.resolve("");
        ASSERT_FALSE(file.empty()) << c.language;
        TTF_Font* font = fonts.getFont(file, 24);
        ASSERT_NE(font, nullptr) << file;
        EXPECT_NE(TTF_GlyphIsProvided32(font, c.sample), 0) << c.language << " with " << file;
    }
    fonts.setSystemFontLanguage("en");
    // A family name and an unknown file both land on a usable font.
    EXPECT_NE(fonts.resolve("DejaVu Sans").find("DejaVuSans"), std::string::npos);
    EXPECT_FALSE(fonts.resolve("fonts/NoSuchFont.ttf").empty());
}

} // namespace
