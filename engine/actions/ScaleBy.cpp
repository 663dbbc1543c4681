/*
 * Scales the target relative to the scale read at the start; each update works from that stored
 * scale and not from the current one, so the factors are applied once however many frames run.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return adoptAction(new ScaleBy(), [&](ScaleBy& a) {
        a._factorX = sx;
        a._factorY = sy;
        return a.initWithDuration(duration);
    });
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factorX, _factorY);
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse; otherwise a factor of 4 is undone by 0.25.
    if (_factorX == 0 || _factorY == 0) return nullptr;
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!_target) return;
    // With a start of 2 and a factor of 3 the end is 6, and t = 0.5 sets 4.
    const float endX = _startX * _factorX;
    const float endY = _startY * _factorY;
    if (t == 1.0f) {
        _target->setScale(endX, endY);
        return;
    }
    _target->setScale(_startX + (endX - _startX) * t, _startY + (endY - _startY) * t);
}

}  // namespace engine
