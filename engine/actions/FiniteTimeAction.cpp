/*
 * Turns elapsed seconds into the fraction update() expects.
 */
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

float FiniteTimeAction::fractionAt(double elapsed) const {
    // Tested first, so a zero duration gives 1 at elapsed 0 and is not divided by.
    if (elapsed >= static_cast<double>(_duration) - TIME_EPSILON) return 1.0f;
    if (!(elapsed > 0)) return 0.0f;
    return static_cast<float>(elapsed / static_cast<double>(_duration));
}

void FiniteTimeAction::updateToElapsed(double elapsed) {
    update(fractionAt(elapsed));
}

}  // namespace engine
