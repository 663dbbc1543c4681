/*
 * Turns the target to a fixed angle by blending from the rotation read at the start.
 */
#include "engine/actions/RotateTo.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return adoptAction(new RotateTo(), [&](RotateTo& a) {
        a._end = degrees;
        return a.initWithDuration(duration);
    });
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _end);
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) _start = target->getRotation();
}

void RotateTo::update(float t) {
    // At exactly 1 the end value itself is set, since start + (end - start) can round to a
    // neighbouring float.
    if (_target) _target->setRotation(t == 1.0f ? _end : _start + (_end - _start) * t);
}

}  // namespace engine
