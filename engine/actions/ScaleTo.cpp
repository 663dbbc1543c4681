/*
 * Blends both axes of the target's scale from the values read at the start to fixed end values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return adoptAction(new ScaleTo(), [&](ScaleTo& a) {
        a._endX = sx;
        a._endY = sy;
        return a.initWithDuration(duration);
    });
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Only exactly 1 snaps to the end values, free of rounding; a t above 1 still goes through the
    // blend below and overshoots. From 1 to 3, t = 0.25 gives 1.5.
    if (t == 1.0f) {
        _target->setScale(_endX, _endY);
        return;
    }
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

}  // namespace engine
