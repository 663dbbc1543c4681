#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-frame steps and timers, all in scaled time: every callback receives the frame's dt
// multiplied by the global time scale. Steps run in the order they were registered; changes
// made during a step (registering, unregistering) take effect safely.
class Scheduler {
public:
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
    void removeAll();

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;  // empty: the update step
        std::function<void(float)> callback;
        float interval = 0, delay = 0;
        double elapsed = 0;  // double: whole frames add up to whole intervals
        int repeat = -1, fired = 0;
        bool paused = false, removed = false, first = true;
        unsigned long order = 0;
    };
    std::vector<Entry> _entries;
    // Entries registered while update() runs; merged after it so _entries never reallocates
    // under a running callback.
    std::vector<Entry> _added;
    unsigned long _nextOrder = 0;
    float _timeScale = 1;
    bool _updating = false;

    Entry* findEntry(const std::string& key, const Node* target);
    void addEntry(Entry entry);
    template <typename Predicate>
    void removeWhere(Predicate predicate);
    void compact();  // drops removed entries and merges _added
    // Runs one timer entry for this frame; the entry may be unscheduled by its own callback.
    void runTimer(size_t index, float dt);
    void fire(size_t index, float dt);
};

}  // namespace engine
