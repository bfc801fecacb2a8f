// Touch and key delivery: front-most first, swallowing, the overlay, one claimer per touch id,
// press and release inside one frame, and listeners removed while events are delivered.
#include "engine/input/EventDispatcher.h"

#include "engine/input/InputQueue.h"
#include "engine/input/NotificationCenter.h"
#include "tests/support/StageFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records touch callbacks as strings in one shared log, so an assertion checks both who was called
// and in which order. A test hangs listeners on nodes, pushes events into the InputQueue and steps
// a frame, since delivery happens while the frame runs. It then takes the log, which empties it
// for the next step. The keyboard and NotificationCenter tests use the same idea with a local
// vector in place of the fixture's log.
class Touches : public testsupport::StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        m_scene = stage();
    }

    // A listener on a new child that logs "<name>.<phase>" and claims if asked.
    Node* listening(Node* parent, const std::string& name, int z, bool claims, bool swallows)
    {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name is captured as a copy because the callbacks run long after this function
        // returns; the log is reached through the fixture.
        listener->onTouchBegan = [this, name, claims](Touch* t) {
            m_log.push_back(name + ".began" + std::to_string(t->getId()));
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch* t) { m_log.push_back(name + ".moved" + std::to_string(t->getId())); };
        listener->onTouchEnded = [this, name](Touch* t) { m_log.push_back(name + ".ended" + std::to_string(t->getId())); };
        listener->onTouchCancelled = [this, name](Touch*) { m_log.push_back(name + ".cancelled"); };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    void touch(TouchPhase phase, int id = 0, Vec2 at = {100.f, 100.f})
    {
        InputQueue::getInstance().push(TouchEvent{phase, id, at, 0.0});
        frames(1);
    }

    // The exchange leaves an empty log behind, so each assertion sees only what happened since the
    // last one.
    std::vector<std::string> take() { return std::exchange(m_log, {}); }

    Scene* m_scene = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(Touches, FrontMostFirstAndTheSwallowingClaimerStopsTheRest)
{
    listening(m_scene, "back", 0, true, false);
    // Swallowing is on but the claim is refused, so the touch must still travel on: swallowing
    // counts only together with a claim.
    Node* middle = listening(m_scene, "middle", 1, false, true);
    listening(middle, "middleChild", -1, true, true); // drawn before its parent: behind it
    listening(m_scene, "front", 2, true, false);
    touch(TouchPhase::Began);
    // front claims without swallowing; middle declines; middleChild claims and swallows.
    EXPECT_EQ(take(), (std::vector<std::string>{"front.began0", "middle.began0", "middleChild.began0"}));
    // Later phases go to the claimers alone: front and middleChild hear them, while middle, which
    // declined, does not.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (std::vector<std::string>{"front.moved0", "middleChild.moved0", "front.ended0", "middleChild.ended0"}));
    touch(TouchPhase::Moved);
    EXPECT_TRUE(take().empty()) << "the touch is over";
}

TEST_F(Touches, OverlayFirstAndEachTouchIdClaimedOnItsOwn)
{
    auto* overlay = Node::create();
    Director::getInstance().setOverlayNode(overlay);
    // The high z of 100 gives the scene's listener no advantage over the overlay's z of 0.
    listening(m_scene, "scene", 100, true, true);
    auto* dialog = listening(overlay, "dialog", 0, true, true);
    touch(TouchPhase::Began, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"dialog.began1"}));
    dialog->setVisible(true);
    // The dialog declines new fingers now; the scene gets finger 2 while finger 1 stays the dialog's.
    dialog->removeFromParent();
    listening(overlay, "dialog2", 0, false, true);
    touch(TouchPhase::Began, 2);
    touch(TouchPhase::Moved, 2);
    // Finger 1 belonged to the dialog that has been removed, so its release reaches nobody and the
    // list below has no "ended1".
    touch(TouchPhase::Ended, 1);
    touch(TouchPhase::Ended, 2);
    EXPECT_EQ(take(), (std::vector<std::string>{"dialog2.began2", "scene.began2", "scene.moved2", "scene.ended2"}));
    Director::getInstance().setOverlayNode(nullptr);
}

TEST_F(Touches, PressAndReleaseInOneFrameAndRemovalInsideACallback)
{
    Node* button = listening(m_scene, "button", 0, true, true);
    InputQueue& queue = InputQueue::getInstance();
    // Both phases are queued before a single frame runs, so the press must not be lost or merged
    // into the release.
    queue.push(TouchEvent{TouchPhase::Began, 0, {1.f, 1.f}, 0.0});
    queue.push(TouchEvent{TouchPhase::Ended, 0, {1.f, 1.f}, 0.01});
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"button.began0", "button.ended0"}));

    // The claimer removes itself when pressed; later phases go nowhere and nothing breaks.
    auto* self = EventListenerTouchOneByOne::create();
    // This listener shares its node with the logging one from above. The log must stay empty, so
    // the test relies on the later listener being asked first and, by claiming and swallowing,
    // stopping the older one.
    self->onTouchBegan = [button](Touch*) {
        button->removeFromParent();
        return true;
    };
    self->setSwallowTouches(true);
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(self, button);
    // A weak reference does not keep the node alive, so it turns false once the removal has let go
    // of the node.
    WeakRef<Node> weak(button);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_FALSE(weak);
    EXPECT_TRUE(take().empty());
}

TEST_F(Touches, KeysReachEveryKeyboardListener)
{
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode code) { keys.push_back(code == KeyCode::Escape ? "esc" : "other"); };
    listener->onKeyReleased = [&](KeyCode) { keys.push_back("up"); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, m_scene);
    InputQueue::getInstance().push(KeyEvent{KeyCode::Escape, true});
    InputQueue::getInstance().push(KeyEvent{KeyCode::Escape, false});
    frames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"esc", "up"}));
}

TEST(NotificationCenter, PayloadsAndRemovalDuringAPost)
{
    NotificationCenter& center = NotificationCenter::getInstance();
    // The two ints serve only as distinct observer addresses; their values are not read.
    int a = 0, b = 0;
    std::vector<std::string> seen;
    center.addObserver(&a, "msg", [&](const Notification& n) {
        seen.push_back("a:" + n.value.asString());
        // Runs while "msg" is still being posted and b is next in line. It must silence b at once,
        // and for "other" as well, since removal goes by observer and not by message.
        center.removeAllObservers(&b);
    });
    center.addObserver(&b, "msg", [&](const Notification&) { seen.push_back("b"); });
    center.addObserver(&b, "other", [&](const Notification& n) { seen.push_back(n.object == &a ? "ptr" : "?"); });
    center.postNotification("msg", Value("hi"));
    center.postNotification("other", Value(), &a);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:hi"}));
    // The center outlives this test and the callback captures locals, so a has to be taken off
    // before they go out of scope.
    center.removeAllObservers(&a);
    EXPECT_FALSE(center.hasObserver(&a, "msg"));
}

} // namespace
