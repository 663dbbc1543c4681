#pragma once

#include <memory>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {

class Action;
class Node;

// Runs every action of every node. Targets are stepped in the order they first got an action,
// and each target's actions in the order they were run; actions added or removed during a step
// are handled safely. A paused target's actions do not advance, and it keeps its place; a target
// whose last action ends or is removed outside a step loses it (its next action starts at the
// end). A node keeps the index of its entry, so no lookup by node searches; emptied entries are
// swept once, at the end of the next update().
// An action run during update() (from a callback, say) is first stepped in the next frame; an
// action removed during update() is not stepped again, and a finished one is stop()ped and
// released after its last step.
class ActionManager {
public:
    ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();

    void update(float dt);  // dt already scaled

private:
    struct TargetEntry {
        Node* target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool removed = false;
        // Run during an update; they join `actions` (and start stepping) at the next frame.
        std::vector<RefPtr<Action>> added;
    };
    TargetEntry* findEntry(const Node* target);
    const TargetEntry* findEntry(const Node* target) const;
    // Takes the entry out of the lookup; the sweep drops it.
    void retire(TargetEntry& entry);
    // Drops the actions and entries emptied since the last sweep.
    void compact();
    // Takes a swept entry's list (of empty slots only) for a later target.
    void keepSpare(std::vector<RefPtr<Action>>& list);

    std::vector<TargetEntry> _targets;
    bool _updating = false;
    // The lists removeAllActionsFromTarget collects into, one per nesting depth (stopping or
    // releasing an action may remove another node's actions): kept, so that a node leaving
    // the stage costs no allocation.
    std::vector<std::unique_ptr<std::vector<RefPtr<Action>>>> _removing;
    size_t _removingDepth = 0;
    // Emptied action lists of swept entries, with their room, for the next new targets: a
    // burst of fragments that each run their first action allocates no lists once earlier
    // bursts have died.
    std::vector<std::vector<RefPtr<Action>>> _spareLists;
};

}  // namespace engine
