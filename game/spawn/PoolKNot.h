#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/spawn/KNotSprite.h"
#include "game/spawn/LiveList.h"

// Makes and tracks the bamboo knots on both stalks; their art follows the season. One
// instance per play scene, on its own layer below the enemies.
class PoolKNot {
public:
    static PoolKNot* newInstance(engine::Node* parent);
    static PoolKNot* getInstance();
    static void deleteInstance();

    // A new knot just above the top of the left (true) or right (false) stalk, one of the
    // season's two variants, drawn as is or mirrored.
    KNotSprite* obtain(bool left);
    void free(KNotSprite* knot);
    void freeAll();
    // Frees every live knot, the last first (a season change; no effect, no sound).
    void killAll();
    std::vector<engine::RefPtr<KNotSprite>> getListOnLive() const;
    void getListOnLive(std::vector<engine::RefPtr<KNotSprite>>& out) const;

    virtual int getSeason() { return season; }
    virtual void setSeason(int newSeason) { season = newSeason; }

    virtual ~PoolKNot() = default;

private:
    explicit PoolKNot(engine::Node* parentNode) : parent(parentNode) {}

    LiveList<KNotSprite> listOnLive;
    engine::Node* parent = nullptr;
    int season = 0;
};
