#pragma once

#include <cstddef>

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

// Afterimages of the panda: a plain sprite showing one animation frame on the afterimage layer.
// The caller places, mirrors and fades it, and the fade removes it; nothing is kept.
class PoolShadow {
public:
    static PoolShadow* newInstance(engine::Node* parent);
    static PoolShadow* getInstance();
    static void deleteInstance();

    explicit PoolShadow(engine::Node* parent) : parent(parent) {}

    // A new sprite showing `frame`, already on the parent; none without a parent.
    engine::Sprite* obtain(engine::SpriteFrame* frame);
    void free(engine::Sprite* sprite);
    void freeAll() {}

    engine::Node* getParent() const { return parent; }
    size_t getLiveCount() const;

private:
    engine::Node* parent;
};
