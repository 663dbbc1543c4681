/*
 * Squares the fraction for an inner action, so halfway through the time it has covered a quarter.
 */
#include "engine/actions/EaseQuadraticActionIn.h"

#include "engine/actions/ActionFactory.h"

namespace engine {

EaseQuadraticActionIn* EaseQuadraticActionIn::create(IntervalAction* action) {
    return adoptAction(new EaseQuadraticActionIn(),
                       [&](EaseQuadraticActionIn& a) { return a.initWithAction(action); });
}

EaseQuadraticActionIn* EaseQuadraticActionIn::clone() const {
    // Cloning the inner action keeps two running copies independent.
    return create(_inner->clone());
}

float EaseQuadraticActionIn::ease(float t) const {
    return t * t;
}

}  // namespace engine
