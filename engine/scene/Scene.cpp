/*
 * Builds a node as large as the stage's visible size, which is read once, when init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Create.h"
#include "engine/core/Stage.h"

namespace engine {

Scene* Scene::create() {
    return created(new Scene());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Stage::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
