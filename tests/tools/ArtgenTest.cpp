// The pictures artgen draws into the build's content folder: every listed picture loads through
// the game's decode hook at its listed size, atlases are laid out soundly, and the names that
// the code, the layouts and the catalogue prices need all exist.
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistParser.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/storage/CsvHelper.h"
#include "game/storage/DataDecode.h"
#include "game/storage/EncodingKeys.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tests::readFile;

using engine::FileUtils;

// Compares the drawn pictures with the table in docs/pictures.md, which serves as the expected
// list. The fixture parses that table and points FileUtils at the content folder before each of
// its tests; one test then loads the pictures and another measures the atlas frames against the
// list. The scans of game code, layouts and price tables work the other way round: they collect
// names in use and look them up through exists(), which proves a name is listed, while the loading
// test proves a listed picture is really there. The last test leaves the fixture aside and runs
// the artgen program itself.
const std::string kSourceDir = std::string(MELODRIFT_TEST_FIXTURES) + "/../..";
const std::string kContentDir = std::string(MELODRIFT_BUILD_DIR) + "/content";

// For a picture in a file of its own the name is its path under the content folder; for an atlas
// picture it is the frame name in the plist.
struct Listed {
    std::string name;
    int width = 0;
    int height = 0;
    std::string atlas; // empty for a file of its own
};

// The rows of docs/pictures.md: | `name` | WxH | atlas or file | what |
std::vector<Listed> listedPictures()
{
    std::vector<Listed> out;
    // Heading and separator rows fall out because a match needs a back-quoted name and a numeric
    // size. The third column may hold lower-case letters only, so a row with a digit or underscore
    // there is skipped without a word.
    const std::regex row(R"(^\| `([^`]+)` \| (\d+)x(\d+) \| ([a-z]+) \|)");
    std::istringstream doc(readFile(kSourceDir + "/docs/pictures.md"));
    std::string line;
    std::smatch m;
    // The match points into line, so its parts are turned into strings and numbers before the next
    // getline overwrites the text.
    while (std::getline(doc, line))
        if (std::regex_search(line, m, row))
            out.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), m[4] == "file" ? "" : std::string(m[4])});
    return out;
}

// Reads pictures the way the game does: the content folder and its search paths, the decode hook.
class ArtgenContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& files = FileUtils::getInstance();
        // FileUtils is shared by every test in the program, so its paths are kept here and put
        // back in TearDown.
        m_savedPaths = files.getSearchPaths();
        files.setSearchPaths({kContentDir, kContentDir + "/Images", kContentDir + "/atlas", kContentDir + "/Layouts"});
        // The pictures are stored encoded, so the hook has to be in place before a test loads one.
        melodrift::installDataDecodeHook();
        m_pictures = listedPictures();
    }
    // GoogleTest runs this even when an ASSERT has ended the test body early, so the shared
    // FileUtils does not carry the hook or these paths into the next test.
    void TearDown() override
    {
        FileUtils::getInstance().clearDecodeHook();
        FileUtils::getInstance().setSearchPaths(m_savedPaths);
    }

    std::set<std::string> atlases() const
    {
        std::set<std::string> out;
        for (const auto& p : m_pictures)
            if (!p.atlas.empty()) out.insert(p.atlas);
        return out;
    }
    // Asks the list, not the disk. Since Images is a search path, a file listed as Images/x.png is
    // also found under the bare name x.png; an atlas picture is found by its exact frame name
    // only.
    bool exists(const std::string& name) const
    {
        for (const auto& p : m_pictures)
            if (p.name == name || (p.atlas.empty() && p.name == "Images/" + name)) return true;
        return false;
    }

    std::vector<Listed> m_pictures;
    std::vector<std::string> m_savedPaths;
};

