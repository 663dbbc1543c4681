#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Relaxed order is enough, as the number guards no other data.
std::atomic<long> liveNodes{0};
// Global, so a reordered child goes behind every sibling of its new z that came before.
unsigned nextOrderOfArrival = 0;

Scheduler* scheduler() { return Stage::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Stage::getInstance()->getActionManager(); }
TouchDispatcher* touchDispatcher() { return TouchDispatcher::getInstance(); }

// sin and cos of a clockwise angle; whole quarter turns are exact so that rotated boxes of
// whole sizes stay whole.
void sinCosDegrees(float degrees, float& sine, float& cosine) {
    // fmod keeps the sign of its input, so negative angles get one turn added: -90 stays -90,
    // becomes 270 and gives sine -1 and cosine 0.
    const double wrapped = std::fmod(static_cast<double>(degrees), 360.0);
    const double turns = wrapped < 0 ? wrapped + 360.0 : wrapped;
    if (turns == 0) { sine = 0; cosine = 1; return; }
    if (turns == 90) { sine = 1; cosine = 0; return; }
    if (turns == 180) { sine = 0; cosine = -1; return; }
    if (turns == 270) { sine = -1; cosine = 0; return; }
    const double radians = turns * 3.14159265358979323846 / 180.0;
    sine = static_cast<float>(std::sin(radians));
    cosine = static_cast<float>(std::cos(radians));
}

// Children a node usually has; more only grow a snapshot list once.
constexpr size_t kSnapshotRoom = 32;

// A copy of a child list to walk while callbacks change the list itself. The copies are kept
// one per nesting depth and reused, so walks on and off the stage allocate nothing once the
// lists have grown to the tree's sizes.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<RefPtr<Node>>& children) {
        auto& lists = pool();
        // The first walk to reach this depth adds a list, which then stays in the pool for later
        // walks.
        if (depth() == lists.size()) {
            lists.push_back(std::make_unique<std::vector<RefPtr<Node>>>());
            lists.back()->reserve(kSnapshotRoom);
        }
        _list = lists[depth()++].get();  // the list is not moved when deeper ones are added
        // The copies hold references, so a child removed during the walk stays alive until the
        // snapshot ends.
        _list->assign(children.begin(), children.end());
    }
    ~ChildSnapshot() {
        _list->clear();  // may destroy nodes, whose own walks use the deeper lists
        --depth();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    std::vector<RefPtr<Node>>::const_iterator begin() const { return _list->begin(); }
    std::vector<RefPtr<Node>>::const_iterator end() const { return _list->end(); }

private:
    // Never destroyed: nodes may still be released during static destruction.
    static std::vector<std::unique_ptr<std::vector<RefPtr<Node>>>>& pool() {
        static auto* const lists = new std::vector<std::unique_ptr<std::vector<RefPtr<Node>>>>();
        return *lists;
    }
    static size_t& depth() {
        // One plain counter serves all walks, so they must stay on one thread and end in the
        // reverse order of their start, as scoped locals do.
        static size_t level = 0;
        return level;
    }

    std::vector<RefPtr<Node>>* _list;
};

// Calls `visit` on each child of a copy of the list, skipping empty slots; a leaf (most nodes)
// makes no copy at all.
template <typename Visit>
void forEachChildOfCopy(const std::vector<RefPtr<Node>>& list, Visit visit) {
    if (list.empty()) return;
    const ChildSnapshot children(list);
    for (const auto& child : children)
        if (child) visit(child.get());
}

}  // namespace

Node::Node() { liveNodes.fetch_add(1, std::memory_order_relaxed); }

Node::~Node() {
    // The managers hold plain pointers to this node.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
    touchDispatcher()->removeListenersForNode(this);
    for (auto& child : _children)
        if (child) child->_parent = nullptr;
    std::vector<RefPtr<Node>> children;
    children.swap(_children);
    children.clear();
    liveNodes.fetch_sub(1, std::memory_order_relaxed);
}

long Node::liveNodeCount() { return liveNodes.load(std::memory_order_relaxed); }

Node* Node::create() {
    return created(new Node());
}

bool Node::init() { return true; }

// ---- hierarchy ----

