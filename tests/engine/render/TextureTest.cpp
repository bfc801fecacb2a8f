// Textures and atlases: PNG and JPG from files, corrupt files, the decode hook, atlas frames,
// and atlases that are forgotten or broken.
#include "engine/render/ImageHeader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Images.h"
#include "tests/support/LogCounter.h"
#include "tests/support/TempDir.h"

#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;
using engine::FileUtils;
using engine::Rect;
using engine::SpriteFrameCache;
using engine::TextureCache;

// Gives the pixels of the 8x4 test pictures one colour per quadrant: red is full for x below 4,
// green for y below 2, blue stays at 40. So (0, 0) is 255,255,40 and (7, 3) is 0,0,40, and a
// picture decoded mirrored, upside down or with red and green swapped fails the pixel checks.
Color4B quadrants(int x, int y)
{
    return {static_cast<uint8_t>(x < 4 ? 255 : 0), static_cast<uint8_t>(y < 2 ? 255 : 0), 40, 255};
}

// Follows one cache through hits, failures and a clean-up, so the steps depend on each other: the
// pictures loaded at the top are the ones the clean-up at the end keeps or drops.
TEST(Texture, PngAndJpgDecodeFromFilesAndCorruptOnesGiveNullOnce)
{
    tests::TempDir dir;
    ASSERT_TRUE(tests::writeImage(dir.path() + "/a.png", 8, 4, quadrants));
    ASSERT_TRUE(tests::writeImage(dir.path() + "/a.jpg", 8, 4, quadrants));
    // Starts with the first four bytes of the PNG signature and then breaks off into text, so the
    // file exists and looks like a PNG at first glance but can't be decoded.
    FileUtils::getInstance().writeStringToFile("\x89PNG but not really", dir.path() + "/bad.png");
    auto& cache = TextureCache::getInstance();

    engine::Texture2D* png = cache.addImage(dir.path() + "/a.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 8);
    EXPECT_EQ(png->getPixelsHigh(), 4);
    EXPECT_EQ(png->getPixel(0, 0), Color4B(255, 255, 40, 255));
    EXPECT_EQ(png->getPixel(7, 3), Color4B(0, 0, 40, 255));
    // Comparing pointers, not pixels, shows that the second request is answered with the object
    // already in the cache.
    EXPECT_EQ(cache.addImage(dir.path() + "/a.png"), png);
    // The same file named through a search path is the same picture, decoded once.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The search paths belong to a singleton, so they are saved here and put back below; otherwise
    // later tests would look for their files in this test's directory too.
    const std::vector<std::string> searchPaths = files.getSearchPaths();
    files.addSearchPath(dir.path(), true);
    EXPECT_EQ(cache.addImage("a.png"), png);
    files.setSearchPaths(searchPaths);

    engine::Texture2D* jpg = cache.addImage(dir.path() + "/a.jpg");
    ASSERT_NE(jpg, nullptr);
    // JPEG is lossy, so only the size is checked and no exact pixel values.
    EXPECT_EQ(jpg->getContentSize(), engine::Size(8, 4));

    // Each bad name is asked for twice under one counter: a count of 1 means the failure is
    // remembered and the second request stays quiet. The placeholder is requested after the count
    // is read, so its logging plays no part.
    for (const std::string name : {"/bad.png", "/missing.png"}) {
        tests::LogCounter logged;
        EXPECT_EQ(cache.addImage(dir.path() + name), nullptr);
        EXPECT_EQ(cache.addImage(dir.path() + name), nullptr);
        EXPECT_EQ(logged.count(), 1) << name;
        EXPECT_EQ(cache.addImageOrPlaceholder(dir.path() + name), cache.getPlaceholder());
    }
    EXPECT_EQ(cache.getPlaceholder()->getPixel(0, 0), Color4B(255, 0, 255, 255));

    // Only what a sprite still holds survives a clean-up.
    jpg->retain();
    // The pool may still hold references to the new textures, which would make them look used.
    // Once it is cleared, a.jpg lives on through the retain above while a.png has only the cache,
    // so png must not be touched after the clean-up.
    engine::AutoreleasePool::getInstance().clear();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey(dir.path() + "/a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey(dir.path() + "/a.jpg"), jpg);
    jpg->release();
    cache.removeAllTextures();
}

// Checks both sides of the size limit: a side of exactly kLargestImageSide decodes, one more is
// refused, whether the file really is that large or only its header says so.
TEST(Texture, OnlyPngAndJpegOfASensibleSizeReachTheDecoder)
{
    tests::TempDir dir;
    ASSERT_TRUE(tests::writeImage(dir.path() + "/a.png", 8, 4, quadrants));
    ASSERT_TRUE(tests::writeImage(dir.path() + "/a.jpg", 8, 4, quadrants));
    const uint32_t limit = engine::kLargestImageSide;
    ASSERT_TRUE(tests::writeImage(dir.path() + "/widest.png", static_cast<int>(limit), 1, quadrants));
    ASSERT_TRUE(tests::writeImage(dir.path() + "/wider.png", static_cast<int>(limit) + 1, 1, quadrants));
    FileUtils& files = FileUtils::getInstance();
    // The same picture with a header that claims a side just past the limit.
    auto grown = [&files, &dir](const std::string& name, size_t at, size_t bytes, uint32_t side) {
        engine::Data data = files.getDataFromFile(dir.path() + "/" + name);
        // Writes the side with its high byte first, as JPEG headers store numbers: for two bytes,
        // i = 0 takes side >> 8 and i = 1 takes the low byte. The caller must make sure that at +
        // bytes lies within the file.
        for (size_t i = 0; i < bytes; ++i) data[at + i] = static_cast<unsigned char>(side >> (8 * (bytes - 1 - i)));
        return data;
    };
    engine::Data jpeg = files.getDataFromFile(dir.path() + "/a.jpg");
    // Walks the JPEG's segments, starting after the two-byte start marker, until it meets a frame
    // header (C0 to C2). The length field counts itself but not the marker, hence the extra 2: a
    // segment at 2 with length bytes 00 10 is 16 long, so the next one starts at 2 + 2 + 16 = 20.
    size_t frame = 2;
    while (frame + 4 < jpeg.size() && !(jpeg[frame + 1] >= 0xC0 && jpeg[frame + 1] <= 0xC2))
        frame += 2 + (static_cast<size_t>(jpeg[frame + 2]) << 8 | jpeg[frame + 3]);
    // Within the frame header the height is at bytes 5 and 6 and the width at 7 and 8. This makes
    // sure the walk found a header that is whole before the table below overwrites its height at
    // frame + 5.
    ASSERT_LT(frame + 9, jpeg.size());
    struct Case {
        const char* what;
        engine::Data bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"a PNG", files.getDataFromFile(dir.path() + "/a.png"), true},
        {"a JPEG", jpeg, true},
        // GIMP's own format: SDL_image reads it, and a 35-byte one asked it for gigabytes.
        {"an XCF", engine::Data{'g', 'i', 'm', 'p', ' ', 'x', 'c', 'f', ' ', 0, 0, 0, 0, 0, 0, 0x62, 0, 0, 0, 0, 0, 0x29}, false},
        {"a PNG as wide as allowed", files.getDataFromFile(dir.path() + "/widest.png"), true},
        {"a PNG one pixel wider", files.getDataFromFile(dir.path() + "/wider.png"), false},
        {"a JPEG one line too high", grown("a.jpg", frame + 5, 2, limit + 1), false},
    };
    for (const Case& c : cases) {
        tests::LogCounter logged;
        engine::Texture2D* texture = engine::Texture2D::createWithImageData(c.bytes, c.what);
        EXPECT_EQ(texture != nullptr, c.decodes) << c.what;
    }
    // The header reader is also asked directly, on the untouched JPEG, so that a refusal above
    // can't come from it misreading sizes in general.
    EXPECT_EQ(engine::readImageHeader(jpeg.data(), jpeg.size()).width, 8u);
    EXPECT_EQ(engine::readImageHeader(jpeg.data(), jpeg.size()).height, 4u);
    engine::AutoreleasePool::getInstance().clear();
}

TEST(Texture, ImagesPassThroughTheDecodeHook)
{
    tests::TempDir dir;
    auto& files = FileUtils::getInstance();
    ASSERT_TRUE(tests::writeImage(dir.path() + "/plain.png", 8, 4, quadrants));
    engine::Data scrambled = files.getDataFromFile(dir.path() + "/plain.png");
    // XOR with the same key undoes itself, so the hook below can use the same operation: the PNG's
    // first byte 0x89 becomes 0xD3 here and 0x89 again when decoded.
    for (auto& byte : scrambled) byte ^= 0x5a;
    files.writeDataToFile(scrambled, dir.path() + "/scrambled.png");
    // Decodes in place and leaves the count alone, since XOR doesn't change the length. The key is
    // the one registered for the file's extension.
    files.setDecodeFunc([](const std::string&, unsigned char* bytes, std::size_t* count, int key) {
        for (std::size_t i = 0; i < *count; ++i) bytes[i] ^= static_cast<unsigned char>(key);
    });
    files.registerDecodeExtension("png", 0x5a);

    engine::Texture2D* texture = TextureCache::getInstance().addImage(dir.path() + "/scrambled.png");
    // Cleared before the assertion, because a failed ASSERT leaves the test at once and the hook
    // would stay in the singleton for the tests that follow.
    files.clearDecodeHook();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixel(7, 0), Color4B(0, 255, 40, 255));
    TextureCache::getInstance().removeAllTextures();
}