TEST_F(ArtgenContent, EveryListedPictureIsEncodedAndLoadsAtItsSize)
{
    // If the table moved or changed its layout the list would come back empty, and the loops below
    // would pass without checking anything.
    ASSERT_GT(m_pictures.size(), 300u) << "docs/pictures.md lists too few pictures";
    // Frames are fetched by name further down, so each atlas has to be registered first.
    for (const auto& atlas : atlases())
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas/" + atlas + ".plist")) << atlas;
    const std::string trailer = melodrift::kImageTrailer;
    for (const auto& p : m_pictures) {
        SCOPED_TRACE(p.name);
        const std::string file = p.atlas.empty() ? kContentDir + "/" + p.name : kContentDir + "/atlas/" + p.atlas + ".png";
        const std::string raw = readFile(file);
        // The subtraction on the next line is unsigned and would wrap for a file shorter than the
        // trailer, so such a file stops the test here.
        ASSERT_GT(raw.size(), trailer.size());
        EXPECT_EQ(raw.substr(raw.size() - trailer.size()), trailer);
        // A plain PNG file carries the letters PNG in its second to fourth bytes.
        EXPECT_NE(raw.substr(1, 3), "PNG") << "stored in the clear";
        // A file of its own is measured as a whole texture and has no frame, so the frame and
        // blank-picture checks below are skipped for it.
        if (p.atlas.empty()) {
            engine::Texture2D* tex = engine::TextureCache::getInstance().addImage(p.name);
            ASSERT_NE(tex, nullptr);
            EXPECT_EQ(tex->getPixelsWide(), p.width);
            EXPECT_EQ(tex->getPixelsHigh(), p.height);
            continue;
        }
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(p.name);
        ASSERT_NE(frame, nullptr) << "not in atlas " << p.atlas;
        EXPECT_EQ(frame->getRect().size.width, p.width);
        EXPECT_EQ(frame->getRect().size.height, p.height);
        // Something was drawn: a picture that is entirely transparent is a drawing fault.
        const auto& r = frame->getRect();
        bool drawn = false;
        // Looks at every second pixel both ways and stops at the first that is not fully
        // transparent, so a 64x32 picture costs at most 32 * 16 = 512 looks. The frame's origin is
        // added because the texture is the whole atlas.
        for (int y = 0; y < p.height && !drawn; y += 2)
            for (int x = 0; x < p.width && !drawn; x += 2)
                drawn = frame->getTexture()->getPixel(static_cast<int>(r.origin.x) + x, static_cast<int>(r.origin.y) + y).a > 0;
        EXPECT_TRUE(drawn) << "blank picture";
    }
    // Both caches are shared, so later tests start without these pictures.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
}

TEST_F(ArtgenContent, AtlasFramesAreAllListedInsideTheirImageAndPaddedApart)
{
    for (const auto& atlas : atlases()) {
        SCOPED_TRACE(atlas);
        const engine::Value plist = engine::PlistParser::parseFile("atlas/" + atlas + ".plist");
        ASSERT_FALSE(plist.isNull());
        const auto& frames = plist.asValueMap().at("frames").asValueMap();
        const auto& meta = plist.asValueMap().at("metadata").asValueMap();
        const int w = meta.at("width").asInt(), h = meta.at("height").asInt();
        EXPECT_LE(w, 2048);
        EXPECT_LE(h, 2048);
        size_t listed = 0;
        // Only totals are compared here. A listed picture without a frame is caught by name in the
        // loading test; a frame that nobody listed makes the totals differ.
        for (const auto& p : m_pictures) listed += p.atlas == atlas;
        EXPECT_EQ(frames.size(), listed) << "frames and docs/pictures.md disagree";
        struct Box {
            std::string name;
            int x, y, w, h;
        };
        std::vector<Box> boxes;
        for (const auto& [name, f] : frames) {
            const auto& d = f.asValueMap();
            boxes.push_back({name, d.at("x").asInt(), d.at("y").asInt(), d.at("width").asInt(), d.at("height").asInt()});
            const Box& b = boxes.back();
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h) << name << " lies outside the atlas";
        }
        // Starting j after i visits each pair once and never sets a box against itself.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Box &a = boxes[i], &b = boxes[j];
                // Two pixels of padding keep filtering from bleeding one picture into the next.
                const int pad = 2;
                // Clear space on one of the four sides is enough. With a at x 0 and 10 wide, b may
                // start at x 12, since 10 + 2 <= 12, but not at 11 unless the two are apart
                // vertically.
                const bool apart =
                    a.x + a.w + pad <= b.x || b.x + b.w + pad <= a.x || a.y + a.h + pad <= b.y || b.y + b.h + pad <= a.y;
                EXPECT_TRUE(apart) << a.name << " overlaps or touches " << b.name;
            }
    }
}

