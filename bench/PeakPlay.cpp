/*
 * Drives the play scene under a heavy load that is staged the same way for every wave, so that its
 * frames can be measured. build() creates the scene, raises it to LEVEL and runs warm-up waves.
 * stage() then refills the screen from a fixed table, and frame() adds timed effects and advances
 * the stage by one interval; wave() is one stage() followed by FRAMES_PER_WAVE frames. build()
 * must succeed before stage() or wave(), which use the scene it finds.
 */
#include "PeakPlay.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Stage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"

using namespace engine;

namespace {

// Waves run before build() returns, so that work done only the first time is behind when measuring
// starts.
constexpr int kWarmUpWaves = 6;
// Marks a placement without a height of its own. The heights in the table are positive, so -1
// cannot be mistaken for one.
constexpr float kKeepWhereSpawned = -1;

struct Placement {
    int code;
    int side;
    float top;  // the enemy's top edge, or kKeepWhereSpawned
};
// Spread over the upper screen; in one wave (a third of a second at 500 units a second) the
// lowest of them stays well above the panda's box (y 142 to 178). The two lowest monkeys pass
// their throwing line during the wave.
constexpr Placement kWave[] = {
    {SpawnHandler::CODE_MONKEY, 0, 470},    {SpawnHandler::CODE_MONKEY, 1, 480},
    {SpawnHandler::CODE_MONKEY, 0, 640},    {SpawnHandler::CODE_MONKEY, 1, 700},
    {SpawnHandler::CODE_BIRD, 0, kKeepWhereSpawned},      {SpawnHandler::CODE_BIRD, 1, kKeepWhereSpawned},
    {SpawnHandler::CODE_FOX, 0, kKeepWhereSpawned},       {SpawnHandler::CODE_FOX, 1, kKeepWhereSpawned},
    {SpawnHandler::CODE_ORANGUTAN, 0, 760}, {SpawnHandler::CODE_ORANGUTAN, 1, 820},
    {SpawnHandler::CODE_EGG, 1, 560},       {SpawnHandler::CODE_SNAKE, 0, 600},
};
constexpr int kMelonsInFlight = 3;
// Where a monkey's throw leaves its hand (as the monkey computes it).
constexpr float kReleaseLeftX = 54, kReleaseRightX = 56, kReleaseDrop = 16;

// Null is allowed: a pool that does not exist has nothing to free.
template <typename Pool>
void freeEvery(Pool* pool) {
    if (!pool) return;
    for (auto& object : pool->getListOnLive()) pool->free(object.get());
}

}  // namespace

bool PeakPlay::build(int trail, std::string* error) {
    trailLevel = trail;
    GameScene::setFirstPlay(false);
    Stage::getInstance()->runWithScene(GameScene::createScene());
    frame();
    play = GameScene::getCurrent();
    if (!play) {
        if (error) *error = "the play scene was not built";
        return false;
    }
    // The level is climbed one levelUp() at a time; the scene is told once, with the final level.
    SpawnHandler* spawner = play->getSpawnHandler();
    while (spawner->getLevel() < LEVEL) spawner->levelUp();
    play->onGameStageChanged(LEVEL);
    for (int i = 0; i < kWarmUpWaves; ++i) wave();
    // The last warm-up wave has used up its placements, so a new one is staged and the caller
    // starts at its frame 0.
    stage();
    return true;
}

