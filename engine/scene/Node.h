// The scene-graph node: placement, looks, children ordered by z then arrival, stage hooks, and
// the actions and scheduled callbacks that run while the node is on stage.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/AffineTransform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;

class Node : public Ref {
public:
    static constexpr int InvalidTag = -1;

    static Node* create();
    ~Node() override;

    // --- identity
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Demangled dynamic type without namespace, e.g. "Sprite".
    std::string getClassName() const;
    // What automation reads as this node's text; labels return theirs.
    virtual std::string getAutomationText() const { return {}; }

    // --- placement
    const Vec2& getPosition() const { return m_position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // Normalised: (0, 0) bottom-left of the content, (1, 1) top-right.
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size) { m_contentSize = size; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // The X scale; meaningful when both are equal.
    float getScale() const { return m_scaleX; }
    virtual void setScaleX(float scale) { m_scaleX = scale; }
    virtual void setScaleY(float scale) { m_scaleY = scale; }
    void setScale(float scale)
    {
        setScaleX(scale);
        setScaleY(scale);
    }
    void setScale(float sx, float sy)
    {
        setScaleX(sx);
        setScaleY(sy);
    }
    // Degrees, clockwise.
    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }

    // --- looks
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    // Visible along with every ancestor.
    bool isShown() const;
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    // Own opacity times the ancestors' that cascade.
    uint8_t getDisplayedOpacity() const;
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    Color3B getDisplayedColor() const;
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }

    // --- hierarchy (a parent owns its children)
    int getLocalZOrder() const { return m_localZOrder; }
    void setLocalZOrder(int z);
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the child's actions and callbacks for good (they stay paused otherwise).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by local z-order, then by order of arrival.
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // --- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- stage hooks; overrides call the base version
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops every action and scheduled callback of this node and its subtree.
    virtual void cleanup();

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks, keyed by this node and the key
    using Callback = std::function<void(float)>;
    void schedule(Callback callback, const std::string& key);                 // every frame
    void schedule(Callback callback, float interval, const std::string& key); // forever
    // Fires repeat + 1 times; the first after delay (or interval when delay is 0).
    void schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(Callback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame; a lower priority runs earlier.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt) { (void)dt; }
    // Pauses and resumes this node's actions, callbacks and touch listeners.
    void pause();
    void resume();

    // --- drawing: visit draws children below zero, itself, then the rest
    virtual void visit(const AffineTransform& parentToWorld, uint8_t parentOpacity, const Color3B& parentColor);
    virtual void draw(const AffineTransform& nodeToWorld) { (void)nodeToWorld; }

    // Order of arrival, shared by every node; tests and dispatch use it as a tie-break.
    unsigned getOrderOfArrival() const { return m_orderOfArrival; }

protected:
    Node() = default;
    virtual bool init() { return true; }
    // Creates, initialises and autoreleases, as every create() does.
    template <typename T> static T* createAndInit(T* node)
    {
        if (!static_cast<Node*>(node)->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    // The opacity and colour drawing uses, set during visit.
    uint8_t m_displayedOpacity = 255;
    Color3B m_displayedColor;

private:
    void insertChild(Node* child);
    void detachChild(size_t index, bool cleanup);

    std::string m_name;
    int m_tag = InvalidTag;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color;
    bool m_cascadeColor = false;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_running = false;
    bool m_enteredFully = false;
};

} // namespace engine
