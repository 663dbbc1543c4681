/*
 * Keeps the current watermelon pool and passes its work to a LiveList, which retains each melon
 * and puts it on the stage.
 */
#include "game/spawn/PoolBulletEnemy.h"

namespace {
PoolBulletEnemy* gInstance = nullptr;
}  // namespace

PoolBulletEnemy* PoolBulletEnemy::newInstance(engine::Node* parent) {
    // An older instance belongs to the scene that made it, which deletes it itself.
    gInstance = new PoolBulletEnemy(parent);
    return gInstance;
}

PoolBulletEnemy* PoolBulletEnemy::getInstance() { return gInstance; }

// Clearing the pointer lets getInstance() return null, which a throwing monkey checks for.
void PoolBulletEnemy::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

WatermelonSprite* PoolBulletEnemy::obtain() {
    WatermelonSprite* melon = WatermelonSprite::create();
    if (melon) listOnLive.add(melon, parent);
    return melon;
}

void PoolBulletEnemy::free(WatermelonSprite* melon) { listOnLive.free(melon); }

// Only drops the list's references; melons still parented to the stage stay there.
void PoolBulletEnemy::freeAll() { listOnLive.clear(); }

std::vector<engine::RefPtr<WatermelonSprite>> PoolBulletEnemy::getListOnLive() const { return listOnLive.copy(); }

void PoolBulletEnemy::getListOnLive(std::vector<engine::RefPtr<WatermelonSprite>>& out) const {
    listOnLive.copyTo(out);
}
