// Decoding shipped data: pictures with their trailer through the file reader, and base64 in the
// program's alphabet.
#include "game/storage/DataDecode.h"

#include "engine/platform/FileUtils.h"
#include "game/storage/EncodingKeys.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace melodrift;

std::string encodeImage(const std::string& plain)
{
    std::string out = plain;
    for (char& c : out) c = static_cast<char>(c ^ (kImageDecodeKey & 0xff));
    return out + kImageTrailer;
}

TEST(DataDecode, ImageTrailerThroughTheFileReader)
{
    tests::GameSandbox sandbox;
    installDataDecodeHook();
    auto& files = engine::FileUtils::getInstance();
    const std::string body = "\x89PNG pretend pixels";
    struct Case {
        std::string name, content, expected;
    };
    const Case cases[] = {
        {"a.png", encodeImage(body), body},
        {"b.jpg", encodeImage(body), body},
        {"plain.png", body, body},
        {"upper.PNG", encodeImage(body), encodeImage(body)},
        {"only.png", kImageTrailer, ""},
        {"short.png", "wemdak", "wemdak"},
        {"text.csv", encodeImage(body), encodeImage(body)},
    };
    for (const auto& c : cases) {
        const std::string path = sandbox.write(c.name, c.content);
        EXPECT_EQ(files.getStringFromFile(path), c.expected) << c.name;
    }
    files.clearDecodeHook();
}

TEST(DataDecode, Base64WithTheProgramsAlphabet)
{
    // Maps standard base64 text onto the program's alphabet.
    auto ours = [](std::string standard) {
        const std::string from = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (char& c : standard)
            if (const auto at = from.find(c); at != std::string::npos) c = kChartBase64Alphabet[at];
        return standard;
    };
    EXPECT_EQ(himiParseData(ours("aGVsbG8sIHdvcmxk")), "hello, world");
    EXPECT_EQ(himiParseData(ours("aGk=")), "hi");
    // 4k+2 characters without padding give 3k+1 bytes; a lone last character gives nothing.
    EXPECT_EQ(himiParseData(ours("aGVsbA")), "hell");
    EXPECT_EQ(himiParseData(ours("aGVsb")), "hel");
    // Decoding stops at a line break.
    EXPECT_EQ(himiParseData(ours("aGVs\nbG8=")), "hel");
    EXPECT_EQ(himiParseData(""), "");
}

} // namespace
