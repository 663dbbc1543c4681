#include "engine/actions/IntervalAction.h"

#include <cmath>

namespace engine {

bool IntervalAction::initWithDuration(float duration) {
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
    return !_firstTick && _elapsed >= static_cast<double>(_duration) - TIME_EPSILON;
}

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void InstantAction::step(float) {
    if (_done) return;
    // Marked first, so a callback that re-enters the action manager sees it finished.
    _done = true;
    update(1.0f);
}

}  // namespace engine
