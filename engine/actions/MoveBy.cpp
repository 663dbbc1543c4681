/*
 * Places the target at an offset from its recorded start.
 */
#include "engine/actions/MoveBy.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return adoptAction(new MoveBy(), [&](MoveBy& a) {
        a._delta = delta;
        return a.initWithDuration(duration);
    });
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    // Undoes the offset from wherever the target then stands, not from this action's start.
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) _start = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from _start each time, so rounding does not accumulate, but position changes made
    // by others meanwhile are overwritten.
    if (_target) _target->setPosition(_start + _delta * t);
}

}  // namespace engine
