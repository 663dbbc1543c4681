#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// Base of everything in the scene graph. Children are owned (retained) by their parent and kept
// sorted by local z-order; equal z keeps the order they were added in. Children with negative z
// draw before (under) their parent, the rest after it.
//
// Adding and removing a child cost the same however many siblings it has: a child knows its
// slot in its parent's list, and a removed child leaves its slot empty (released at once, as
// ever). The empty slots are closed, keeping the order, before the list is next read from
// outside (getChildren, sorting, drawing), or by an addition once they make up half of it.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // ---- hierarchy ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes the child; with cleanup its actions and per-frame steps are dropped too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts children by z (stable). Called lazily before drawing and touch routing.
    void sortAllChildren();

    Node* getParent() const { return _parent; }
    // The children in order, without empty slots. Removing a child invalidates the reference
    // as erasing from a vector would: walk a copy to remove while walking.
    const std::vector<RefPtr<Node>>& getChildren() const {
        if (_childHoles > 0) compactChildren();
        return _children;
    }
    size_t getChildrenCount() const { return _children.size() - _childHoles; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The scene this node is attached to, or none.
    Scene* getScene() const;

    int getLocalZOrder() const { return _localZOrder; }
    virtual void setLocalZOrder(int z);
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // ---- geometry ----
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // Anchor in content units (anchor × content size).
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers ignore their anchor for positioning (they sit at their position's
    // bottom-left corner), as a full-screen node should.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return _scaleX; }  // meaningful when x and y scales are equal
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // Opacity multiplies down the tree: a node draws at its own opacity times its parent's
    // displayed opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    float getDisplayedOpacity() const;  // 0..1, including ancestors
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }

    // Transform from this node's content space to its parent's space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Axis-aligned box of the transformed content rectangle, in the parent's space.
    virtual Rect getBoundingBox() const;

    // ---- stage lifecycle ----
    // Entering the stage resumes this node's actions, per-frame step and touch listeners;
    // leaving pauses them. Both recurse into children. Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops all actions and per-frame steps of this node and its children (used when removed
    // with cleanup, and when a scene is released).
    virtual void cleanup();

    // ---- per-frame step ----
    // Registers update(dt) with the scheduler; runs only while the node is on the stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A named timer: `callback(dt)` every `interval` scaled seconds (0 = every frame), `repeat`
    // extra times after the first (forever when repeat is negative), first after `delay`.
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key, int repeat = -1, float delay = 0);
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Pauses/resumes this node's actions, steps and touch listeners without leaving the stage.
    virtual void pause();
    virtual void resume();

    // ---- drawing ----
    // Draws this node and its children in z-order into the renderer. `parentTransform` maps
    // the parent's space to the current target's design space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform,
                       float parentOpacity);
    // Visits with this node's parent's world transform into the stage's renderer
    // (what a render texture capture calls between begin() and end()).
    void visit();
    // Emits this node's own quads. `transform` maps content space to target space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);

    // Counts nodes alive (for soak and leak checks).
    static long liveNodeCount();

protected:
    Node();
    ~Node() override;
    // Called whenever content size, anchor or a transform property changes.
    virtual void transformChanged() {}

    Node* _parent = nullptr;
    bool _reorderDirty = false;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    uint8_t _opacity = 255;
    Color3B _color;

    bool _running = false;
    bool _paused = false;

    friend class Scene;

private:
    // Closes the empty slots left by removed children, keeping the order.
    void compactChildren() const;
    bool inItsSlot(const Node* child) const;
    // Takes `child` out of its slot (it must be this node's child and in its slot).
    void vacateSlot(Node* child);

    // Read through getChildren() from outside: it may hold empty slots (nulls).
    mutable std::vector<RefPtr<Node>> _children;
    mutable size_t _childHoles = 0;
    // No child has a higher z than this while the list is sorted, so a child added with at
    // least this z keeps it sorted (removals may leave it higher than needed; that is safe).
    int _childMaxZ = std::numeric_limits<int>::min();
    // This node's slot in _parent->_children.
    size_t _slotInParent = 0;

    // Where the scheduler and the action manager find this node's entries without searching
    // (only they read and write these).
    int _schedulerHead = -1;
    int _actionSlot = -1;
    friend class Scheduler;
    friend class ActionManager;
};

}  // namespace engine
