#include "game/play/GameData.h"

#include <algorithm>

#include "engine/core/Store.h"
#include "game/app/JNIConnector.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/play/PlayerStats.h"

namespace {
// The points missions (ids 4, 9, ..., 29) are fed the total score after every change.
constexpr int kPointsMissionCount = 6;

// Any number of points, however large (or NaN), as a score the game can hold.
int clampScore(double points) {
    if (!(points > 0)) return 0;
    return points >= GameData::MAX_SCORE ? GameData::MAX_SCORE : static_cast<int>(points);
}
}  // namespace

namespace {
GameData* gInstance = nullptr;  // never destroyed
}  // namespace

GameData* GameData::getInstance() {
    if (!gInstance) gInstance = new GameData();
    return gInstance;
}

GameData* GameData::peekInstance() { return gInstance; }

GameData::GameData() : myAchievement(std::make_unique<MyAchievement>()) { resetData(); }

void GameData::resetData() {
    bonusHs = myAchievement->restore();
    highScore = static_cast<float>(
        std::clamp(engine::Store::getInstance()->getIntegerForKey(KEY_HIGH_SCORE, -1), -1, MAX_SCORE));
    bestStored = false;
    idEnemyKillCurrent = -1;
    countEnemyKill = 0;
    distanceScore = 0;
    timeElapsed = 0;
    speedGame = NORMAL_SPEED;
    killScore = 0;
    totalEnemyKill = 0;
    myAchievement->reset();
    PlayerStats::getInstance()->beginRun();
}

float GameData::setVelocityWhenFall() {
    speedGame = -speedGame;
    return static_cast<float>(speedGame);
}

float GameData::getVelocityXMaxAtTime() const {
    if (timeElapsed < 240) return 300 + 200 * timeElapsed / 240;
    return 500;
}

float GameData::getWatermelonAttackSpeed() const {
    if (timeElapsed < 120) return 475 + 75 * timeElapsed / 120;
    return 550;
}

bool GameData::increaseDistance(float dt) {
    if (speedGame < 0) return false;
    timeElapsed += dt;
    // Recomputed from the whole run time every call, never accumulated.
    // In float as ever (replays depend on every rounding); clamped before it can overflow. The
    // multiplier is at most 30, so base * bonusHs stays far inside an int.
    const int base = clampScore(timeElapsed * static_cast<float>(speedGame) / 60.0f);
    distanceScore = clampScore(withMultiplier(base));
    return reportTotal();
}

bool GameData::increaseScore(float points) {
    killScore = clampScore(static_cast<float>(killScore) + points);
    return reportTotal();
}

bool GameData::reportTotal() {
    const int total = getScore();
    if (onChangeDistance) onChangeDistance(total);
    for (int i = 0; i < kPointsMissionCount; ++i) myAchievement->increaseProgress(5 * i + 4, total);
    myAchievement->checkProgress(total);
    if (highScore > 0 && static_cast<float>(total) > highScore) {
        highScore = -1;  // the best-score moment happens once per run
        if (onGetHighscore) onGetHighscore();
        return true;
    }
    return false;
}

int GameData::getScoreDoubleKill() {
    PlayerStats::getInstance()->countDoubleKill();
    const int points = withMultiplier(40);
    increaseScore(static_cast<float>(points));
    return points;
}

int GameData::getScoreTripleKill() {
    PlayerStats::getInstance()->countTripleKill();
    const int points = withMultiplier(60);
    increaseScore(static_cast<float>(points));
    return points;
}

int GameData::increaseEnemyKill(int kind) {
    if (kind == idEnemyKillCurrent) {
        ++countEnemyKill;
    } else {
        idEnemyKillCurrent = kind;
        countEnemyKill = 1;
    }
    return countEnemyKill;
}

void GameData::increaseTotalEnemyKill(int kind) {
    ++totalEnemyKill;
    PlayerStats::getInstance()->countKill(kind);
}

void GameData::resetKillEnemy() {
    idEnemyKillCurrent = -1;
    countEnemyKill = 0;
}

int GameData::getHighScore() const {
    if (highScore > 0) return static_cast<int>(highScore);
    return getScore();
}

void GameData::storeBestScore() {
    {
        // The run's end is one change: its best score with what the host keeps of it (the
        // desktop's leaderboard), and the player's totals (counted once a run).
        engine::Store::Batch batch;
        if (!bestStored && highScore <= 0) {
            bestStored = true;
            const int score = getScore();
            engine::Store::getInstance()->setIntegerForKey(KEY_HIGH_SCORE, score);
            JNIConnector::getInstance()->pushScore(score);
        }
        PlayerStats::getInstance()->endRun(getScore(), timeElapsed);
    }
    // Written before the game-over dialog's first frame: a window closed or a process killed
    // right after still finds the run on disk. (A few milliseconds, at a moment the run has
    // stopped anyway.)
    engine::Store::getInstance()->flush();
}

void GameData::saveHighScore() {
    storeBestScore();
    // Missions completed during the run raise the multiplier of the next one.
    bonusHs = myAchievement->restore();
}

void GameData::completeAchievement(Achievement* achievement) {
    myAchievement->save(achievement->getId());
    PlayerStats::getInstance()->countMission();
    bonusHs = achievement->getId() + 1;
}
