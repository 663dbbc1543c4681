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

}  // namespace engine
