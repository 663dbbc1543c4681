#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/LiveList.h"

// Makes every enemy on request of the spawn director, parents it to the play scene's object
// layer and keeps the list of those alive, which the panda, the season change and the end of
// a run walk. One instance per play scene.
class PoolEnemy {
public:
    static PoolEnemy* newInstance(engine::Node* parent);
    static PoolEnemy* getInstance();
    static void deleteInstance();

    // A new enemy of `kind`, already on the stage. An orangutan is a kong with `kongChance`
    // percent; any kind outside 1 to 5 is a bird.
    EnemySprite* obtain(int kind, int kongChance);
    void free(EnemySprite* enemy);
    void freeAll();
    std::vector<engine::RefPtr<EnemySprite>> getListOnLive() const;
    void getListOnLive(std::vector<engine::RefPtr<EnemySprite>>& out) const;

    virtual int getSeason() { return season; }
    virtual void setSeason(int newSeason) { season = newSeason; }

    virtual ~PoolEnemy() = default;

private:
    explicit PoolEnemy(engine::Node* parentNode) : parent(parentNode) {}

    LiveList<EnemySprite> listOnLive;
    engine::Node* parent = nullptr;
    int season = 0;
};