void PeakPlay::stage() {
    // Emptying these pools first keeps enemies from piling up from wave to wave. Bursts and
    // pop-ups are not cleared here and may run on into the next wave.
    freeEvery(PoolEnemy::getInstance());
    freeEvery(PoolBulletEnemy::getInstance());
    freeEvery(PoolItem::getInstance());
    freeEvery(PoolLaundry::getInstance());

    SpawnHandler* spawner = play->getSpawnHandler();
    PoolEnemy* enemies = PoolEnemy::getInstance();
    // Each copy spawns the whole table of 12 at the same places, so a load factor of 2 asks for 24
    // spawns.
    for (int copy = 0; copy < loadFactor; ++copy) {
        for (const Placement& p : kWave) {
            spawner->spawn(p.code, p.side);
            if (p.top == kKeepWhereSpawned) continue;
            // The newest enemy is the one just placed (a fox also brings its laundry line).
            auto live = enemies->getListOnLive();
            if (!live.empty()) live.back()->setPositionY(p.top);
        }
    }

    // Melons already in flight, thrown as a monkey throws them.
    GameData* data = GameData::getInstance();
    PoolBulletEnemy* melons = PoolBulletEnemy::getInstance();
    int thrown = 0;
    for (auto& enemy : enemies->getListOnLive()) {
        // The limit grows with the load: a factor of 2 allows 6 melons, at most one from each
        // monkey.
        if (thrown == kMelonsInFlight * loadFactor) break;
        auto* monkey = dynamic_cast<MonkeySprite*>(enemy.get());
        if (!monkey) continue;
        WatermelonSprite* melon = melons->obtain();
        // With no melon to be had the wave goes on with fewer in flight.
        if (!melon) break;
        const Vec2& p = monkey->getPosition();
        const bool left = monkey->getSide() == 0;
        // The right side is measured from the monkey's right edge, less the melon's own width. A
        // monkey at x 400 and 80 wide with a melon 20 wide gives 400 + 80 - 56 - 20 = 404, so the
        // melon's right edge is 56 inside the monkey's.
        const float x = left ? p.x + kReleaseLeftX
                             : p.x + monkey->getContentSize().width - kReleaseRightX - melon->getContentSize().width;
        melon->releaseSefl(x, p.y - kReleaseDrop, data->getWatermelonAttackSpeed(), monkey->getThrowAngle(false),
                           static_cast<float>(data->getSpeedGame()));
        ++thrown;
    }

    PandaSprite* panda = play->getPanda();
    // Checked for each wave, so one that starts without a shield gets it back.
    if (!panda->isShieldOn()) panda->setEnableShield(true);
    panda->setEnableParticle(true, 0, trailLevel);
    AutoreleasePool::getInstance()->drain();
    // Restarts the count that frame() compares, so the bursts and the season change come at the
    // same point of each wave.
    frameOfWave = 0;
}

void PeakPlay::frame() {
    if (frameOfWave == KILL_FRAME) {
        // Kill bursts of three kinds where the upper enemies are, as a bonus-form run makes them.
        if (PoolExplosion* bursts = PoolExplosion::getInstance()) {
            // The row number is also the burst's kind, so each kind has its own spot.
            const float spots[3][2] = {{120, 620}, {360, 680}, {240, 740}};
            for (int copy = 0; copy < loadFactor; ++copy)
                for (int kind = 0; kind < 3; ++kind) bursts->obtainKill(spots[kind][0], spots[kind][1], kind);
        }
    } else if (frameOfWave == SEASON_FRAME) {
        // Runs 0, 1, 2, 3 and back to 0. stage() leaves it alone, so the cycle carries on across
        // waves.
        season = (season + 1) % 4;
        play->onChangeSeason(season);
    }
    ++frameOfWave;
    if (loadFactor > 1) {
        if (PoolExplosion* pool = PoolExplosion::getInstance()) {
            const Vec2 at = play->getPanda()->getPosition();
            // Starts at 1 because the panda's own trail is the first copy: a factor of 3 adds two
            // more.
            for (int i = 1; i < loadFactor; ++i) pool->createTrail(0, trailLevel, at.x - 36, at.y);
        }
    }
    Stage* s = Stage::getInstance();
    // The step is the nominal interval, not the time measured, so a slow machine plays the same
    // motion per frame as a fast one.
    s->mainLoop(s->getAnimationInterval());
}

void PeakPlay::wave() {
    stage();
    for (int i = 0; i < FRAMES_PER_WAVE; ++i) frame();
}

PeakPlay::Load PeakPlay::load() const {
    Load out;
    // Before a successful build() the result keeps its initial values; likewise a pool that does
    // not exist leaves its field untouched.
    if (!play) return out;
    out.level = play->getSpawnHandler()->getLevel();
    if (auto* pool = PoolEnemy::getInstance()) out.enemies = pool->getListOnLive().size();
    if (auto* pool = PoolBulletEnemy::getInstance()) out.watermelons = pool->getListOnLive().size();
    if (auto* pool = PoolItem::getInstance()) out.items = pool->getListOnLive().size();
    if (auto* pool = PoolKNot::getInstance()) out.knots = pool->getListOnLive().size();
    if (auto* pool = PoolLaundry::getInstance()) out.laundryLines = pool->getListOnLive().size();
    if (auto* pool = PoolExplosion::getInstance()) out.fragments = pool->getLiveCount();
    if (auto* pool = PoolTextAlert::getInstance()) out.popUps = pool->getLiveCount();
    const PandaSprite* panda = play->getPanda();
    out.shield = panda->isShieldOn();
    out.trail = panda->isTrailEnabled();
    out.trailLevel = panda->getTrailLevel();
    out.nodes = Node::liveNodeCount();
    return out;
}
