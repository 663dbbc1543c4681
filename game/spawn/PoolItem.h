#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/LiveList.h"

// Makes and tracks the shield packs. One instance per play scene.
class PoolItem {
public:
    static PoolItem* newInstance(engine::Node* parent);
    static PoolItem* getInstance();
    static void deleteInstance();

    // A new pack on the stage; the caller places it.
    ItemSprite* obtain();
    void free(ItemSprite* item);
    void freeAll();
    std::vector<engine::RefPtr<ItemSprite>> getListOnLive() const;
    void getListOnLive(std::vector<engine::RefPtr<ItemSprite>>& out) const;

private:
    explicit PoolItem(engine::Node* parentNode) : parent(parentNode) {}

    LiveList<ItemSprite> listOnLive;
    engine::Node* parent = nullptr;
};