// Provides a 16x8 picture, red on the left and blue on the right, and helpers that write plists
// beside it. Each test gets a fresh fixture, but the two caches are shared by the whole process
// and have to be emptied afterwards.
class Atlas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tests::writeImage(m_dir.path() + "/pics.png", 16, 8,
                                      [](int x, int) { return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); }));
    }
    void TearDown() override
    {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
    // Returns the full path, which the tests also use to ask whether the atlas is loaded. The
    // image is named without a directory, so it has to be found beside the plist. The metadata
    // says 16x8 whatever the image, even for the 4x4 ones, and frames goes in unescaped, so it
    // must be well-formed XML.
    std::string writePlist(const std::string& name, const std::string& frames, const std::string& image = "pics.png")
    {
        const std::string path = m_dir.path() + "/" + name;
        FileUtils::getInstance().writeStringToFile(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
                "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + image +
                "</string><key>width</key><integer>16</integer><key>height</key><integer>8</integer></dict></dict></plist>",
            path);
        return path;
    }
    // Builds one key and dict pair; several joined with + make up the frames argument of
    // writePlist.
    static std::string frame(const std::string& name, int x, int y, int w, int h)
    {
        auto i = [](const char* k, int v) {
            return std::string("<key>") + k + "</key><integer>" + std::to_string(v) + "</integer>";
        };
        return "<key>" + name + "</key><dict>" + i("x", x) + i("y", y) + i("width", w) + i("height", h) + "</dict>";
    }

    tests::TempDir m_dir;
};

