#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void InstantAction::step(float) {
    if (_done) return;
    // Marked first, so a callback that re-enters the action manager sees it finished.
    _done = true;
    update(1.0f);
}

}  // namespace engine
