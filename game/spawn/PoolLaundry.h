#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/LiveList.h"

// Makes and tracks the laundry lines; their art follows the season. One instance per play
// scene, on the layer it shares with the enemies.
class PoolLaundry {
public:
    static PoolLaundry* newInstance(engine::Node* parent);
    static PoolLaundry* getInstance();
    static void deleteInstance();

    // A new line with the season's picture, on the stage; the caller places it.
    LaundrySprite* obtain();
    void free(LaundrySprite* line);
    void freeAll();
    // Frees every live line, the last first (a season change; no effect, no sound).
    void killAll();
    std::vector<engine::RefPtr<LaundrySprite>> getListOnLive() const;
    void getListOnLive(std::vector<engine::RefPtr<LaundrySprite>>& out) const;

    virtual int getSeason() { return season; }
    virtual void setSeason(int newSeason) { season = newSeason; }

    virtual ~PoolLaundry() = default;

private:
    explicit PoolLaundry(engine::Node* parentNode) : parent(parentNode) {}

    LiveList<LaundrySprite> listOnLive;
    engine::Node* parent = nullptr;
    int season = 0;
};
