/*
 * Plays an inner action a set number of times within one overall duration. Both update paths lead
 * to advanceTo(), which starts, drives and stops the passes, with _pass and _passStarted recording
 * where it is.
 */
#include "engine/actions/Repeat.h"

#include "engine/actions/ActionFactory.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return adoptAction(new Repeat(), [&](Repeat& a) {
        if (!action) return false;
        a._inner = action;
        a._times = times;
        a._total = static_cast<double>(action->getDuration()) * times;
        return a.initWithDuration(static_cast<float>(a._total));
    });
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    _pass = 0;
    _passStarted = false;
}

void Repeat::stop() {
    // An inner action between passes has already been stopped, so only an open pass is closed
    // here.
    if (_passStarted) _inner->stop();
    _passStarted = false;
    IntervalAction::stop();
}

bool Repeat::isDone() const {
    // Compares with the double total, since _duration holds it rounded to float.
    return !_firstTick && _elapsed >= _total - TIME_EPSILON;
}

void Repeat::update(float t) {
    if (t >= 1.0f) {
        advanceTo(_total, true);
    } else {
        advanceTo(static_cast<double>(t) * _total, false);
    }
}

void Repeat::updateToElapsed(double elapsed) {
    advanceTo(elapsed, elapsed >= _total - TIME_EPSILON);
}

void Repeat::advanceTo(double time, bool atEnd) {
    const double passDuration = _inner->getDuration();
    RefPtr<FiniteTimeAction> inner = _inner;
    while (_pass < _times && _target) {
        if (!_passStarted) {
            inner->startWithTarget(_target);
            _passStarted = true;
        }
        // With 0.5 s passes and time 1.2, pass 1 sees 0.7 and is completed, then pass 2 is brought
        // to 0.2.
        const double local = time - passDuration * _pass;
        // At the end, the remaining passes are completed even if rounding leaves the local time
        // short.
        if (!atEnd && local < passDuration - TIME_EPSILON) {
            inner->updateToElapsed(local);
            return;
        }
        inner->update(1.0f);
        if (!_passStarted) return;  // stopped or restarted from inside the pass
        inner->stop();
        _passStarted = false;
        ++_pass;
    }
}

}  // namespace engine
