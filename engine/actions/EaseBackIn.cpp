/*
 * Eases an inner action along a cubic that dips below zero first; reversing yields nothing when
 * the inner action has no reverse.
 */
#include "engine/actions/EaseBackIn.h"

#include "engine/actions/ActionFactory.h"
#include "engine/actions/EaseBackOut.h"

namespace engine {

EaseBackIn* EaseBackIn::create(IntervalAction* action) {
    return adoptAction(new EaseBackIn(), [&](EaseBackIn& a) { return a.initWithAction(action); });
}

EaseBackIn* EaseBackIn::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseBackIn::reverse() const {
    IntervalAction* reversed = reversedInner();
    return reversed ? EaseBackOut::create(reversed) : nullptr;
}

float EaseBackIn::ease(float t) const {
    // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
}

}  // namespace engine
