/*
 * Blends linearly between an opacity captured at start and a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return adoptAction(new FadeTo(), [&](FadeTo& a) {
        a._toOpacity = opacity;
        return a.initWithDuration(duration);
    });
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read here rather than in create(), so that an action started late or again fades from the
    // opacity the node has then.
    if (target) _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    const float from = _fromOpacity;
    // From 200 to 100, t = 0.25 gives 200 - 25 = 175.
    const float value = from + (static_cast<float>(_toOpacity) - from) * t;
    // Eases may overshoot; the byte saturates instead of wrapping.
    const long rounded = std::lround(std::clamp(value, 0.0f, 255.0f));
    _target->setOpacity(static_cast<uint8_t>(rounded));
}

}  // namespace engine
