// Drawing order: z-order, parents before children, and the overlay on top.
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/UiFixture.h"

using namespace engine;

namespace {

class DrawOrder : public testsupport::UiFixture {};

TEST_F(DrawOrder, ZOrderParentsAndTheOverlay)
{
    Scene* scene = stage();
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), yellow(255, 255, 0, 255);
    scene->addChild(LayerColor::create(red));
    LayerColor* left = LayerColor::create(green, 360.f, 1280.f);
    scene->addChild(left, 1);
    // Below zero: drawn before its parent, so hidden under it; above zero: over it.
    LayerColor* under = LayerColor::create(blue, 100.f, 100.f);
    left->addChild(under, -1);
    Sprite* over = Sprite::create("fixture_star.png");
    over->setPosition(200.f, 300.f);
    left->addChild(over, 1);
    // Added later at the same z: drawn later.
    LayerColor* later = LayerColor::create(blue, 100.f, 100.f);
    later->setPosition(500.f, 0.f);
    scene->addChild(later, 1);
    Node* overlay = Node::create();
    overlay->addChild(LayerColor::create(yellow, 720.f, 50.f));
    Director::getInstance().setOverlayNode(overlay);
    drawFrame();
    EXPECT_EQ(pixelAt(50.f, 60.f), green) << "under its parent";
    EXPECT_EQ(pixelAt(200.f, 300.f), Color4B(255, 255, 0, 255)) << "the star above";
    EXPECT_EQ(pixelAt(550.f, 60.f), blue);
    EXPECT_EQ(pixelAt(600.f, 600.f), red);
    EXPECT_EQ(pixelAt(50.f, 20.f), yellow) << "the overlay above the scene";
    EXPECT_EQ(pixelAt(550.f, 20.f), yellow);
    // Invisible subtrees are not drawn.
    left->setVisible(false);
    drawFrame();
    EXPECT_EQ(pixelAt(200.f, 300.f), red);
    Director::getInstance().setOverlayNode(nullptr);
}

} // namespace
