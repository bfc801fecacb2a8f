// Nodes: child order, transforms between spaces, cascading opacity and colour, lifecycle hooks,
// and class names.
#include "engine/scene/Node.h"

#include "engine/scene/Sprite.h"
#include "tests/support/StageFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Lists children in the order getChildren() gives them, without sorting, so the comparisons test
// the parent's own ordering.
std::vector<std::string> names(const Node* parent)
{
    std::vector<std::string> out;
    for (const Node* child : parent->getChildren()) out.push_back(child->getName());
    return out;
}

Node* named(const std::string& name)
{
    Node* node = Node::create();
    node->setName(name);
    return node;
}

class Nodes : public testsupport::StageFixture {};

TEST_F(Nodes, ChildrenOrderedByZThenArrival)
{
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    // a and c share z 1 and keep the order they were added in; d at 0 comes before them although
    // it was added last.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    parent->getChildByName("a")->setLocalZOrder(0);
    parent->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "a", "c", "d"}));
    parent->getChildByName("c")->setTag(7);
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "c");
    parent->removeChildByTag(7);
    parent->removeChildByName("b");
    EXPECT_EQ(names(parent), (std::vector<std::string>{"a", "d"}));
    // A child with a parent cannot be added twice.
    Node* other = Node::create();
    other->addChild(parent->getChildByName("a"));
    // The refused call leaves the child with its first parent; it is not moved over.
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

// The centre (20, 10) is the anchor, so it lands on (10, 10) in the parent and on (100 + 2 * 10,
// 200 + 2 * 10) = (120, 220) in the world. The point (40, 10) is 20 to the right of it, which the
// turn makes 20 down: (10, -10) in the parent, (120, 180) in the world.
TEST_F(Nodes, TransformsBetweenSpaces)
{
    Node* parent = Node::create();
    parent->setPosition(100.f, 200.f);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize({40.f, 20.f});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10.f, 10.f);
    child->setRotation(90.f); // clockwise
    parent->addChild(child);

    // The child's centre sits at its position; 90 degrees clockwise turns +x to -y.
    EXPECT_EQ(child->convertToWorldSpace({20.f, 10.f}), Vec2(120.f, 220.f));
    const Vec2 right = child->convertToWorldSpace({40.f, 10.f});
    EXPECT_NEAR(right.x, 120.f, 1e-3);
    EXPECT_NEAR(right.y, 180.f, 1e-3);
    const Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40.f, 1e-3);
    EXPECT_NEAR(back.y, 10.f, 1e-3);
    // The box is in the parent's space: the turn swaps 40x20 to 20x40, and the parent's scale of 2
    // does not enter.
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.f, 1e-3);
    EXPECT_NEAR(box.size.height, 40.f, 1e-3);
    EXPECT_NEAR(box.getMidX(), 10.f, 1e-3);
}

TEST_F(Nodes, OpacityAndColourCascadeOnlyWhenAsked)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // 128 * 128 / 255 is about 64.25, shown as 64. The flags are switched on after the values were
    // set, so enabling them has to refresh the children too.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
    child->setVisible(true);
    parent->setVisible(false);
    // The child's own flag is still true; isShown() also takes the ancestors into account.
    EXPECT_FALSE(child->isShown());
}

TEST_F(Nodes, HooksReachTheSubtreeAndRemovalFromAHookIsSafe)
{
    Scene* scene = stage();
    std::vector<std::string> seen;
    // Logs after the base call, and the base call passes the hook to the children, so a child's
    // entry comes before its parent's. The pointer to the log must be set before the node enters
    // or leaves the stage, as the hooks use it unchecked.
    class Probe : public Node {
    public:
        std::vector<std::string>* seen = nullptr;
        std::function<void()> onEnterDo;
        static Probe* make() { return createAndInit(new Probe()); }
        void onEnter() override
        {
            Node::onEnter();
            seen->push_back(getName() + ".enter");
            if (onEnterDo) onEnterDo();
        }
        void onExit() override
        {
            Node::onExit();
            seen->push_back(getName() + ".exit");
        }
    };
    Probe* outer = Probe::make();
    outer->setName("outer");
    outer->seen = &seen;
    Probe* inner = Probe::make();
    inner->setName("inner");
    inner->seen = &seen;
    outer->addChild(inner);
    Probe* sibling = Probe::make();
    sibling->setName("sibling");
    sibling->seen = &seen;
    // Entering, the first child removes the second; the loop must not touch it.
    inner->onEnterDo = [outer, sibling] { outer->removeChild(sibling); };
    outer->addChild(sibling);
    // Adding to a parent that is off stage fires no hooks; the whole subtree enters when outer
    // joins the scene.
    EXPECT_FALSE(outer->isRunning());
    scene->addChild(outer);
    EXPECT_TRUE(inner->isRunning());
    // The sibling was removed before its turn, so it never enters, and below it has no exit
    // either.
    EXPECT_EQ(seen, (std::vector<std::string>{"inner.enter", "outer.enter"}));
    seen.clear();
    outer->removeFromParent();
    EXPECT_EQ(seen, (std::vector<std::string>{"inner.exit", "outer.exit"}));
    // Nodes without an owner are freed at the end of a frame, so this lets the removed ones go
    // while the log they point to still exists.
    frames(1);
}

TEST_F(Nodes, ClassNamesAreDemangledWithoutNamespace)
{
    EXPECT_EQ(Node::create()->getClassName(), "Node");
    EXPECT_EQ(Sprite::create()->getClassName(), "Sprite");
    EXPECT_EQ(Scene::create()->getClassName(), "Scene");
}

} // namespace
