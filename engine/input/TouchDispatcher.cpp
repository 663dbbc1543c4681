/*
 * Delivers a touch to the listeners that claimed it when it began. A Began numbers the visible
 * nodes of the running scene in draw order, asks live listeners from the highest number down and
 * stores those that accept in _claims under the touch id. Moved, Ended and Cancelled look up that
 * claim and don't search the scene again. Callbacks may add or remove listeners, so dispatch works
 * on local, retained copies, and removal clears a listener from both _listeners and _claims.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Stage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Numbers every visible node of the running scene in draw order (negative-z children before
// their parent, the rest after); only the nodes in `wanted` are recorded.
void numberInDrawOrder(Node* node, const std::vector<Node*>& wanted,
                       std::vector<std::pair<Node*, int>>& found, int& counter) {
    // Returning before the children leaves a hidden node's whole subtree without numbers, so none
    // of it can be touched.
    if (!node->isVisible()) return;
    // The two loops below split the children at the first z that is not negative, which needs them
    // sorted.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), wanted, found, counter);
    // With children at z -1, 0 and 2 and the counter at 0, the z -1 child gets 0, this node 1 and
    // the others 2 and 3.
    const int order = counter++;
    if (std::find(wanted.begin(), wanted.end(), node) != wanted.end()) found.emplace_back(node, order);
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), wanted, found, counter);
}

bool isLive(const TouchListener* listener) {
    // A removed listener has no node.
    return listener && listener->getNode() && listener->isEnabled() && !listener->isPaused();
}

}  // namespace

TouchDispatcher* TouchDispatcher::getInstance() {
    // Never destroyed: nodes released during static destruction still unregister here.
    static TouchDispatcher* const instance = new TouchDispatcher();
    return instance;
}

// A listener that already has a node is ignored, so it must be removed before it can move to
// another. On a node that is not running it starts paused and waits for resumeListenersForNode.
void TouchDispatcher::addListenerWithSceneGraphPriority(TouchListener* listener, Node* node) {
    if (!listener || !node || listener->_node) return;
    listener->_node = node;
    listener->_removed = false;
    listener->_paused = !node->isRunning();
    _listeners.emplace_back(listener);
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    if (!listener) return;
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [listener](const RefPtr<TouchListener>& l) { return l.get() == listener; });
    if (it == _listeners.end()) return;
    listener->_removed = true;
    listener->_node = nullptr;
    RefPtr<TouchListener> keep = std::move(*it);  // released after the lists are consistent
    _listeners.erase(it);
    for (auto& [id, claim] : _claims) {
        auto& by = claim.claimedBy;
        by.erase(std::remove(by.begin(), by.end(), keep), by.end());
    }
}

namespace {

void collectNodes(Node* node, bool recursive, std::vector<Node*>& out) {
    out.push_back(node);
    if (!recursive) return;
    for (const auto& child : node->getChildren()) collectNodes(child.get(), true, out);
}

// Calls `action` for every listener of `node` (and of its descendants when recursive). Node
// destructors come through here, so the common case (no listener of that node) allocates nothing.
template <typename Listeners, typename Action>
void forListenersOf(const Listeners& listeners, Node* node, bool recursive, Action action) {
    if (!node || listeners.empty()) return;
    if (!recursive) {
        for (const auto& listener : listeners)
            if (listener->getNode() == node) action(listener.get());
        return;
    }
    std::vector<Node*> nodes;
    collectNodes(node, recursive, nodes);
    for (const auto& listener : listeners)
        if (std::find(nodes.begin(), nodes.end(), listener->getNode()) != nodes.end())
            action(listener.get());
}

}  // namespace

void TouchDispatcher::removeListenersForNode(Node* node, bool recursive) {
    // Collected first because removeListener erases from _listeners, which would invalidate the
    // iteration inside forListenersOf.
    std::vector<TouchListener*> doomed;
    forListenersOf(_listeners, node, recursive, [&](TouchListener* l) { doomed.push_back(l); });
    for (TouchListener* listener : doomed) removeListener(listener);
}

void TouchDispatcher::pauseListenersForNode(Node* node, bool recursive) {
    forListenersOf(_listeners, node, recursive, [](TouchListener* l) { l->_paused = true; });
}

void TouchDispatcher::resumeListenersForNode(Node* node, bool recursive) {
    forListenersOf(_listeners, node, recursive, [](TouchListener* l) { l->_paused = false; });
}

// Both containers are swapped into locals, so the members are already empty when the listeners are
// released and a destructor calling back in finds nothing half-removed. Touches in progress get no
// Cancelled; their later phases find no claim.
void TouchDispatcher::removeAllListeners() {
    std::vector<RefPtr<TouchListener>> listeners;
    listeners.swap(_listeners);
    for (auto& listener : listeners) {
        listener->_removed = true;
        listener->_node = nullptr;
    }
    std::map<int, Claim> claims;
    claims.swap(_claims);
}

size_t TouchDispatcher::getListenerCount() const { return _listeners.size(); }

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, const Vec2& location) {
    if (phase == TouchPhase::Began) {
        // A finger that goes down again without having lifted: the old touch is over.
        if (_claims.count(touchId)) dispatch(TouchPhase::Cancelled, touchId, location);

        Scene* scene = Stage::getInstance()->getRunningScene();
        if (!scene || _listeners.empty()) return;
        std::vector<Node*> wanted;
        // The same node may be listed more than once, which does no harm as it is only searched
        // for.
        for (const auto& listener : _listeners)
            if (isLive(listener.get()) && listener->_node->isRunning()) wanted.push_back(listener->_node);
        if (wanted.empty()) return;
        std::vector<std::pair<Node*, int>> found;
        int counter = 0;
        numberInDrawOrder(scene, wanted, found, counter);

        struct Candidate {
            // Retained, so a listener removed by an earlier callback still exists when its turn
            // comes.
            RefPtr<TouchListener> listener;
            int order;
            // Index in _listeners; std::sort is not stable, so ties within a node need it.
            size_t registration;
        };
        std::vector<Candidate> candidates;
        for (size_t i = 0; i < _listeners.size(); ++i) {
            TouchListener* listener = _listeners[i].get();
            if (!isLive(listener)) continue;
            auto it = std::find_if(found.begin(), found.end(),
                                   [listener](const auto& f) { return f.first == listener->_node; });
            // Nodes that are hidden or outside the running scene were never numbered, so their
            // listeners drop out here.
            if (it != found.end()) candidates.push_back({listener, it->second, i});
        }
        // Front-most (drawn last) first; one node's listeners in the order they were added.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.order != b.order) return a.order > b.order;
            return a.registration < b.registration;
        });

        Claim claim;
        claim.touch = Touch::create(touchId, location);
        for (const Candidate& candidate : candidates) {
            TouchListener* listener = candidate.listener.get();
            // An earlier callback may have removed, paused or hidden this one.
            if (!isLive(listener) || !listener->onTouchBegan) continue;
            RefPtr<Node> node(listener->_node);
            // Called through a copy, as the callback may replace or clear the listener's own
            // onTouchBegan while it runs.
            std::function<bool(Touch*)> began = listener->onTouchBegan;
            if (!began(claim.touch.get())) continue;
            // A listener removed during its own callback gets no claim even if it returned true,
            // and the touch goes on to the next candidate.
            if (!listener->getNode()) continue;
            claim.claimedBy.push_back(candidate.listener);
            if (listener->isSwallowTouches()) break;
        }
        // With no taker nothing is stored, and the rest of this touch is ignored.
        if (!claim.claimedBy.empty()) _claims[touchId] = std::move(claim);
        return;
    }

    auto it = _claims.find(touchId);
    if (it == _claims.end()) return;
    Claim claim;
    if (phase == TouchPhase::Moved) {
        claim = it->second;  // a copy: callbacks may end or cancel the touch
    } else {
        // The claim leaves the map before any callback runs, so a callback may begin a new touch
        // under the same id.
        claim = std::move(it->second);
        _claims.erase(it);
    }
    // A copied claim still points to the same Touch as the stored one, so the previous location
    // carries over from one move to the next.
    claim.touch->moveTo(location);
    for (const auto& listener : claim.claimedBy) {
        // A listener paused or disabled since the touch began misses this call, but after a move
        // it keeps its claim and hears later phases once live again.
        if (!isLive(listener.get())) continue;
        RefPtr<Node> node(listener->_node);
        std::function<void(Touch*)> callback = phase == TouchPhase::Moved   ? listener->onTouchMoved
                                               : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                                            : listener->onTouchCancelled;
        if (callback) callback(claim.touch.get());
    }
}

}  // namespace engine

