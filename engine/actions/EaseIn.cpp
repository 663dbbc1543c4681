/*
 * Eases an inner action by a power curve; clone and reverse carry the same rate along.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

#include "engine/actions/ActionFactory.h"
#include "engine/actions/EaseOut.h"

namespace engine {

EaseIn* EaseIn::create(IntervalAction* action, float rate) {
    return adoptAction(new EaseIn(), [&](EaseIn& a) {
        // The negated test also refuses NaN, which compares false with everything.
        if (!(rate > 0) || !std::isfinite(rate)) return false;
        a._rate = rate;
        return a.initWithAction(action);
    });
}

EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}

ActionEase* EaseIn::reverse() const {
    IntervalAction* reversed = reversedInner();
    return reversed ? EaseOut::create(reversed, _rate) : nullptr;
}

float EaseIn::ease(float t) const {
    // A negative t with a fractional rate would make pow return NaN.
    return t > 0 ? std::pow(t, _rate) : 0.0f;
}

}  // namespace engine