TEST_F(Atlas, FramesAreRectanglesOfTheImageBesideThePlist)
{
    const std::string plist = writePlist("pics.plist", frame("red.png", 0, 0, 8, 8) + frame("blue.png", 10, 2, 6, 4) +
                                                           frame("outside.png", 12, 0, 8, 8));
    auto& frames = SpriteFrameCache::getInstance();
    tests::LogCounter logged;
    ASSERT_TRUE(frames.addSpriteFramesWithFile(plist));
    EXPECT_EQ(logged.count(), 1); // the frame outside the image

    engine::SpriteFrame* blue = frames.getSpriteFrameByName("blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->getRect(), Rect(10, 2, 6, 4));
    EXPECT_EQ(blue->getOriginalSize(), engine::Size(6, 4));
    EXPECT_EQ(blue->getTexture(), frames.getSpriteFrameByName("red.png")->getTexture());
    EXPECT_EQ(blue->getTexture()->getPixel(10, 2), Color4B(0, 0, 255, 255));
    // Texture coordinates are fractions of the whole image: the left edge is 10 / 16 = 0.625, the
    // bottom edge (2 + 4) / 8 = 0.75.
    EXPECT_FLOAT_EQ(blue->getTexCoordMin().x, 10.f / 16.f);
    EXPECT_FLOAT_EQ(blue->getTexCoordMax().y, 6.f / 8.f);
    EXPECT_EQ(frames.getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("nothing.png"), nullptr);

    // Loading twice changes nothing; a second atlas naming the same picture is reported.
    EXPECT_TRUE(frames.addSpriteFramesWithFile(plist));
    EXPECT_EQ(frames.getSpriteFrameByName("blue.png"), blue);
    ASSERT_TRUE(tests::writeImage(m_dir.path() + "/more.png", 4, 4, [](int, int) { return Color4B(0, 255, 0, 255); }));
    tests::LogCounter clash;
    // The clash over red.png costs one log line, but the atlas as a whole still loads.
    ASSERT_TRUE(frames.addSpriteFramesWithFile(writePlist("more.plist", frame("red.png", 0, 0, 4, 4), "more.png")));
    EXPECT_EQ(clash.count(), 1);
}

TEST_F(Atlas, UnusedAtlasesAreForgottenAndTheirTexturesFreed)
{
    auto& frames = SpriteFrameCache::getInstance();
    const std::string used = writePlist("used.plist", frame("u1.png", 0, 0, 8, 8) + frame("u2.png", 8, 0, 8, 8));
    ASSERT_TRUE(tests::writeImage(m_dir.path() + "/idle.png", 4, 4, [](int, int) { return Color4B(0, 255, 0, 255); }));
    const std::string idle = writePlist("idle.plist", frame("i1.png", 0, 0, 4, 4), "idle.png");
    ASSERT_TRUE(frames.addSpriteFramesWithFile(used));
    ASSERT_TRUE(frames.addSpriteFramesWithFile(idle));
    // A weak reference doesn't keep the texture alive, and reads as null once it has been freed.
    engine::WeakRef<engine::Texture2D> idleTexture(frames.getSpriteFrameByName("i1.png")->getTexture());
    // One frame in use keeps its whole atlas.
    engine::RefPtr<engine::SpriteFrame> held(frames.getSpriteFrameByName("u2.png"));
    engine::AutoreleasePool::getInstance().clear();

    // Frames go before textures: while the idle atlas's frames exist they still refer to its
    // texture, which the texture clean-up would then find in use.
    frames.removeUnusedSpriteFrames();
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(used));
    // Nothing here holds u1.png itself; it stays because u2.png from the same atlas is held.
    EXPECT_NE(frames.getSpriteFrameByName("u1.png"), nullptr);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(idle));
    EXPECT_EQ(frames.getSpriteFrameByName("i1.png"), nullptr);
    EXPECT_EQ(idleTexture.get(), nullptr);

    // Read again on demand.
    ASSERT_TRUE(frames.addSpriteFramesWithFile(idle));
    EXPECT_NE(frames.getSpriteFrameByName("i1.png"), nullptr);
}

// The first two cases fail at the plist itself. The last two have a readable plist but an image
// that is absent or can't be decoded, and must not leave their frames registered without a
// texture.
TEST_F(Atlas, BrokenAtlasesLoadNothing)
{
    FileUtils::getInstance().writeStringToFile("<plist><dict><key>frames", m_dir.path() + "/cut.plist");
    FileUtils::getInstance().writeStringToFile("garbage", m_dir.path() + "/garbage.png");
    const std::string cases[] = {
        m_dir.path() + "/cut.plist",
        m_dir.path() + "/missing.plist",
        writePlist("noimage.plist", frame("a.png", 0, 0, 2, 2), "absent.png"),
        writePlist("badimage.plist", frame("b.png", 0, 0, 2, 2), "garbage.png"),
    };
    auto& frames = SpriteFrameCache::getInstance();
    for (const std::string& plist : cases) {
        EXPECT_FALSE(frames.addSpriteFramesWithFile(plist)) << plist;
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(plist));
    }
    EXPECT_EQ(frames.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("b.png"), nullptr);
}

} // namespace
