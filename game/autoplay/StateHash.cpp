#include "game/autoplay/StateHash.h"

#include <bit>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/panda/PandaSprite.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/KNotSprite.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

class Fnv {
public:
    void bytes(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 0x100000001b3ull;
        }
    }
    void add(int value) { bytes(static_cast<uint32_t>(value), 4); }
    void add(uint64_t value) { bytes(value, 8); }
    void add(bool value) { bytes(value ? 1 : 0, 1); }
    // -0 and 0 play the same; anything else by its exact bits.
    void add(float value) { bytes(value == 0 ? 0u : std::bit_cast<uint32_t>(value), 4); }
    void add(const Vec2& v) {
        add(v.x);
        add(v.y);
    }
    uint64_t get() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

void runData(Fnv& h) {
    GameData* data = GameData::getInstance();
    h.add(data->getSpeedGame());
    h.add(data->getTimeElapsed());
    h.add(data->getDistanceScore());
    h.add(data->getKillScore());
    h.add(data->getIdEnemyKillCurrent());
    h.add(data->getCountEnemyKill());
    h.add(data->getTotalEnemyKill());
    h.add(data->getBonusHs());
    h.add(data->getStoredHighScore());
    MyAchievement* ladder = data->getMyAchievement();
    h.add(ladder->getAchievementCurrentId());
    h.add(ladder->getLastCompleted());
    if (Achievement* active = ladder->getAchievementCurrent()) h.add(active->getCurrent());
}

void scene(Fnv& h, GameScene* play) {
    h.add(play->isRunning());
    h.add(play->getTimeScale());
    h.add(play->isSlowMotion());
    h.add(play->isFastMotion());
    h.add(play->getSlowMotionTime());
    h.add(play->getFastMotionTime());
    h.add(play->getSeason());
    h.add(Stage::getInstance()->getScheduler()->getTimeScale());
    h.add(play->getBackground()->getPosition());
    h.add(play->getBackground()->getVelocity());
    for (BambooParallax* stalk : {play->getBambooLeft(), play->getBambooRight()}) {
        h.add(stalk->getVelocity());
        h.add(stalk->getSegments().empty() ? 0.0f : stalk->getSegments().front()->getPositionY());
    }
}

void panda(Fnv& h, PandaSprite* p) {
    h.add(p->getState());
    h.add(p->getPosition());
    h.add(p->isOnLeftStalk());
    h.add(p->isShieldOn());
    h.add(p->getShieldCharges());
    h.add(p->getExtraLives());
    h.add(p->isRecovering());
    h.add(p->getRecoveryTimer());
    h.add(p->getKillsThisLeap());
    h.add(p->isTrailEnabled());
    h.add(p->getTrailKind());
    h.add(p->getTrailLevel());
}

void spawner(Fnv& h, SpawnHandler* s) {
    h.add(s->getState());
    h.add(s->getLevel());
    h.add(s->getSpeed());
    h.add(s->getSpawnTimer());
    h.add(s->getLevelTimer());
    h.add(s->getKongChance());
    h.add(s->getKnotTimerLeft());
    h.add(s->getKnotTimerRight());
    h.add(s->getKnotIntervalLeft());
    h.add(s->getKnotIntervalRight());
    h.add(s->getKnotInterval());
    for (float d : s->getSpawnDelays()) h.add(d);
    for (float c : s->getSpawnChances()) h.add(c);
    for (int code : s->getSpawnHistory()) h.add(code);
    h.add(static_cast<int>(s->getSpawnPool().size()));
    for (const DataObjectSpawn& entry : s->getSpawnPool()) {
        h.add(entry.type);
        h.add(entry.delay);
        h.add(entry.side);
    }
}

template <typename Pool>
void scenery(Fnv& h, Pool* pool) {
    if (!pool) return h.add(-1);
    const auto live = pool->getListOnLive();
    h.add(static_cast<int>(live.size()));
    for (const auto& piece : live) {
        h.add(piece->getPosition());
        h.add(piece->getVelocity());
    }
}

}  // namespace

uint64_t StateHash::compute() {
    GameScene* play = GameScene::getCurrent();
    if (!play) return 0;
    Fnv h;
    runData(h);
    scene(h, play);
    panda(h, play->getPanda());
    spawner(h, play->getSpawnHandler());
    if (PoolEnemy* enemies = PoolEnemy::getInstance()) {
        const auto live = enemies->getListOnLive();
        h.add(static_cast<int>(live.size()));
        for (const auto& enemy : live) {
            h.add(enemy->getType());
            h.add(enemy->getSide());
            h.add(enemy->getPosition());
            h.add(enemy->getVelocity());
            h.add(enemy->getAcceleration());
        }
    }
    if (PoolBulletEnemy* melons = PoolBulletEnemy::getInstance()) {
        const auto live = melons->getListOnLive();
        h.add(static_cast<int>(live.size()));
        for (const auto& melon : live) {
            h.add(melon->getPosition());
            h.add(melon->getSpeed());
            h.add(melon->getVelocityX());
            h.add(melon->getVelocityY());
            h.add(melon->getFlightTime());
        }
    }
    scenery(h, PoolItem::getInstance());
    scenery(h, PoolKNot::getInstance());
    scenery(h, PoolLaundry::getInstance());
    h.add(static_cast<uint64_t>(Random::getDrawCount()));
    return h.get();
}

std::string StateHash::toHex(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
