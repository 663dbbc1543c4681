#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

// Stopping or releasing an action can run game code (destructors of captured objects, game
// actions' stop()), which may call back into the manager. So an action is always taken out of
// the tables first and stopped or released afterwards, and no reference into _targets is kept
// across such a call. While updating, slots are cleared instead of erased (indexes stay valid)
// and new actions wait in `added`; compact() tidies both up after the frame's step.

namespace engine {

namespace {

// Actions a node usually has at once; more only grow a list once.
constexpr size_t kRemovingRoom = 16;
// A fragment of a burst runs three: room made once instead of three growths.
constexpr size_t kActionsRoom = 4;
// Spare lists kept at most: a season change's burst of targets, with room to spare.
constexpr size_t kMaxSpareLists = 1024;

bool contains(const std::vector<RefPtr<Action>>& actions, const Action* action) {
    return std::any_of(actions.begin(), actions.end(),
                       [action](const RefPtr<Action>& a) { return a.get() == action; });
}

}  // namespace

ActionManager::ActionManager() {
    // The lists of the first two depths exist from the start: the first node to leave the
    // stage, in the middle of play, does not allocate them.
    for (int depth = 0; depth < 2; ++depth) {
        _removing.push_back(std::make_unique<std::vector<RefPtr<Action>>>());
        _removing.back()->reserve(kRemovingRoom);
    }
    // Room for every spare from the start: a sweep never allocates to keep one.
    _spareLists.reserve(kMaxSpareLists);
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) {
    if (!target || target->_actionSlot < 0) return nullptr;
    TargetEntry& entry = _targets[static_cast<size_t>(target->_actionSlot)];
    return entry.removed ? nullptr : &entry;
}

void ActionManager::retire(TargetEntry& entry) {
    // The node may be dying: forget the pointer so a new node at the same address starts afresh.
    if (entry.target) entry.target->_actionSlot = -1;
    entry.target = nullptr;
    entry.removed = true;
}

const ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    return const_cast<ActionManager*>(this)->findEntry(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    RefPtr<Action> keep(action);
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        target->_actionSlot = static_cast<int>(_targets.size());
        _targets.push_back(TargetEntry{target, {}, paused, false, {}});
        entry = &_targets.back();
        if (!_spareLists.empty()) {
            entry->actions = std::move(_spareLists.back());
            _spareLists.pop_back();
        } else {
            entry->actions.reserve(kActionsRoom);
        }
    } else {
        if (contains(entry->actions, action) || contains(entry->added, action)) return;
        // A target paused by the node keeps its state; a node off the stage pauses it.
        entry->paused = entry->paused || paused;
    }
    if (_updating) {
        entry->added.push_back(keep);
    } else {
        entry->actions.push_back(keep);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    RefPtr<Action> removed;
    auto takeFrom = [&](TargetEntry& entry) {
        for (auto* list : {&entry.actions, &entry.added}) {
            auto it = std::find_if(list->begin(), list->end(),
                                   [action](const RefPtr<Action>& a) { return a.get() == action; });
            if (it == list->end()) continue;
            removed = std::move(*it);
            if (!_updating || list == &entry.added) list->erase(it);
            // Outside a step an emptied target loses its place at once.
            if (!_updating && entry.actions.empty() && entry.added.empty()) retire(entry);
            return true;
        }
        return false;
    };
    TargetEntry* entry = findEntry(action->getOriginalTarget());
    if (!entry || !takeFrom(*entry)) {
        for (TargetEntry& candidate : _targets) {
            if (!candidate.removed && takeFrom(candidate)) break;
        }
    }
    if (!removed) return;
    removed->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    if (_removingDepth == _removing.size()) {
        _removing.push_back(std::make_unique<std::vector<RefPtr<Action>>>());
        _removing.back()->reserve(kRemovingRoom);
    }
    // Stable while nested calls add deeper lists: the list itself is not moved.
    std::vector<RefPtr<Action>>& removed = *_removing[_removingDepth++];
    for (RefPtr<Action>& action : entry->actions) {
        if (action) removed.push_back(std::move(action));
    }
    for (RefPtr<Action>& action : entry->added) removed.push_back(std::move(action));
    entry->added.clear();
    retire(*entry);
    for (RefPtr<Action>& action : removed) action->stop();
    removed.clear();  // releases them; what their destructors remove goes one list deeper
    --_removingDepth;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    while (Action* action = getActionByTag(tag, target)) removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    const TargetEntry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (const auto* list : {&entry->actions, &entry->added}) {
        for (const RefPtr<Action>& action : *list) {
            if (action && action->getTag() == tag) return action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry) return 0;
    size_t count = entry->added.size();
    for (const RefPtr<Action>& action : entry->actions) count += action ? 1 : 0;
    return count;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const TargetEntry& entry : _targets) {
        if (!entry.removed) count += getNumberOfRunningActionsInTarget(entry.target);
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    targets.reserve(_targets.size());
    for (const TargetEntry& entry : _targets) {
        if (!entry.removed) targets.push_back(entry.target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
    if (!_updating) compact();
}

void ActionManager::update(float dt) {
    if (_updating) return;
    _updating = true;
    const size_t targetCount = _targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        if (_targets[i].removed || _targets[i].paused) continue;
        // Held so that an action removing its own node (RemoveSelf) cannot destroy it mid-step.
        RefPtr<Node> keepTarget(_targets[i].target);
        for (size_t j = 0; j < _targets[i].actions.size(); ++j) {
            if (_targets[i].removed || _targets[i].paused) break;
            RefPtr<Action> action = _targets[i].actions[j];
            if (!action) continue;
            action->step(dt);
            if (!action->isDone()) continue;
            TargetEntry& entry = _targets[i];
            if (entry.removed || entry.actions[j] != action) continue;  // removed by its own step
            entry.actions[j] = nullptr;
            action->stop();
        }
    }
    _updating = false;
    compact();
}

void ActionManager::keepSpare(std::vector<RefPtr<Action>>& list) {
    if (list.capacity() == 0 || _spareLists.size() >= kMaxSpareLists) return;
    // Only a list of empty slots: releasing an action here would run game code mid-sweep.
    if (std::any_of(list.begin(), list.end(), [](const RefPtr<Action>& a) { return a.get() != nullptr; })) return;
    list.clear();
    _spareLists.push_back(std::move(list));
}

void ActionManager::compact() {
    for (TargetEntry& entry : _targets) {
        auto& actions = entry.actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const RefPtr<Action>& a) { return !a; }),
                      actions.end());
        for (RefPtr<Action>& action : entry.added) actions.push_back(std::move(action));
        entry.added.clear();
    }
    size_t kept = 0;
    for (size_t i = 0; i < _targets.size(); ++i) {
        TargetEntry& entry = _targets[i];
        if (!entry.removed && entry.actions.empty()) retire(entry);
        if (entry.removed) {
            keepSpare(entry.actions);
            continue;
        }
        entry.target->_actionSlot = static_cast<int>(kept);
        if (kept != i) _targets[kept] = std::move(entry);
        ++kept;
    }
    _targets.erase(_targets.begin() + static_cast<std::ptrdiff_t>(kept), _targets.end());
}

}  // namespace engine