void Node::addChild(Node* child) {
    // The shorter overloads fill in the child's present z and tag and end in the overload that
    // takes a tag. That one is virtual, so a subclass that overrides it sees these adds too.
    if (child) addChild(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // Checked here as well, so that a child which already has a parent keeps its old name.
    if (!child || child->_parent) return;
    child->_name = name;
    addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this || child->_parent) return;
    for (const Node* up = this; up; up = up->_parent)
        if (up == child) return;  // would make a cycle
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_orderOfArrival = nextOrderOfArrival++;
    child->_parent = this;
    // Empty slots are closed once they are half the list: they stay a bounded share of it
    // even for a parent that is never drawn nor read.
    if (_childHoles > 0 && _childHoles * 2 >= _children.size()) compactChildren();
    child->_slotInParent = _children.size();
    _children.emplace_back(child);
    // The newest arrival goes last among equal z: the list stays sorted unless a sibling has a
    // higher z.
    if (localZOrder >= _childMaxZ) _childMaxZ = localZOrder;
    else _reorderDirty = true;
    if (_running) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    // A child whose parent is emptying its list (removeAllChildren) is in no slot any more:
    // the parent's walk takes care of it.
    if (!child || child->_parent != this || !inItsSlot(child)) return;
    RefPtr<Node> keep(child);  // alive through onExit and cleanup
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have removed it already (or moved its slot, which it then knows).
    if (child->_parent == this && inItsSlot(child)) vacateSlot(child);
}

bool Node::inItsSlot(const Node* child) const {
    const size_t slot = child->_slotInParent;
    return slot < _children.size() && _children[slot].get() == child;
}

void Node::vacateSlot(Node* child) {
    const size_t slot = child->_slotInParent;
    child->_parent = nullptr;
    _children[slot] = nullptr;
    // The slot stays empty, so that a walk by index in progress (a drawing child removing a
    // sibling) neither skips nor repeats anyone; the next read or addition closes it.
    ++_childHoles;
}

