/*
 * Sets up a node that takes its size from the Stage once, during init; ColorLayer and Menu call
 * Layer::init before their own setup.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Create.h"
#include "engine/core/Stage.h"

namespace engine {

Layer* Layer::create() {
    return created(new Layer());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Stage::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
