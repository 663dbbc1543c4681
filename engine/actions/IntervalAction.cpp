/*
 * Keeps the clock of a timed action, rewinding it on every start.
 */
#include "engine/actions/IntervalAction.h"

#include <cmath>

namespace engine {

bool IntervalAction::initWithDuration(float duration) {
    // Written negated so that NaN is refused along with negative durations; zero is allowed.
    if (!(duration >= 0) || !std::isfinite(duration)) return false;
    _duration = duration;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void IntervalAction::step(float dt) {
    _firstTick = false;
    if (dt > 0) _elapsed += dt;
    updateToElapsed(_elapsed);
}

bool IntervalAction::isDone() const {
    // Without the _firstTick test a zero-duration action would count as done before its one
    // update.
    return !_firstTick && _elapsed >= static_cast<double>(_duration) - TIME_EPSILON;
}

}  // namespace engine
