/*
 * Eases an inner action along the mirror image of EaseBackIn's curve, so reversing either one
 * builds the other.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/ActionFactory.h"
#include "engine/actions/EaseBackIn.h"

namespace engine {

EaseBackOut* EaseBackOut::create(IntervalAction* action) {
    return adoptAction(new EaseBackOut(), [&](EaseBackOut& a) { return a.initWithAction(action); });
}

EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseBackOut::reverse() const {
    IntervalAction* reversed = reversedInner();
    return reversed ? EaseBackIn::create(reversed) : nullptr;
}

float EaseBackOut::ease(float t) const {
    // Shifting t to -1..0 puts the overshoot near the end: t = 0.5 gives u = -0.5 and about 1.088.
    const float u = t - 1;
    return u * u * ((BACK_OVERSHOOT + 1) * u + BACK_OVERSHOOT) + 1;
}

}  // namespace engine
