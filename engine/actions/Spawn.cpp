/*
 * Runs child actions side by side on one clock. All of them start together, and advanceTo then
 * gives each unfinished child the same elapsed time until its own duration is over. A finished
 * flag per child keeps it from being updated or stopped a second time, while the run counter tells
 * advanceTo that a child's callback has stopped or restarted the whole group.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionFactory.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return adoptAction(new Spawn(), [&](Spawn& a) { return a.initWithActions(actions.begin(), actions.size()); });
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return adoptAction(new Spawn(), [&](Spawn& a) { return a.initWithActions(actions); });
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, size_t count) {
    _actions.reserve(count);
    float longest = 0;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* action = actions[i];
        if (!action) continue;
        _actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    if (_actions.empty()) return false;
    // One flag per kept child, sized after the nulls are dropped; startWithTarget only resets the
    // flags and relies on this size.
    _finished.assign(_actions.size(), 0);
    _total = longest;
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (const auto& action : _actions) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (const auto& action : _actions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), 0);
    _started = true;
    // Counted before the children start, so an advanceTo that is still looping over the previous
    // run sees the change and gives up.
    ++_run;
    for (const auto& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    ++_run;
    if (_started) {
        // Cleared before the children are stopped, so a stop() that comes back in from one of them
        // does not go through the list again.
        _started = false;
        for (size_t i = 0; i < _actions.size(); ++i) {
            if (!_finished[i]) _actions[i]->stop();
        }
    }
    IntervalAction::stop();
}

bool Spawn::isDone() const {
    return !_firstTick && _elapsed >= _total - TIME_EPSILON;
}

void Spawn::update(float t) {
    // The flag finishes all children at t = 1 without depending on how the product of t and the
    // total rounds.
    if (t >= 1.0f) {
        advanceTo(_total, true);
    } else {
        advanceTo(static_cast<double>(t) * _total, false);
    }
}

void Spawn::updateToElapsed(double elapsed) {
    advanceTo(elapsed, elapsed >= _total - TIME_EPSILON);
}

void Spawn::advanceTo(double time, bool atEnd) {
    if (!_started) return;
    const unsigned run = _run;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        RefPtr<FiniteTimeAction> child = _actions[i];
        // With children of 1 and 3 seconds, time 1.5 finishes the first and gives the second 1.5.
        if (!atEnd && time < static_cast<double>(child->getDuration()) - TIME_EPSILON) {
            child->updateToElapsed(time);
            if (run != _run) return;
            continue;
        }
        child->update(1.0f);
        if (run != _run) return;  // stopped or restarted from inside the child
        // Marked before the child's stop(), so that a stop of the group from inside it skips this
        // child.
        _finished[i] = 1;
        child->stop();
    }
}

}  // namespace engine