// Every picture name the game's code spells, literally or as a printf pattern (at least one
// filling of the pattern must exist), is drawn.
TEST_F(ArtgenContent, PictureNamesInTheGameCodeExist)
{
    // Takes whole string literals built from these characters alone, so a name with a space or a
    // hyphen is not seen. The percent sign lets printf patterns such as %02d through.
    const std::regex literal(R"re("([A-Za-z0-9_/%.]+\.(png|jpg))")re");
    const std::vector<std::string> codes = {"en", "zht", "es", "ru", "ko", "ja", "pt", "vi", "th"};
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir + "/game")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = readFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (name.rfind("Strings_", 0) == 0) continue;
            // Generic so that one helper fills a pattern with a string, one number or two numbers.
            auto filled = [&](auto... args) {
                char buf[256];
                std::snprintf(buf, sizeof buf, name.c_str(), args...);
                return exists(buf);
            };
            bool found = false;
            // The percent signs decide the search: none means the exact name, %s tries the
            // language codes, one number tries 0 to 3000, and more than one tries the 100 pairs of
            // digits. The first listed filling is enough, so gaps in a numbered series go
            // unnoticed.
            const auto specs = std::count(name.begin(), name.end(), '%');
            if (specs == 0) found = exists(name);
            else if (name.find("%s") != std::string::npos)
                for (const auto& c : codes) found = found || filled(c.c_str());
            else if (specs == 1)
                for (int n = 0; n <= 3000 && !found; ++n) found = filled(n);
            else
                for (int a = 0; a <= 9 && !found; ++a)
                    for (int b = 0; b <= 9 && !found; ++b) found = filled(a, b);
            EXPECT_TRUE(found) << name << " named in " << entry.path().filename();
            ++checked;
        }
    }
    // Reported as skipped, so that a scan that found nothing does not look like a pass.
    if (checked == 0) GTEST_SKIP() << "no picture names in the game code yet";
}

// Layout files name pictures by frame or by file; each one must exist.
TEST_F(ArtgenContent, PicturesNamedByLayoutsExist)
{
    // Wider than the pattern for source code: any quoted text ending in .png or .jpg counts,
    // whatever characters it holds.
    const std::regex quoted(R"re("([^"]+\.(png|jpg))")re");
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContentDir)) {
        if (entry.path().extension() != ".csb") continue;
        const std::string text = readFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
            EXPECT_TRUE(exists((*it)[1])) << (*it)[1] << " named in " << entry.path().filename();
            ++checked;
        }
    }
    if (checked == 0) GTEST_SKIP() << "no layouts yet";
}

// Coin prices are shown as pictures, so every price the catalogue and the element list use needs one.
TEST_F(ArtgenContent, CataloguePricesHavePricePictures)
{
    int checked = 0;
    melodrift::CsvHelper elements;
    if (elements.loadCsvFile((kContentDir + "/db/ElementList.csv").c_str(), false))
        for (unsigned row = 1; row < elements.getRowCount(); ++row)
            if (std::atoi(elements.getData(row, 3)) == 2) {
                // The price is pasted in as the text of its cell, so a row with 2 in column 3 and
                // 50 in column 4 needs animaltile_text_50.png.
                EXPECT_TRUE(exists(std::string("animaltile_text_") + elements.getData(row, 4) + ".png")) << "element row " << row;
                ++checked;
            }
    // The content folder is tried first and the server's folder is the fallback.
    for (const std::string& dir : {kContentDir, std::string(MELODRIFT_BUILD_DIR) + "/server-content"}) {
        melodrift::CsvHelper songs;
        if (!songs.loadCsvFile((dir + "/SongList.csv").c_str(), false)) continue;
        for (unsigned row = 1; row < songs.getRowCount(); ++row) {
            const int type = std::atoi(songs.getData(row, 4));
            // Song rows of these two types are the ones checked for a coin price, which stands in
            // column 5.
            if (type == 2 || type == 999) {
                EXPECT_TRUE(exists(std::string("main_btn_coin_") + songs.getData(row, 5) + ".png")) << "song row " << row;
                ++checked;
            }
        }
        // The first song list that loads is the only one checked.
        break;
    }
    if (checked == 0) GTEST_SKIP() << "no priced items yet";
}

// A second run over unchanged pictures rewrites nothing, so nothing downstream rebuilds.
TEST(Artgen, RedrawingUnchangedPicturesLeavesFilesUntouched)
{
    tests::TempDir out;
    const std::string run = std::string(MELODRIFT_BUILD_DIR) + "/artgen --out " + out.path() + " --group starunlock";
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::string image = out.path() + "/atlas/starunlock.png";
    struct stat before {};
    ASSERT_EQ(stat(image.c_str(), &before), 0);
    const std::string bytes = readFile(image);
    ASSERT_EQ(std::system(run.c_str()), 0);
    struct stat after {};
    ASSERT_EQ(stat(image.c_str(), &after), 0);
    // Equal bytes alone would also result from rewriting the file with the same picture, so the
    // modification time is compared too, down to nanoseconds because both runs can fall within one
    // second.
    EXPECT_EQ(readFile(image), bytes);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // An unknown group has to end in a failing exit status, so a mistyped name in a build rule
    // cannot pass as an empty run.
    EXPECT_NE(
        std::system(
            (std::string(MELODRIFT_BUILD_DIR) + "/artgen --out " + out.path() + " --group nosuchgroup 2>/dev/null").c_str()),
        0);
}

} // namespace
