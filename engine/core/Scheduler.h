#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-frame steps and timers, all in scaled time: every callback receives the frame's dt
// multiplied by the global time scale. Steps run in the order they were first registered;
// pausing a target (it left the stage, or was paused) keeps its steps in their place, and only
// a step that is unregistered and registered again moves to the end. Changes made during a step
// (registering, unregistering) take effect safely.
//
// Every lookup by node is independent of how many entries there are: a node keeps the index of
// its first entry (a node is scheduled by the stage's scheduler only), and its entries are
// linked to each other. Unregistered entries are left in place and swept once, at the end of
// the next update().
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    void scheduleUpdate(Node* target);  // target->update(dt) every frame
    void unscheduleUpdate(Node* target);
    void schedule(const std::function<void(float)>& callback, Node* target, float interval,
                  int repeat, float delay, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    bool isUpdateScheduled(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // `dt` is already scaled.
    void update(float dt);
    size_t getEntryCount() const;
    // The targets of the registered steps and timers, in the order they run (for tests and
    // diagnostics; a target appears once per entry).
    std::vector<const Node*> getTargetsInOrder() const;
    void removeAll();

private:
    static constexpr int NONE = -1;
    struct Entry {
        Node* target = nullptr;
        std::string key;  // empty: the update step
        std::function<void(float)> callback;
        float interval = 0, delay = 0;
        double elapsed = 0;  // double: whole frames add up to whole intervals
        int repeat = -1, fired = 0;
        bool paused = false, removed = false, first = true;
        int nextOfTarget = NONE;  // index of the same target's next entry
    };
    // In the order of registration. Indexes past _entries.size() are in _added.
    std::vector<Entry> _entries;
    // Entries registered while update() runs; merged after it so _entries never reallocates
    // under a running callback.
    std::vector<Entry> _added;
    int _nullTargetHead = NONE;  // the timers without a node
    size_t _removedCount = 0;
    std::vector<int> _remap;  // kept: sweeping allocates nothing once it has grown
    float _timeScale = 1;
    bool _updating = false;

    Entry& at(int index);
    const Entry& at(int index) const;
    int& headOf(const Node* target);
    int headOf(const Node* target) const;
    int findEntry(const std::string& key, const Node* target) const;
    void addEntry(Entry&& entry);
    // Unlinks the entry from its target; its callback is handed to `dead` (outside update) so
    // that it dies once the tables are consistent again.
    void retire(int index, std::vector<std::function<void(float)>>* dead);
    template <typename Predicate>
    void removeForTarget(Node* target, Predicate predicate);
    void compact();  // drops removed entries and merges _added
    // Runs one timer entry for this frame; the entry may be unscheduled by its own callback.
    void runTimer(size_t index, float dt);
    void fire(size_t index, float dt);
};

}  // namespace engine
