#include "engine/actions/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(IntervalAction* action) {
    if (!action) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

IntervalAction* ActionEase::reversedInner() const {
    return dynamic_cast<IntervalAction*>(_inner->reverse());
}

void ActionEase::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    IntervalAction::stop();
}

void ActionEase::update(float t) {
    // The end points are pinned: curve formulas in floats need not hit 0 and 1 exactly.
    float eased = ease(t);
    if (t <= 0.0f) eased = 0.0f;
    if (t >= 1.0f) eased = 1.0f;
    _inner->update(eased);
}

}  // namespace engine
