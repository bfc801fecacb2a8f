// The result screen, the first-run screen and the pop-ups drawn offscreen: earned stars show lit,
// missing ones not, and each picture is written under the build folder to be looked at.
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/GameRewardScene.h"
#include "game/localisation/NoviceScene.h"
#include "game/localisation/RateLayer.h"
#include "game/menus/StarUnlockLayer.h"
#include "tests/game/gameplay/ResultFixture.h"

namespace {

using namespace engine;

// Each test stages a screen, lets time pass undrawn, then has draw render and save one frame.
// Colour checks read that frame, so draw must come before pixelAtNode. The pop-ups have no colour
// check: for them a test fails only if the picture can't be saved.
class ResultScreensDraw : public tests::ResultFixture {
protected:
    void SetUp() override
    {
        ResultFixture::SetUp();
        Renderer::getInstance().start("offscreen", {720.f, 1280.f});
        // Only the frames asked for are drawn.
        Renderer::getInstance().setDrawingEnabled(false);
        Director::getInstance().setFrameSize({720.f, 1280.f});
        FileUtils::getInstance().createDirectory(folder());
    }
    // The renderer is shared by the whole process, so drawing and the "none" backend are put back
    // for the tests that follow.
    void TearDown() override
    {
        Renderer::getInstance().setDrawingEnabled(true);
        Renderer::getInstance().start("none", {720.f, 1280.f});
        ResultFixture::TearDown();
    }
    static std::string folder() { return std::string(MELODRIFT_BUILD_DIR) + "/screenshots"; }
    // The request lets a single frame through while drawing is switched off.
    static void draw(const std::string& name)
    {
        Renderer::getInstance().requestFrame();
        frames(1);
        EXPECT_TRUE(Renderer::getInstance().saveScreenshot(folder() + "/" + name + ".png")) << name;
    }
    // Starts from the node's anchor point; the offset is in design units and is added after the
    // conversion, so the node's own scale doesn't affect it.
    static Color4B pixelAtNode(Node* node, Vec2 offset = Vec2())
    {
        const Vec2 at = Director::getInstance().convertDesignPointToFrame(node->convertToWorldSpaceAR(Vec2()) + offset);
        return Renderer::getInstance().readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // The blue limit tells gold from white: (255, 200, 80) passes, (255, 255, 255) does not.
    static bool golden(Color4B c) { return c.r > 220 && c.g > 180 && c.b < 170; }
};

TEST_F(ResultScreensDraw, EarnedStarsAreLitAndTheOthersAreNot)
{
    // Songs past the first two: no one-time reward covers the screen.
    melodrift::LocalDataManager::getInstance().setUserIntValue("novice_step", 2);
    for (int stars : {3, 1}) {
        setRun(3, 640, stars, 32);
        auto* scene = stage(melodrift::GameRewardScene::createScene(0.2f));
        advance(2.5f);
        draw("result_" + std::to_string(stars) + "_stars");
        for (int i = 1; i <= 3; ++i) {
            // The lit picture has the same name under each star, so the search goes through that
            // star's own node first.
            Node* star = findIn(findIn(scene, "Node_Star" + std::to_string(i)), "Img_StarLit");
            const Color4B c = pixelAtNode(star);
            // Checked both ways: with one star earned, stars 2 and 3 must not read as golden.
            EXPECT_EQ(golden(c), i <= stars)
                << stars << " stars, star " << i << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    }
}

TEST_F(ResultScreensDraw, OneTimeRewardCoversTheScreen)
{
    setRun(1, 420, 2, 20);
    auto* scene = stage(melodrift::GameRewardScene::createScene(0.2f));
    advance(3.f);
    draw("result_reward");
    const Color4B claim = pixelAtNode(findIn(scene, "ImgBtn_Claim"), Vec2(-120.f, -30.f));
    // A grey pixel has equal red and green, so the margin of 40 fails if only the dimmer is there.
    EXPECT_GT(claim.g, claim.r + 40) << "the green claim button, over the dimmer";
}

TEST_F(ResultScreensDraw, FirstRunScreenAndPopUps)
{
    auto* novice = stage(melodrift::NoviceScene::createScene());
    advance(1.5f);
    draw("novice");
    // Between the arrow and the caption.
    const Color4B button = pixelAtNode(findIn(novice->getRoot(), "ImgBtn_Play"), Vec2(-70.f, -30.f));
    EXPECT_GT(button.g, button.r + 40) << "the green play button";

    // An empty scene takes the first-run screen's place and holds both pop-ups in turn.
    Scene* scene = stage(Scene::create());
    auto* rate = melodrift::RateLayer::createLayer();
    scene->addChild(rate);
    advance(0.5f);
    draw("rate");
    // The handlers are called directly, in the order a player would reach them: three stars,
    // confirm, then a feedback choice.
    rate->onStarImgClick(3);
    rate->onConfirmBtnClick(nullptr);
    rate->onChoiceImgClick(3);
    draw("rate_feedback");
    // Taken out so that it doesn't show in the next pop-up's picture.
    rate->removeFromParent();

    std::vector<melodrift::SongData> songs;
    for (int i = 4; i < 6; ++i) songs.push_back(melodrift::SongDataManager::getInstance().getSongDataByIndex(i));
    auto* unlock = melodrift::StarUnlockLayer::create();
    unlock->reloadSongs(songs);
    scene->addChild(unlock);
    advance(0.6f);
    draw("star_unlock");
}

} // namespace
