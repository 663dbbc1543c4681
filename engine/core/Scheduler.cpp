#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Frame times add up with rounding noise; a timer that is due within a microsecond fires now,
// so 60 frames of 1/60 s make a 1 s interval.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

Scheduler::Entry* Scheduler::findEntry(const std::string& key, const Node* target) {
    for (auto* list : {&_entries, &_added})
        for (Entry& entry : *list)
            if (!entry.removed && entry.target == target && entry.key == key) return &entry;
    return nullptr;
}

void Scheduler::addEntry(Entry entry) {
    entry.order = _nextOrder++;
    // A target that is not on the stage waits for its onEnter to resume it.
    entry.paused = entry.target && !entry.target->isRunning();
    (_updating ? _added : _entries).push_back(std::move(entry));
}

template <typename Predicate>
void Scheduler::removeWhere(Predicate predicate) {
    bool any = false;
    for (auto* list : {&_entries, &_added})
        for (Entry& entry : *list)
            if (!entry.removed && predicate(entry)) entry.removed = any = true;
    if (any && !_updating) compact();  // otherwise update() compacts when it finishes
}

void Scheduler::compact() {
    // Callbacks may own the last reference to nodes whose destructors unschedule again: take
    // them out first and destroy them once the lists are consistent.
    std::vector<std::function<void(float)>> dead;
    for (auto* list : {&_entries, &_added})
        for (Entry& entry : *list)
            if (entry.removed && entry.callback) {
                dead.push_back(std::move(entry.callback));
                entry.callback = nullptr;
            }
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const Entry& e) { return e.removed; }),
                   _entries.end());
    for (Entry& entry : _added)
        if (!entry.removed) _entries.push_back(std::move(entry));
    _added.clear();
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || findEntry(std::string(), target)) return;
    Entry entry;
    entry.target = target;
    addEntry(std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* target) {
    removeWhere([target](const Entry& e) { return e.target == target && e.key.empty(); });
}

void Scheduler::schedule(const std::function<void(float)>& callback, Node* target, float interval,
                         int repeat, float delay, const std::string& key) {
    if (key.empty() || !callback) return;
    if (Entry* existing = findEntry(key, target)) {
        if (_updating) {
            // The old callback may be the one running right now: retire it rather than
            // overwrite it under its own feet.
            existing->removed = true;
        } else {
            // The old callback dies after the entry is rewritten (it may own nodes whose
            // destructors reach back into the scheduler).
            std::function<void(float)> old = std::move(existing->callback);
            existing->callback = callback;
            existing->interval = std::max(0.0f, interval);
            existing->repeat = repeat;
            existing->delay = std::max(0.0f, delay);
            existing->elapsed = 0;
            existing->fired = 0;
            existing->first = true;
            return;
        }
    }
    Entry entry;
    entry.target = target;
    entry.key = key;
    entry.callback = callback;
    entry.interval = std::max(0.0f, interval);
    entry.repeat = repeat;
    entry.delay = std::max(0.0f, delay);
    addEntry(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (key.empty()) return;
    removeWhere([&](const Entry& e) { return e.target == target && e.key == key; });
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    removeWhere([target](const Entry& e) { return e.target == target; });
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return !key.empty() && const_cast<Scheduler*>(this)->findEntry(key, target) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return const_cast<Scheduler*>(this)->findEntry(std::string(), target) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    for (auto* list : {&_entries, &_added})
        for (Entry& entry : *list)
            if (entry.target == target) entry.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto* list : {&_entries, &_added})
        for (Entry& entry : *list)
            if (entry.target == target) entry.paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    for (const auto* list : {&_entries, &_added})
        for (const Entry& entry : *list)
            if (!entry.removed && entry.target == target) return entry.paused;
    return false;
}

void Scheduler::fire(size_t index, float dt) {
    Entry& entry = _entries[index];  // stable: nothing is appended to _entries during update
    entry.callback(dt);
    if (entry.removed) return;
    ++entry.fired;
    if (entry.repeat >= 0 && entry.fired > entry.repeat) entry.removed = true;
}

void Scheduler::runTimer(size_t index, float dt) {
    Entry& entry = _entries[index];
    entry.elapsed += dt;
    if (entry.first && entry.delay > 0) {
        if (entry.elapsed + TIME_EPSILON < entry.delay) return;
        entry.first = false;
        entry.elapsed -= entry.delay;
        fire(index, entry.delay);
        if (entry.removed || entry.interval <= 0) {
            entry.elapsed = 0;
            return;
        }
    }
    entry.first = false;
    if (entry.interval <= 0) {
        entry.elapsed = 0;
        fire(index, dt);
        return;
    }
    // A long frame catches up on every interval it covered.
    while (!entry.removed && !entry.paused && entry.elapsed + TIME_EPSILON >= entry.interval) {
        entry.elapsed -= entry.interval;
        fire(index, entry.interval);
    }
}

void Scheduler::update(float dt) {
    if (_updating) return;
    _updating = true;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        if (entry.removed || entry.paused) continue;
        // The callback may release the last outside reference to its own node (a step that
        // replaces its scene); keep the node alive until the callback returns.
        RefPtr<Node> keepAlive(entry.target);
        if (entry.key.empty()) {
            entry.target->update(dt);
        } else {
            runTimer(i, dt);
        }
    }
    _updating = false;

    bool changed = !_added.empty();
    for (size_t i = 0; i < _entries.size() && !changed; ++i) changed = _entries[i].removed;
    if (changed) compact();
}

size_t Scheduler::getEntryCount() const {
    size_t count = 0;
    for (const auto* list : {&_entries, &_added})
        for (const Entry& entry : *list) count += entry.removed ? 0 : 1;
    return count;
}

void Scheduler::removeAll() {
    removeWhere([](const Entry&) { return true; });
}

}  // namespace engine
