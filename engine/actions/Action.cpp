#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

// Only the link is dropped: stop() runs from node destructors, so it must not touch the node.
void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

float FiniteTimeAction::fractionAt(double elapsed) const {
    if (elapsed >= static_cast<double>(_duration) - TIME_EPSILON) return 1.0f;
    if (!(elapsed > 0)) return 0.0f;
    return static_cast<float>(elapsed / static_cast<double>(_duration));
}

void FiniteTimeAction::updateToElapsed(double elapsed) {
    update(fractionAt(elapsed));
}

}  // namespace engine
