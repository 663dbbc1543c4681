/*
 * Plays child actions back to back on one timeline. Building the sequence lays out each child's
 * start time, and both ways of driving it, by fraction or by elapsed seconds, end in advanceTo.
 * That walks forward from the current child, finishing the ones whose time is over and handing the
 * rest to the one still running. The current index and its started flag carry the position between
 * frames, and starting the sequence resets them.
 */
#include "engine/actions/Sequence.h"

#include "engine/actions/ActionFactory.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return adoptAction(new Sequence(), [&](Sequence& a) { return a.initWithActions(actions.begin(), actions.size()); });
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return adoptAction(new Sequence(), [&](Sequence& a) { return a.initWithActions(actions); });
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    return initWithActions(actions.data(), actions.size());
}

bool Sequence::initWithActions(FiniteTimeAction* const* actions, size_t count) {
    // Sized once: the fragments of a burst make a sequence each, many in one frame.
    _actions.reserve(count);
    _starts.reserve(count);
    double total = 0;
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* action = actions[i];
        if (!action) continue;
        _actions.emplace_back(action);
        // Durations 1, 0 and 2 give starts 0, 1, 1 and a total of 3. Skipped nulls get no entry,
        // so both lists keep the same indexes.
        _starts.push_back(total);
        total += action->getDuration();
    }
    if (_actions.empty()) return false;
    _total = total;
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (const auto& action : _actions) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    _current = 0;
    // No child is started here: advanceTo starts each one when its turn comes, so that it reads
    // the target as the children before it left it.
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the current child can be running; earlier ones were stopped when they finished and
    // later ones have not started.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    IntervalAction::stop();
}

bool Sequence::isDone() const {
    // With a total of 0 the time test holds from the outset, so the first tick must have passed
    // before the sequence counts as done.
    return !_firstTick && _elapsed >= _total - TIME_EPSILON;
}

void Sequence::update(float t) {
    if (t >= 1.0f) {
        advanceTo(_total, true);
    } else {
        advanceTo(static_cast<double>(t) * _total, false);
    }
}

void Sequence::updateToElapsed(double elapsed) {
    advanceTo(elapsed, elapsed >= _total - TIME_EPSILON);
}

void Sequence::advanceTo(double time, bool atEnd) {
    // Time only moves forward through the children: an ease that swings back (back-out)
    // replays within the current child but does not reopen finished ones.
    while (_current < _actions.size() && _target) {
        // Held: a child's callback may stop this sequence and drop its owners' references.
        RefPtr<FiniteTimeAction> child = _actions[_current];
        if (!_currentStarted) {
            child->startWithTarget(_target);
            _currentStarted = true;
        }
        // With the starts 0, 1, 1 above, a step to 1.5 ends the first child, runs the zero-length
        // one and gives the third 0.5. At the end, atEnd finishes every remaining child whatever
        // rounding did to the local time.
        const double local = time - _starts[_current];
        if (!atEnd && local < static_cast<double>(child->getDuration()) - TIME_EPSILON) {
            child->updateToElapsed(local);
            return;
        }
        child->update(1.0f);
        if (!_currentStarted) return;  // stopped from inside the child
        child->stop();
        _currentStarted = false;
        ++_current;
    }
}

}  // namespace engine
