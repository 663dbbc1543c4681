/*
 * Keeps a run's tallies: kills and packs are counted as they are reported, while observe() copies
 * the rest from the live game, so those are as fresh as its last call.
 */
#include "game/autoplay/RunStats.h"

#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/SpawnHandler.h"

const char* RunStats::kindName(int kind) {
    static const char* const names[KINDS] = {"bird", "fox", "monkey", "orangutan", "egg", "snake", "kong", "watermelon"};
    return kind >= 0 && kind < KINDS ? names[kind] : "unknown";
}

void RunStats::begin(int lastMission) {
    kills.fill(0);
    packs = 0;
    level = 0;
    season = 0;
    seasonChanges = 0;
    firstMission = lastMission;
    missionsCompleted = 0;
    score = 0;
}

void RunStats::onKill(int kind, bool kong) {
    // Tested before the kong flag, so a watermelon counts as one whatever the flag says.
    if (kind == EnemySprite::KIND_WATERMELON) {
        ++kills[WATERMELON];
    } else if (kong) {
        ++kills[KONG];
    } else if (kind >= 0 && kind < KONG) {
        ++kills[kind];
    }
}

void RunStats::observe() {
    if (GameScene* play = GameScene::getCurrent()) {
        if (play->getSeason() != season) {
            season = play->getSeason();
            ++seasonChanges;
        }
        level = play->getSpawnHandler()->getLevel();
    }
    GameData* data = GameData::getInstance();
    score = data->getScore();
    // The difference of two ladder positions: starting at -1 and now at 1, two missions were
    // completed.
    missionsCompleted = data->getMyAchievement()->getLastCompleted() - firstMission;
}
