#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/spawn/LiveList.h"
#include "game/spawn/WatermelonSprite.h"

// Makes and tracks the watermelons the monkeys throw. One instance per play scene.
class PoolBulletEnemy {
public:
    static PoolBulletEnemy* newInstance(engine::Node* parent);
    static PoolBulletEnemy* getInstance();
    static void deleteInstance();

    // A new watermelon on the stage, not launched yet.
    WatermelonSprite* obtain();
    void free(WatermelonSprite* melon);
    void freeAll();
    std::vector<engine::RefPtr<WatermelonSprite>> getListOnLive() const;
    void getListOnLive(std::vector<engine::RefPtr<WatermelonSprite>>& out) const;

private:
    explicit PoolBulletEnemy(engine::Node* parentNode) : parent(parentNode) {}

    LiveList<WatermelonSprite> listOnLive;
    engine::Node* parent = nullptr;
};
