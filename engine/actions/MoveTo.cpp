#include "engine/actions/MoveTo.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return adoptAction(new MoveTo(), [&](MoveTo& a) {
        a._end = position;
        return a.initWithDuration(duration);
    });
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // start + (end - start) is not always end in floats; the last step must land exactly.
    _target->setPosition(t == 1.0f ? _end : _start + (_end - _start) * t);
}

}  // namespace engine
