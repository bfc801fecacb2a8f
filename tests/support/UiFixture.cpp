// The pictures are generated here, so the fixture layouts need no image files.
#include "tests/support/UiFixture.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <vector>

namespace testsupport {

using namespace engine;

void UiFixture::SetUp()
{
    // The base class resets the Director first, so the frame size set below applies to the clean
    // one.
    StageFixture::SetUp();
    FileUtils::getInstance().addSearchPath(MELODRIFT_TEST_FIXTURES, true);
    Renderer::getInstance().start("offscreen", {720.f, 1280.f});
    Director::getInstance().setFrameSize({720.f, 1280.f});
    // Corners red, edges green, middle blue: a nine-slice check can tell them apart.
    addPicture("fixture_frame.png", 64, 64, [](int x, int y) {
        // The border is 16 pixels wide, leaving 32 x 32 in the middle: (10, 10) is red, (10, 30)
        // green and (30, 30) blue.
        const bool edgeX = x < 16 || x >= 48, edgeY = y < 16 || y >= 48;
        if (edgeX && edgeY) return Color4B(255, 0, 0, 255);
        if (edgeX || edgeY) return Color4B(0, 255, 0, 255);
        return Color4B(0, 0, 255, 255);
    });
    addPicture("fixture_button.png", 40, 40, [](int, int) { return Color4B(255, 255, 255, 255); });
    // Ten digits of 20 x 30, each a different grey.
    addPicture("fixture_digits.png", 200, 30, [](int x, int) {
        // Integer division gives the digit's index: x = 45 is digit 2 with grey 50, and digit 9
        // reaches 225, still within a byte.
        const auto v = static_cast<uint8_t>(25 * (x / 20));
        return Color4B(v, v, v, 255);
    });
    addPicture("fixture_bar.png", 200, 20, [](int, int) { return Color4B(0, 200, 0, 255); });
    addPicture("fixture_ball.png", 30, 30, [](int, int) { return Color4B(255, 255, 255, 255); });
    addPicture("fixture_timer.png", 100, 100, [](int, int) { return Color4B(255, 0, 255, 255); });
    addPicture("fixture_star.png", 32, 32, [](int, int) { return Color4B(255, 255, 0, 255); });
    // The star is also registered as a sprite frame, which looks up the texture by name and so
    // must come after addPicture.
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(TextureCache::getInstance().getTextureForKey("fixture_star.png")), "fixture_star.png");
}

void UiFixture::TearDown()
{
    // The stage is torn down while the offscreen renderer is still running, and only then is the
    // renderer switched.
    StageFixture::TearDown();
    Renderer::getInstance().start("none", {720.f, 1280.f});
}

void UiFixture::addPicture(const std::string& name, int w, int h, const std::function<Color4B(int, int)>& paint)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            // Rows lie one after another without padding, four bytes a pixel: in a picture 40
            // wide, (3, 2) starts at byte (2 * 40 + 3) * 4 = 332.
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    TextureCache::getInstance().addTexture(name, Texture2D::createWithRGBA(pixels.data(), w, h));
}

void UiFixture::drawFrame()
{
    // The request has to come before the loop turn that is meant to draw it.
    Renderer::getInstance().requestFrame();
    frames(1);
}

// Requests no frame itself, so call drawFrame() after changing the stage.
Color4B UiFixture::pixelAt(float x, float y)
{
    const Vec2 frame = Director::getInstance().convertDesignPointToFrame({x, y});
    // floor rounds down on both sides of zero: -0.4 becomes -1, where a bare cast would give pixel
    // 0.
    return Renderer::getInstance().readPixel(static_cast<int>(std::floor(frame.x)), static_cast<int>(std::floor(frame.y)));
}

} // namespace testsupport
