#include "engine/actions/RemoveSelf.h"

#include "engine/actions/ActionFactory.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return adoptAction(new RemoveSelf(), [&](RemoveSelf& a) {
        a._cleanup = cleanup;
        return true;
    });
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

void RemoveSelf::update(float) {
    // The action manager retains the target while it steps it, so the node outlives this call
    // even when its parent held the last reference.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace engine
