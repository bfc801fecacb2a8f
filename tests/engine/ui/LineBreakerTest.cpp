// Wrapped labels break Thai between dictionary words, and every other script as SDL_ttf does.
#include "engine/ui/LineBreaker.h"

#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::FontLibrary;
using engine::LineBreaker;

// Checks line wrapping against two outside references: libthai for where Thai words start, and
// SDL_ttf for the measured widths. The helpers fetch a font for a language, measure text, split
// wrapped text into lines and read real Thai strings from the game's content. The main test wraps
// each string at several widths and walks the original bytes alongside the lines, so lost, added
// or moved text shows up as well as a bad break. The others cover a word too long for its line,
// scripts left to SDL_ttf, and line feeds already in the text.
TTF_Font* systemFont(const char* language)
{
    FontLibrary& fonts = FontLibrary::getInstance();
    fonts.setSystemFontLanguage(language);
    TTF_Font* font = fonts.getFont(fonts.resolve(""), 24);
    // The library is a singleton, so the language goes back to English before another test reads
    // it.
    fonts.setSystemFontLanguage("en");
    return font;
}

int widthOf(TTF_Font* font, const std::string& text)
{
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return width;
}

// An empty line between two line feeds is kept, but a line feed at the very end adds no line:
// "a\n\nb" gives three lines, "a\n" gives one.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Returns an empty string when the file cannot be read, does not parse to an object or lacks the
// key, so callers assert on that first. The value itself must be a JSON string.
std::string thaiString(const char* key)
{
    std::ifstream in(MELODRIFT_TEST_FIXTURES "/../../content/Strings_th.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document strings;
    strings.Parse(json.c_str());
    if (!strings.IsObject() || !strings.HasMember(key)) return {};
    return strings[key].GetString();
}

// Byte offsets where libthai lets a word start in the text, asked directly of the library.
std::set<size_t> libthaiBoundaries(const std::string& text)
{
    // Decodes UTF-8 by hand and expects it well formed. For ป, bytes E0 B8 9B: the lead gives
    // length 3 and, masked with 0x0F, 0; the next two bytes add 0x38 and 0x1B, making 0x0E1B.
    std::wstring wide;
    std::vector<size_t> offsets;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        wide.push_back(static_cast<wchar_t>(code));
        // libthai answers in characters while the wrapped lines are walked in bytes; this table
        // maps one to the other.
        offsets.push_back(i);
        i += length;
    }
    ThBrk* breaker = th_brk_new(nullptr);
    std::vector<int> positions(wide.size() + 1);
    const int found = th_brk_wc_find_breaks(breaker, wide.c_str(), positions.data(), positions.size());
    th_brk_delete(breaker);
    std::set<size_t> boundaries;
    for (int k = 0; k < found; ++k) boundaries.insert(offsets[static_cast<size_t>(positions[k])]);
    return boundaries;
}

TEST(LineBreaker, ThaiLinesBreakOnlyBetweenDictionaryWords)
{
    TTF_Font* font = systemFont("th");
    ASSERT_NE(font, nullptr);
    for (const char* key : {"tip_text5", "tip_text6", "tip_text7", "star_lock_need", "download_error_net", "favorite_text1",
                            "data_error_open", "song_damaged", "text_share_1", "key_pad"}) {
        const std::string text = thaiString(key);
        ASSERT_FALSE(text.empty()) << key;
        const std::set<size_t> boundaries = libthaiBoundaries(text);
        const LineBreaker breaker(text);
        const int full = widthOf(font, text);
        for (const double share : {0.3, 0.45, 0.6, 0.8}) {
            // A share of the full width forces at least two lines whatever the string's length.
            const int width = static_cast<int>(full * share);
            const std::vector<std::string> lines = linesOf(breaker.wrap(font, width));
            ASSERT_GE(lines.size(), 2u) << key << " at " << width;
            // Walk the original text: each line is the next piece of it, the spaces a line ends on aside.
            size_t at = 0;
            for (size_t n = 0; n < lines.size(); ++n) {
                const std::string& line = lines[n];
                SCOPED_TRACE(std::string(key) + " at " + std::to_string(width) + ": line \"" + line + "\"");
                // Must stop the test on a mismatch, since the byte position below would mean
                // nothing afterwards.
                ASSERT_EQ(text.compare(at, line.size(), line), 0);
                EXPECT_LE(widthOf(font, line), width);
                if (n > 0) {
                    const bool afterSpace = at > 0 && text[at - 1] == ' ';
                    EXPECT_TRUE(afterSpace || boundaries.count(at)) << "breaks at byte " << at;
                }
                at += line.size();
                while (at < text.size() && text[at] == ' ') ++at;
            }
            // Catches text dropped after the last line.
            EXPECT_EQ(at, text.size());
            // The dictionary splits this word in two; split across lines it reads wrongly.
            if (text.find("ปลดล็อก") != std::string::npos) {
                // A line feed inside the word would make this search fail.
                EXPECT_NE(breaker.wrap(font, width).find("ปลดล็อก"), std::string::npos);
            }
        }
    }
}

TEST(LineBreaker, AThaiWordLongerThanTheLineBreaksBetweenCharactersNotBeforeAMark)
{
    TTF_Font* font = systemFont("th");
    ASSERT_NE(font, nullptr);
    const std::string word = "ปลดล็อก";
    const std::vector<std::string> lines = linesOf(LineBreaker(word).wrap(font, widthOf(font, word) / 3));
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    // rfind with position 0 matches at the start of the line only, so it tests whether a line
    // begins with the mark.
    for (const std::string& line : lines) {
        joined += line;
        // ็ (U+0E47) and the tone marks are drawn on the consonant before them.
        for (const char* mark : {"็", "่", "้", "ื", "ิ"}) EXPECT_NE(line.rfind(mark, 0), 0u) << line;
    }
    EXPECT_EQ(joined, word);
}

TEST(LineBreaker, LeavesLatinAndJapaneseToSdl)
{
    for (const char* text :
         {"Play the first song to the end to unlock", "最初の曲を最後までプレイしてロックを解除しよう", "Melodrift 2"})
        EXPECT_FALSE(LineBreaker(text).needsOwnWrapping()) << text;
    // Some Thai among Latin letters is enough to need the breaker.
    EXPECT_TRUE(LineBreaker("Melodrift ปลดล็อกเพลงนี้").needsOwnWrapping());
}

TEST(LineBreaker, KeepsLineFeedsAndEmptyLines)
{
    TTF_Font* font = systemFont("th");
    ASSERT_NE(font, nullptr);
    const std::string text = "ปลดล็อกเพลงนี้\n\nเพลง";
    EXPECT_EQ(LineBreaker(text).wrap(font, 1000), text);
    // The width fits the first two words exactly, so the third moves down while the two original
    // line feeds stay.
    EXPECT_EQ(LineBreaker(text).wrap(font, widthOf(font, "ปลดล็อกเพลง")), "ปลดล็อกเพลง\nนี้\n\nเพลง");
}

} // namespace
