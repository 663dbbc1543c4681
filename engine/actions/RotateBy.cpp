/*
 * Turns the target by a fixed angle. The start reads its rotation once and each update sets an
 * absolute angle from that value, so rounding does not pile up from frame to frame.
 */
#include "engine/actions/RotateBy.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return adoptAction(new RotateBy(), [&](RotateBy& a) {
        a._delta = deltaDegrees;
        return a.initWithDuration(duration);
    });
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}

RotateBy* RotateBy::reverse() const {
    return create(_duration, -_delta);
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) _start = target->getRotation();
}

void RotateBy::update(float t) {
    // From 30 with a delta of 90, t = 0.5 sets 75.
    if (_target) _target->setRotation(_start + _delta * t);
}

}  // namespace engine
