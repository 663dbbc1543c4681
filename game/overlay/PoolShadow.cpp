/*
 * Puts a sprite showing a given frame on a parent node and hands it back to the caller, who must
 * see to its removal: the pool keeps no list and counts the parent's children instead.
 */
#include "game/overlay/PoolShadow.h"

#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
PoolShadow* gInstance = nullptr;
}

PoolShadow* PoolShadow::newInstance(Node* parent) {
    gInstance = new PoolShadow(parent);
    return gInstance;
}

PoolShadow* PoolShadow::getInstance() { return gInstance; }

void PoolShadow::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

Sprite* PoolShadow::obtain(SpriteFrame* frame) {
    if (!parent) return nullptr;
    Sprite* image = Sprite::createWithSpriteFrame(frame);
    if (image) parent->addChild(image);
    return image;
}

void PoolShadow::free(Sprite* sprite) {
    if (sprite) sprite->removeFromParent();
}

size_t PoolShadow::getLiveCount() const { return parent ? parent->getChildrenCount() : 0; }
