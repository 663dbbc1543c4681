/*
 * Eases an inner action by the inverse of EaseIn's power curve, at the same rate.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/actions/ActionFactory.h"
#include "engine/actions/EaseIn.h"

namespace engine {

EaseOut* EaseOut::create(IntervalAction* action, float rate) {
    return adoptAction(new EaseOut(), [&](EaseOut& a) {
        // NaN fails the first test and infinity the second, so 1 / _rate below has a usable
        // divisor.
        if (!(rate > 0) || !std::isfinite(rate)) return false;
        a._rate = rate;
        return a.initWithAction(action);
    });
}

EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}

ActionEase* EaseOut::reverse() const {
    IntervalAction* reversed = reversedInner();
    return reversed ? EaseIn::create(reversed, _rate) : nullptr;
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5.
    return t > 0 ? std::pow(t, 1.0f / _rate) : 0.0f;
}

}  // namespace engine
