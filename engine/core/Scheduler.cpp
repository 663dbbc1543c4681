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

Scheduler::~Scheduler() {
    // Nodes that outlive this scheduler must not keep indexes into it.
    for (auto* list : {&_entries, &_added})
        for (Entry& entry : *list)
            if (!entry.removed && entry.target) entry.target->_schedulerHead = NONE;
}

Scheduler::Entry& Scheduler::at(int index) {
    const size_t i = static_cast<size_t>(index);
    return i < _entries.size() ? _entries[i] : _added[i - _entries.size()];
}

const Scheduler::Entry& Scheduler::at(int index) const {
    return const_cast<Scheduler*>(this)->at(index);
}

int& Scheduler::headOf(const Node* target) {
    return target ? const_cast<Node*>(target)->_schedulerHead : _nullTargetHead;
}

int Scheduler::headOf(const Node* target) const {
    return target ? target->_schedulerHead : _nullTargetHead;
}

int Scheduler::findEntry(const std::string& key, const Node* target) const {
    for (int i = headOf(target); i != NONE; i = at(i).nextOfTarget)
        if (at(i).key == key) return i;
    return NONE;
}

void Scheduler::addEntry(Entry&& entry) {
    // A target that is not on the stage waits for its onEnter to resume it.
    entry.paused = entry.target && !entry.target->isRunning();
    int& head = headOf(entry.target);
    entry.nextOfTarget = head;
    std::vector<Entry>& list = _updating ? _added : _entries;
    head = static_cast<int>(_entries.size() + (_updating ? _added.size() : 0));
    list.push_back(std::move(entry));
}

void Scheduler::retire(int index, std::vector<std::function<void(float)>>* dead) {
    Entry& entry = at(index);
    int* link = &headOf(entry.target);
    while (*link != index) link = &at(*link).nextOfTarget;
    *link = entry.nextOfTarget;
    entry.nextOfTarget = NONE;
    entry.removed = true;
    // The node may be dying: the sweep must not reach it.
    entry.target = nullptr;
    ++_removedCount;
    // A running callback may be this one: while updating it dies at the sweep.
    if (dead && entry.callback) {
        dead->push_back(std::move(entry.callback));
        entry.callback = nullptr;
    }
}

template <typename Predicate>
void Scheduler::removeForTarget(Node* target, Predicate predicate) {
    std::vector<std::function<void(float)>> dead;
    for (int i = headOf(target); i != NONE;) {
        const int next = at(i).nextOfTarget;
        if (predicate(at(i))) retire(i, _updating ? nullptr : &dead);
        i = next;
    }
    // `dead` goes out of scope here: callbacks owning nodes may unschedule again, safely.
}

void Scheduler::compact() {
    // Callbacks may own the last reference to nodes whose destructors unschedule again: take
    // them out first and destroy them once the lists are consistent.
    std::vector<std::function<void(float)>> dead;
    const size_t total = _entries.size() + _added.size();
    _remap.assign(total, NONE);
    int kept = 0;
    for (size_t i = 0; i < total; ++i) {
        Entry& entry = at(static_cast<int>(i));
        if (!entry.removed) {
            _remap[i] = kept++;
        } else if (entry.callback) {
            dead.push_back(std::move(entry.callback));
            entry.callback = nullptr;
        }
    }
    // Links and heads move with their entries. A head is rewritten when its own entry is
    // reached; entries are visited in rising old index and never move up, so a rewritten head
    // cannot be mistaken for a later entry's old index.
    for (size_t i = 0; i < total; ++i) {
        Entry& entry = at(static_cast<int>(i));
        if (entry.removed) continue;
        if (entry.nextOfTarget != NONE) entry.nextOfTarget = _remap[entry.nextOfTarget];
        int& head = headOf(entry.target);
        if (head == static_cast<int>(i)) head = _remap[i];
    }
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const Entry& e) { return e.removed; }),
                   _entries.end());
    for (Entry& entry : _added)
        if (!entry.removed) _entries.push_back(std::move(entry));
    _added.clear();
    _removedCount = 0;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || findEntry(std::string(), target) != NONE) return;
    Entry entry;
    entry.target = target;
    addEntry(std::move(entry));
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!target) return;
    removeForTarget(target, [](const Entry& e) { return e.key.empty(); });
}

void Scheduler::schedule(const std::function<void(float)>& callback, Node* target, float interval,
                         int repeat, float delay, const std::string& key) {
    if (key.empty() || !callback) return;
    const int existing = findEntry(key, target);
    if (existing != NONE) {
        if (_updating) {
            // The old callback may be the one running right now: retire it rather than
            // overwrite it under its own feet.
            retire(existing, nullptr);
        } else {
            // The old callback dies after the entry is rewritten (it may own nodes whose
            // destructors reach back into the scheduler).
            Entry& entry = at(existing);
            std::function<void(float)> old = std::move(entry.callback);
            entry.callback = callback;
            entry.interval = std::max(0.0f, interval);
            entry.repeat = repeat;
            entry.delay = std::max(0.0f, delay);
            entry.elapsed = 0;
            entry.fired = 0;
            entry.first = true;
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
    removeForTarget(target, [&](const Entry& e) { return e.key == key; });
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    removeForTarget(target, [](const Entry&) { return true; });
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return !key.empty() && findEntry(key, target) != NONE;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return target && findEntry(std::string(), target) != NONE;
}

void Scheduler::pauseTarget(Node* target) {
    for (int i = headOf(target); i != NONE; i = at(i).nextOfTarget) at(i).paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (int i = headOf(target); i != NONE; i = at(i).nextOfTarget) at(i).paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const int head = headOf(target);
    return head != NONE && at(head).paused;
}

void Scheduler::fire(size_t index, float dt) {
    Entry& entry = _entries[index];  // stable: nothing is appended to _entries during update
    entry.callback(dt);
    if (entry.removed) return;
    ++entry.fired;
    if (entry.repeat >= 0 && entry.fired > entry.repeat) retire(static_cast<int>(index), nullptr);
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
    // The one sweep of the frame: what was unregistered since the last one, here or outside.
    if (_removedCount > 0 || !_added.empty()) compact();
}

size_t Scheduler::getEntryCount() const {
    return _entries.size() + _added.size() - _removedCount;
}

std::vector<const Node*> Scheduler::getTargetsInOrder() const {
    std::vector<const Node*> targets;
    for (const auto* list : {&_entries, &_added})
        for (const Entry& entry : *list)
            if (!entry.removed) targets.push_back(entry.target);
    return targets;
}

void Scheduler::removeAll() {
    std::vector<std::function<void(float)>> dead;
    const int total = static_cast<int>(_entries.size() + _added.size());
    for (int i = 0; i < total; ++i)
        if (!at(i).removed) retire(i, _updating ? nullptr : &dead);
    if (!_updating) compact();
}

}  // namespace engine
