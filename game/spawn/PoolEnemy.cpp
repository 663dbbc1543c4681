/*
 * Turns a kind code into a new enemy, puts it on the stage and tracks it until it is freed. The
 * list holds a reference to each enemy, so the pointer obtain() returns is for use, not for
 * release.
 */
#include "game/spawn/PoolEnemy.h"

#include "engine/core/Random.h"
#include "game/spawn/BirdSprite.h"
#include "game/spawn/EggSprite.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/SnakeSprite.h"

namespace {
PoolEnemy* gInstance = nullptr;
}  // namespace

PoolEnemy* PoolEnemy::newInstance(engine::Node* parent) {
    // An older instance belongs to the scene that made it, which deletes it itself.
    gInstance = new PoolEnemy(parent);
    return gInstance;
}

PoolEnemy* PoolEnemy::getInstance() { return gInstance; }

void PoolEnemy::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

EnemySprite* PoolEnemy::obtain(int kind, int kongChance) {
    EnemySprite* enemy = nullptr;
    switch (kind) {
        case EnemySprite::KIND_FOX: enemy = FoxSprite::create(); break;
        case EnemySprite::KIND_MONKEY: enemy = MonkeySprite::create(); break;
        case EnemySprite::KIND_ORANGUTAN:
            // With a chance of 25, a draw of 0.2 gives 19.8 and a kong, while 0.5 gives 49.5 and
            // the ordinary variant. A chance of 0 skips the draw.
            if (kongChance > 0 && 99 * engine::Random::next() < kongChance) {
                enemy = OrangutanSprite::createKong();
            } else {
                enemy = OrangutanSprite::create();
            }
            break;
        // Eggs and snakes take the season in force when they are made.
        case EnemySprite::KIND_EGG: enemy = EggSprite::create(getSeason()); break;
        case EnemySprite::KIND_SNAKE: enemy = SnakeSprite::create(getSeason()); break;
        default: enemy = BirdSprite::create(); break;
    }
    if (enemy) listOnLive.add(enemy, parent);
    return enemy;
}

void PoolEnemy::free(EnemySprite* enemy) { listOnLive.free(enemy); }

void PoolEnemy::freeAll() { listOnLive.clear(); }

// A copy lets the caller free enemies while walking it.
std::vector<engine::RefPtr<EnemySprite>> PoolEnemy::getListOnLive() const { return listOnLive.copy(); }

void PoolEnemy::getListOnLive(std::vector<engine::RefPtr<EnemySprite>>& out) const { listOnLive.copyTo(out); }
