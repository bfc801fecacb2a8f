// The rate pop-up's steps: no star asks for one, five go to the store, fewer ask for feedback and
// thank; closing resets the play count.
#include "game/localisation/RateLayer.h"

#include "engine/ui/ImageView.h"
#include "tests/game/gameplay/ResultFixture.h"

namespace {

using namespace engine;
using melodrift::LocalDataManager;
using melodrift::RateLayer;

// Opens the pop-up on an empty scene with four plays counted, taps stars and buttons, and reads
// the step, the pictures, the stored rate_flag and the play count. The pop-up takes itself off the
// scene when it is done, so tests that close it hold their own reference to read its parent
// afterwards.
class RateLayerTest : public tests::ResultFixture {
protected:
    void SetUp() override
    {
        ResultFixture::SetUp();
        melodrift::UserData user = LocalDataManager::getInstance().getCurUserData();
        // A count other than 0 makes a later reset visible.
        user.PlayCount = 4;
        LocalDataManager::getInstance().setCurUserData(user);
        Scene* scene = stage(Scene::create());
        m_layer = RateLayer::createLayer();
        scene->addChild(m_layer);
        // Lets half a second pass after opening before a test taps anything.
        advance(0.5f);
    }
    Node* stepNode(int step) { return findIn(m_layer->getRoot(), "Node_" + std::to_string(step)); }
    // Each step has a confirm button of the same name, so the search starts at that step's node.
    void confirm(int step) { tapNode(findIn(stepNode(step), "ImgBtn_Confirm")); }
    bool rated() const { return LocalDataManager::getInstance().getUserBoolValue("rate_flag", false); }

    RateLayer* m_layer = nullptr;
};

TEST_F(RateLayerTest, ConfirmWithoutAStarAsksForOneAndStays)
{
    confirm(1);
    EXPECT_EQ(m_layer->getStep(), 1);
    ASSERT_NE(m_layer->getTipFrame(), nullptr);
    EXPECT_TRUE(m_layer->getTipFrame()->isVisible());
    EXPECT_FALSE(rated());
}

TEST_F(RateLayerTest, FiveStarsGoStraightToTheStore)
{
    // Without this reference the layer could be freed on removal, and the parent check below would
    // read a dead object.
    const RefPtr<RateLayer> held(m_layer);
    tapNode(findIn(m_layer->getRoot(), "Img_Star5"));
    EXPECT_EQ(m_layer->getStarNum(), 5);
    EXPECT_EQ(dynamic_cast<ImageView*>(findIn(m_layer->getRoot(), "Img_Star5"))->getTextureFile(), "rate_img_star.png");
    confirm(1);
    EXPECT_TRUE(rated());
    EXPECT_EQ(held->getParent(), nullptr);
    // Going to the store marks the user as rated but leaves the count at 4, unlike the paths that
    // close the pop-up.
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().PlayCount, 4);
}

TEST_F(RateLayerTest, FewerStarsAskForFeedbackThenThankAndClose)
{
    const RefPtr<RateLayer> held(m_layer);
    tapNode(findIn(m_layer->getRoot(), "Img_Star3"));
    auto* fourth = dynamic_cast<ImageView*>(findIn(m_layer->getRoot(), "Img_Star4"));
    // Three stars fill the row only up to the third, so the fourth keeps its empty picture.
    EXPECT_EQ(fourth->getTextureFile(), "rate_img_star_bg.png");
    confirm(1);
    EXPECT_EQ(m_layer->getStep(), 2);
    EXPECT_TRUE(stepNode(2)->isVisible());
    EXPECT_FALSE(stepNode(1)->isVisible());
    Node* choice = findIn(m_layer->getRoot(), "Img_Choice2");
    tapNode(choice);
    EXPECT_TRUE(findIn(choice, "Img_Select")->isVisible());
    // A second tap on the same choice takes the mark off again.
    tapNode(choice);
    EXPECT_FALSE(findIn(choice, "Img_Select")->isVisible());
    confirm(2);
    EXPECT_EQ(m_layer->getStep(), 3);
    // Sending feedback is not yet enough: the flag is set only after the thank-you step is
    // confirmed.
    EXPECT_FALSE(rated());
    confirm(3);
    advance(0.5f);
    EXPECT_TRUE(rated());
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().PlayCount, 0);
}

TEST_F(RateLayerTest, CloseButtonLeavesUnratedButResetsThePlayCount)
{
    const RefPtr<RateLayer> held(m_layer);
    tapNode(findIn(m_layer->getRoot(), "ImgBtn_Close"));
    // Removal is checked after half a second, which leaves room for closing.
    advance(0.5f);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_FALSE(rated());
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().PlayCount, 0);
}

} // namespace