void Node::compactChildren() const {
    size_t kept = 0;
    for (size_t i = 0; i < _children.size(); ++i) {
        if (!_children[i]) continue;
        if (kept != i) _children[kept] = std::move(_children[i]);
        _children[kept]->_slotInParent = kept;
        ++kept;
    }
    // Only empty slots are left past `kept`: dropping them releases nothing.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(kept), _children.end());
    _childHoles = 0;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes just the first match in list order, even if several children share the tag.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> children;
    children.swap(_children);
    _childHoles = 0;
    _childMaxZ = std::numeric_limits<int>::min();
    _reorderDirty = false;
    for (auto& child : children) {
        if (!child) continue;
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A new number even when z is unchanged: with A, B, C at z 0 and numbers 5, 6, 7, reordering A
    // to 0 gives it 8 and the order B, C, A.
    child->_orderOfArrival = nextOrderOfArrival++;
    _reorderDirty = true;
}

void Node::sortAllChildren() {
    if (_childHoles > 0) compactChildren();
    if (!_reorderDirty) return;
    std::sort(_children.begin(), _children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->_slotInParent = i;
    _childMaxZ = _children.empty() ? std::numeric_limits<int>::min() : _children.back()->_localZOrder;
    _reorderDirty = false;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : _children)
        if (child && child->_tag == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : _children)
        if (child && child->_name == name) return child.get();
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost node is not a Scene, as in a tree that has not been attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    // The parent has to mark its list for sorting. Without a parent the value is just stored, and
    // addChild hands out the arrival number later.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// ---- geometry ----

void Node::setPosition(const Vec2& p) {
    _position = p;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    transformChanged();
}

void Node::setScale(float s) {
    _scaleX = _scaleY = s;
    transformChanged();
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    transformChanged();
}

void Node::setScaleX(float sx) {
    _scaleX = sx;
    transformChanged();
}

void Node::setScaleY(float sy) {
    _scaleY = sy;
    transformChanged();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    transformChanged();
}

void Node::setVisible(bool visible) { _visible = visible; }

void Node::setOpacity(uint8_t opacity) { _opacity = opacity; }

float Node::getDisplayedOpacity() const {
    float opacity = _opacity / 255.0f;
    // For example, opacity 128 under a parent with 128 and no others above gives about 0.502 *
    // 0.502 = 0.25.
    for (const Node* up = _parent; up; up = up->_parent) opacity *= up->_opacity / 255.0f;
    return opacity;
}

void Node::setColor(const Color3B& color) { _color = color; }

AffineTransform Node::getNodeToParentTransform() const {
    // parent <- translate(position) * rotate * scale * translate(-anchor): the anchor is the
    // pivot of rotation and scale and sits at `position`, except for nodes that ignore it,
    // whose bottom-left corner sits at `position` instead.
    const Vec2 anchor = getAnchorPointInPoints();
    float sine, cosine;
    sinCosDegrees(_rotation, sine, cosine);
    AffineTransform t;
    // A point maps to (a*x + c*y + tx, b*x + d*y + ty). At 90 degrees and scale 1, a = 0, b = -1,
    // c = 1 and d = 0, so (4, 0) goes to (0, -4) before the offset: clockwise with y pointing up.
    t.a = cosine * _scaleX;
    t.b = -sine * _scaleX;
    t.c = sine * _scaleY;
    t.d = cosine * _scaleY;
    Vec2 pivot = _position;
    // With position 10 and anchor 5 at scale 1, tx is 15 - 5 = 10, against 10 - 5 = 5 for a node
    // that keeps its anchor. The anchor remains the pivot, so at scale 2 tx becomes 15 - 10 = 5.
    if (_ignoreAnchorPointForPosition) pivot += anchor;
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the innermost transform applies first. Nothing is
    // cached, and every call walks up to the root.
    for (const Node* up = _parent; up; up = up->_parent) t = up->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    // Covers this node's own content rectangle; children that reach beyond it do not count.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---- stage lifecycle ----

void Node::onEnter() {
    _running = true;
    if (!_paused) {
        scheduler()->resumeTarget(this);
        actionManager()->resumeTarget(this);
        touchDispatcher()->resumeListenersForNode(this);
    }
    // A copy: onEnter overrides may add or remove siblings.
    forEachChildOfCopy(_children, [this](Node* child) {
        if (child->_parent == this && !child->_running) child->onEnter();
    });
}

void Node::onExit() {
    forEachChildOfCopy(_children, [this](Node* child) {
        if (child->_parent == this && child->_running) child->onExit();
    });
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    touchDispatcher()->pauseListenersForNode(this);
    _running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    touchDispatcher()->removeListenersForNode(this);
    forEachChildOfCopy(_children, [](Node* child) { child->cleanup(); });
}

// ---- per-frame step ----

void Node::scheduleUpdate() {
    scheduler()->scheduleUpdate(this);
    // A step added while the node is paused is held until resume().
    if (_paused) scheduler()->pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key, int repeat, float delay) {
    scheduler()->schedule(callback, this, interval, repeat, delay, key);
    if (_paused) scheduler()->pauseTarget(this);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    // Repeat counts the calls after the first, so 0 means a single call once the delay has passed.
    schedule(callback, 0, key, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Starts paused when the node is off the stage or paused; onEnter or resume() then sets it
    // going.
    actionManager()->addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
    // Not passed on to children. The flag also outlasts onExit, so the node is still paused when
    // it enters again.
    _paused = true;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    touchDispatcher()->pauseListenersForNode(this);
}

void Node::resume() {
    _paused = false;
    // Off the stage only the flag is cleared, and the next onEnter resumes the managers.
    if (!_running) return;
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    touchDispatcher()->resumeListenersForNode(this);
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!_visible) return;
    sortAllChildren();
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const float opacity = parentOpacity * (_opacity / 255.0f);
    // By index, skipping empty slots: a child's visit may remove a sibling.
    size_t i = 0;
    for (; i < _children.size() && (!_children[i] || _children[i]->_localZOrder < 0); ++i)
        if (_children[i]) _children[i]->visit(renderer, transform, opacity);
    draw(renderer, transform, opacity);
    for (; i < _children.size(); ++i)
        if (_children[i]) _children[i]->visit(renderer, transform, opacity);
}

void Node::visit() {
    Renderer* renderer = Stage::getInstance()->getRenderer();
    // Does nothing unless the renderer is in the middle of drawing.
    if (!renderer || !renderer->isDrawing()) return;
    const AffineTransform parentTransform =
        _parent ? _parent->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    // Starts from the parent's values, because the other visit applies this node's own transform
    // and opacity.
    visit(*renderer, parentTransform, _parent ? _parent->getDisplayedOpacity() : 1.0f);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

}  // namespace engine
