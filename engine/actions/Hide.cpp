/*
 * Makes the target invisible in one update; the earlier visibility is not remembered, so reverse()
 * is simply a Show.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/ActionFactory.h"
#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return adoptAction(new Hide(), [](Hide&) { return true; });
}

Hide* Hide::clone() const {
    return create();
}

InstantAction* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

}  // namespace engine
