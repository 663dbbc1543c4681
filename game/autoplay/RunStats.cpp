#include "game/autoplay/RunStats.h"

#include "engine/core/Stage.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"

using namespace engine;

namespace {

// The live lists keep their order and add at the end, so one pass finds what left them.
template <typename T, typename Gone>
void compare(const std::vector<RefPtr<T>>& before, const std::vector<RefPtr<T>>& now, Gone gone) {
    size_t j = 0;
    for (const RefPtr<T>& object : before) {
        if (j < now.size() && now[j] == object) {
            ++j;
        } else {
            gone(object.get());
        }
    }
}

}  // namespace

const char* RunStats::kindName(int kind) {
    static const char* const names[KINDS] = {"bird", "fox", "monkey", "orangutan", "egg", "snake", "kong", "watermelon"};
    return kind >= 0 && kind < KINDS ? names[kind] : "unknown";
}

namespace {
constexpr size_t kListRoom = 64;
}  // namespace

void RunStats::begin(int lastMission) {
    finish();
    kills.fill(0);
    packs = 0;
    level = 0;
    season = 0;
    seasonChanges = 0;
    firstMission = lastMission;
    missionsCompleted = 0;
    score = 0;
    // Room for a busy screen up front, so that observing the lists never allocates mid-run.
    for (auto* list : {&enemies, &enemiesNow}) list->reserve(kListRoom);
    for (auto* list : {&melons, &melonsNow}) list->reserve(kListRoom);
    for (auto* list : {&items, &itemsNow}) list->reserve(kListRoom);
}

void RunStats::observe() {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (PoolEnemy* pool = PoolEnemy::getInstance()) {
        pool->getListOnLive(enemiesNow);
        compare(enemies, enemiesNow, [&](EnemySprite* enemy) {
            // The rule by which an enemy frees itself when it has left the play area.
            const Rect box = enemy->getBoundingBox();
            const bool left = box.getMaxX() < -EnemySprite::SIDE_MARGIN ||
                              box.getMinX() > visible.width + EnemySprite::SIDE_MARGIN ||
                              box.getMaxY() < -visible.height || box.getMinY() > visible.height + EnemySprite::TOP_MARGIN;
            if (left) return;
            int kind = enemy->getType();
            if (auto* orangutan = dynamic_cast<OrangutanSprite*>(enemy); orangutan && orangutan->getKong()) kind = KONG;
            if (kind >= 0 && kind < KINDS) ++kills[kind];
        });
        enemies.swap(enemiesNow);
    }
    if (PoolBulletEnemy* pool = PoolBulletEnemy::getInstance()) {
        pool->getListOnLive(melonsNow);
        compare(melons, melonsNow, [&](WatermelonSprite* melon) {
            const Rect box = melon->getBoundingBox();
            if (box.getMaxX() < 0 || box.getMinX() > visible.width) return;
            ++kills[WATERMELON];
        });
        melons.swap(melonsNow);
    }
    if (PoolItem* pool = PoolItem::getInstance()) {
        pool->getListOnLive(itemsNow);
        compare(items, itemsNow, [&](ItemSprite* item) {
            if (item->getBoundingBox().getMaxY() >= ItemSprite::FREE_BELOW) ++packs;
        });
        items.swap(itemsNow);
    }
    enemiesNow.clear();
    melonsNow.clear();
    itemsNow.clear();

    if (GameScene* play = GameScene::getCurrent()) {
        if (play->getSeason() != season) {
            season = play->getSeason();
            ++seasonChanges;
        }
        level = play->getSpawnHandler()->getLevel();
    }
    GameData* data = GameData::getInstance();
    score = data->getScore();
    missionsCompleted = data->getMyAchievement()->getLastCompleted() - firstMission;
}

void RunStats::finish() {
    enemies.clear();
    melons.clear();
    items.clear();
}
