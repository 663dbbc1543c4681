/*
 * Makes the target visible on update whatever the time, and keeps no settings of its own, so a
 * clone is simply a new Show.
 */
#include "engine/actions/Show.h"

#include "engine/actions/ActionFactory.h"
#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return adoptAction(new Show(), [](Show&) { return true; });
}

Show* Show::clone() const {
    return create();
}

InstantAction* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

}  // namespace engine
