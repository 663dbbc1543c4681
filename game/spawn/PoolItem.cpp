/*
 * Keeps the current shield pack pool and tracks its packs in a LiveList, from obtain() until they
 * are collected or scroll away.
 */
#include "game/spawn/PoolItem.h"

namespace {
PoolItem* gInstance = nullptr;
}  // namespace

PoolItem* PoolItem::newInstance(engine::Node* parent) {
    // An older instance belongs to the scene that made it, which deletes it itself.
    gInstance = new PoolItem(parent);
    return gInstance;
}

PoolItem* PoolItem::getInstance() { return gInstance; }

void PoolItem::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

ItemSprite* PoolItem::obtain() {
    ItemSprite* item = ItemSprite::create();
    // A pack that failed to initialise is neither listed nor staged, and the caller gets null.
    if (item) listOnLive.add(item, parent);
    return item;
}

void PoolItem::free(ItemSprite* item) { listOnLive.free(item); }

// Unlike free(), this leaves the packs on the stage.
void PoolItem::freeAll() { listOnLive.clear(); }

std::vector<engine::RefPtr<ItemSprite>> PoolItem::getListOnLive() const { return listOnLive.copy(); }

void PoolItem::getListOnLive(std::vector<engine::RefPtr<ItemSprite>>& out) const { listOnLive.copyTo(out); }
