/*
 * Sends enemies, laundry lines, shields and knots down the stalks. In the Spawning state update()
 * advances the timers, releases knots that are due, then either raises the level or sends out the
 * front queue entry. Sending records the code in the history, places the object through its pool
 * and refills an empty queue with one weighted pick or a trick. levelUp() steers those picks by
 * shortening delays and swapping chances. Random draws here go through uniform(), so adding or
 * reordering one changes a replayed run.
 */
#include "game/spawn/SpawnHandler.h"

#include <algorithm>

#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "game/play/GameData.h"
#include "game/spawn/BirdSprite.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/KNotSprite.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"

using namespace engine;

namespace {

// A code's share is its threshold less the one before: at level 2 laundry has 10, and bird, fox
// and monkey 30 each. Equal neighbours shut a code out, as at level 100, where shield and egg both
// stand at 68 and the table no longer picks eggs.
struct ChanceRow {
    int level;
    int count;
    std::array<float, SpawnHandler::CODE_COUNT> thresholds;
};
// Cumulative percentages by spawn code, taken at exactly these levels. A row replaces only its
// first `count` entries; it ends with 100, so the entries beyond it are never reached.
constexpr ChanceRow kChanceRows[] = {
    {1, 1, {100}},
    {2, 4, {10, 40, 70, 100}},
    {5, 5, {5, 35, 65, 95, 100}},
    {9, 6, {5, 28, 51, 73, 78, 100}},
    {14, 7, {5, 23, 41, 59, 64, 82, 100}},
    {20, 8, {5, 24, 43, 59, 64, 68, 86, 100}},
    {40, 8, {5, 25, 44, 60, 65, 68, 86, 100}},
    {60, 8, {5, 25, 45, 61, 66, 68, 86, 100}},
    {80, 8, {5, 26, 46, 62, 67, 68, 86, 100}},
    {100, 8, {5, 26, 47, 63, 68, 68, 86, 100}},
};

constexpr int kTrickFromLevel = 20;
constexpr int kKongFromLevel = 31;          // kongChance = level / 4 above level 30
constexpr int kDoubleAttackFromLevel = 31;
constexpr int kStreakOfferChance = 5;
constexpr float kQueueJitter = 0.2f;        // of the delay, either way
constexpr float kOrangutanClimb = 25;       // plus up to 50 more, relative to the bamboo
constexpr float kKongClimb = 125;
constexpr float kClimbSpread = 50;
constexpr float kFoxFeet = 0.8f;            // of the fox's height above the line's top

}  // namespace

SpawnHandler* SpawnHandler::create() {
    return engine::created(new SpawnHandler());
}

bool SpawnHandler::init() {
    if (!Node::init()) return false;
    spawnPool.reserve(8);
    reset();
    return true;
}

// init() draws through reset(), so a source set later misses those draws; call reset() again to
// have a whole run come from it. An empty source falls back to Random::next().
void SpawnHandler::setUniformSource(UniformSource source) { uniformSource = std::move(source); }

double SpawnHandler::uniform() { return uniformSource ? uniformSource() : Random::next(); }

// Gives 0 to 98 for a source in [0, 1), so a threshold of 100 always catches the roll, and a
// chance of 5 means 5 cases in 99.
int SpawnHandler::roll() { return static_cast<int>(99 * uniform()); }

int SpawnHandler::resolveSide(int side) {
    if (side != -1) return side;
    return uniform() < 0.5 ? 0 : 1;
}

void SpawnHandler::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SpawnHandler::onExit() {
    Node::onExit();
}

void SpawnHandler::reset() {
    spawnPool.clear();
    level = 0;
    kongChance = 0;
    spawnDelays = INITIAL_DELAYS;
    spawnHistory = {-1, -1, -1};
    levelUp();
    clearSpawnPool();
    addToSpawnPool(getTypeEnemySpawn());
    spawnTimer = 0;
    levelTimer = 0;
    knotTimerLeft = 0;
    knotTimerRight = 0;
    speed = GameData::getInstance()->getSpeedGame();
    const float H = Stage::getInstance()->getVisibleSize().height;
    // Knots fall at this speed, so the interval spaces them two thirds of a screen height apart: 2
    // seconds for a height of 900 and a speed of 300. The speed must not be zero.
    knotInterval = H / (1.5f * speed);
    knotIntervalLeft = 0;  // a left knot on the first frame
    knotIntervalRight = (knotInterval / 3) * static_cast<float>(uniform());
}

void SpawnHandler::levelUp() {
    ++level;
    for (int i = 0; i < CODE_COUNT; ++i) {
        if (spawnDelays[i] > MINIMUM_DELAYS[i]) {
            const float step = (INITIAL_DELAYS[i] - MINIMUM_DELAYS[i]) / LEVELS_TO_MINIMUM;
            // Repeated float steps drift: without the snap some delays would need a 121st step
            // and end a step below their minimum.
            const float next = spawnDelays[i] - step;
            spawnDelays[i] = next < MINIMUM_DELAYS[i] + step / 2 ? MINIMUM_DELAYS[i] : next;
        }
    }
    // The listener sees the new level and delays, but still the chances and kong chance of the
    // level before.
    if (onGameStageChanged) onGameStageChanged(level);
    for (const ChanceRow& row : kChanceRows) {
        // Rows load on an exact match, so the level must rise one at a time; between rows the last
        // one loaded stays in force.
        if (row.level != level) continue;
        std::copy_n(row.thresholds.begin(), row.count, spawnChances.begin());
        break;
    }
    if (level >= kKongFromLevel) kongChance = level / 4;
}

// The streak offer skips the repeat rules below and costs a roll only while the kill count is
// exactly 2.
int SpawnHandler::getTypeEnemySpawn() {
    GameData* data = GameData::getInstance();
    if (data->getCountEnemyKill() == 2 && roll() < kStreakOfferChance) {
        // Offer a third of the streak's kind; watermelons come from monkeys.
        switch (data->getIdEnemyKillCurrent()) {
            case EnemySprite::KIND_BIRD: return CODE_BIRD;
            case EnemySprite::KIND_FOX: return CODE_FOX;
            case EnemySprite::KIND_WATERMELON: return CODE_MONKEY;
            default: break;
        }
    }
    // At level 5 a roll of 40 is not below 5 or 35 but is below 65, so the pick is a fox.
    const int r = roll();
    int code = -1;
    for (int c = 0; c < CODE_COUNT; ++c) {
        if (r < spawnChances[c]) {
            code = c;
            break;
        }
    }
    if (code <= 0) return CODE_LAUNDRY;
    // A pick other than laundry turns into laundry while a shield is among the last three spawns,
    // or when all three equal the pick. Wiping the history then lifts the block: after three birds
    // a fourth becomes a laundry line, and the next bird is allowed.
    const bool shieldRecently = std::find(spawnHistory.begin(), spawnHistory.end(), CODE_SHIELD) != spawnHistory.end();
    const bool fourthInARow = std::all_of(spawnHistory.begin(), spawnHistory.end(), [code](int h) { return h == code; });
    if (shieldRecently || fourthInARow) {
        spawnHistory = {-1, -1, -1};
        return CODE_LAUNDRY;
    }
    return code;
}

void SpawnHandler::addToSpawnPool(int code) {
    if (code < 0 || code >= CODE_COUNT) return;
    const float d = spawnDelays[code];
    const float j = kQueueJitter * d;
    // Gives 0.8 to 1.2 times the delay: a bird at 1.8 waits between 1.44 and 2.16 seconds.
    spawnPool.emplace_back(code, d - j + 2 * j * static_cast<float>(uniform()));
}

const DataObjectSpawn* SpawnHandler::getFromSpawnPool() const { return spawnPool.empty() ? nullptr : &spawnPool.front(); }

void SpawnHandler::removeFromSpawnPool() {
    if (!spawnPool.empty()) spawnPool.erase(spawnPool.begin());
    // Refilling waits until the queue is empty, so the entries of a trick play out in order before
    // a new choice is made.
    if (!spawnPool.empty()) return;
    if (level >= kTrickFromLevel && roll() < trickChance(level)) {
        trick();
    } else {
        addToSpawnPool(getTypeEnemySpawn());
    }
}

void SpawnHandler::clearSpawnPool() { spawnPool.clear(); }

int SpawnHandler::trickChance(int forLevel) {
    if (forLevel < kTrickFromLevel) return 0;
    return std::min(9, forLevel / 10 + 1);  // 3 at 20 to 29, one more every ten levels, 9 from 80
}

int SpawnHandler::doubleAttackChance(int forLevel) {
    if (forLevel < kDoubleAttackFromLevel) return 0;
    if (forLevel < 40) return 8;
    if (forLevel < 50) return 12;
    if (forLevel < 60) return 16;
    return 20;
}

// Draws from 0.6 of the current delay up to all of it, but not under 0.7 of the minimum. An egg at
// 1.4 gets 0.84 to 1.4; at its minimum of 0.7 the floor takes over and it gets 0.49 to 0.7.
float SpawnHandler::tightDelay(int code) {
    const float D = spawnDelays[code];
    const float low = std::max(0.6f * D, 0.7f * MINIMUM_DELAYS[code]);
    return low + (D - low) * static_cast<float>(uniform());
}

// Works like tightDelay() with a higher lower end: a delay of 0.7 that is also the minimum gives
// 0.56 to 0.7.
float SpawnHandler::closeDelay(int code) {
    const float D = spawnDelays[code];
    const float low = std::max(0.7f * D, 0.8f * MINIMUM_DELAYS[code]);
    return low + (D - low) * static_cast<float>(uniform());
}

int SpawnHandler::pick(std::initializer_list<int> codes) {
    const int n = static_cast<int>(codes.size());
    // The cap keeps the index inside the list should a source return exactly 1. The list must hold
    // at least one code.
    const int index = std::min(n - 1, static_cast<int>(n * uniform()));
    return codes.begin()[index];
}

// Appends two or three entries. Each delay counts from the spawn before it, because update()
// zeroes the timer on every spawn. The sides are fixed here, so placing these entries draws no
// random side.
void SpawnHandler::trick() {
    const int r = roll();
    const bool early = level < 30;
    if (r < 20) {
        // A column of eggs or snakes zigzagging between the stalks.
        int code = CODE_SNAKE;
        int count = 2;
        if (early) {
            code = CODE_EGG;
        } else if (level < 50) {
            code = 99 * uniform() < 50 ? CODE_SNAKE : CODE_EGG;
        } else if (level < 60) {
            count = uniform() < 0.5 ? 2 : 3;
        } else {
            count = 3;
        }
        for (int i = 0; i < count; ++i) spawnPool.emplace_back(code, tightDelay(code), i % 2);
    } else if (r < 40) {
        spawnPool.emplace_back(CODE_MONKEY, closeDelay(CODE_MONKEY), 0);
        const int partner = early ? pick({CODE_EGG, CODE_MONKEY, CODE_ORANGUTAN}) : pick({CODE_MONKEY, CODE_SNAKE, CODE_ORANGUTAN});
        spawnPool.emplace_back(partner, closeDelay(partner), 0);
    } else if (r < 60) {
        const int first = early ? CODE_EGG : CODE_SNAKE;
        spawnPool.emplace_back(first, closeDelay(first), 0);
        const int partner = pick({CODE_MONKEY, CODE_ORANGUTAN});
        spawnPool.emplace_back(partner, closeDelay(partner), 1);
    } else if (r < 80) {
        spawnPool.emplace_back(CODE_ORANGUTAN, closeDelay(CODE_ORANGUTAN), 0);
        const int partner = early ? pick({CODE_EGG, CODE_MONKEY}) : pick({CODE_MONKEY, CODE_SNAKE});
        // A quarter to half of the partner's delay, with no floor, so it can undercut the minimum:
        // a monkey at 1.4 follows the orangutan after 0.35 to 0.7 seconds.
        spawnPool.emplace_back(partner, spawnDelays[partner] * (0.25f + 0.25f * static_cast<float>(uniform())), 1);
    } else {
        spawnPool.emplace_back(CODE_BIRD, closeDelay(CODE_BIRD), 0);
        const int partner = early ? pick({CODE_EGG, CODE_MONKEY, CODE_ORANGUTAN}) : pick({CODE_MONKEY, CODE_SNAKE, CODE_ORANGUTAN});
        spawnPool.emplace_back(partner, closeDelay(partner), 1);
    }
}

// Apart from reset(), this is the only place that reads the game speed again; objects already sent
// are not touched. The knot timers run on against new intervals of 0.5 to 1.5 times the base.
void SpawnHandler::changeSeason(int season) {
    if (season < 0 || season > 7) return;
    const float H = Stage::getInstance()->getVisibleSize().height;
    speed = GameData::getInstance()->getSpeedGame();
    // Knots are rarer in the later seasons of a cycle.
    knotInterval = season % 4 == 0 ? H / (1.5f * speed) : 2 * H / speed;
    knotIntervalRight = knotInterval * (0.5f + static_cast<float>(uniform()));
    knotIntervalLeft = knotInterval * (0.5f + static_cast<float>(uniform()));
}

void SpawnHandler::update(float dt) {
    // Returning before the timers advance freezes them, so spawning resumes where it stopped.
    if (state != State::Spawning) return;
    levelTimer += dt;
    spawnTimer += dt;
    knotTimerLeft += dt;
    knotTimerRight += dt;
    PoolKNot* knots = PoolKNot::getInstance();
    if (knotTimerLeft > knotIntervalLeft) {
        if (knots) knots->obtain(true)->setVelocityY(-speed);
        knotTimerLeft = 0;
        knotIntervalLeft = knotInterval + (2 * static_cast<float>(uniform()) - 1) * knotInterval / 3;
    }
    if (knotTimerRight > knotIntervalRight) {
        if (knots) knots->obtain(false)->setVelocityY(-speed);
        knotTimerRight = 0;
        knotIntervalRight = knotInterval + (2 * static_cast<float>(uniform()) - 1) * knotInterval / 3;
    }
    if (levelTimer > LEVEL_INTERVAL) {
        levelTimer = 0;
        levelUp();
        // The spawn timer keeps its time, so an entry already due goes out on a following frame.
        return;  // a level-up frame spawns nothing
    }
    const DataObjectSpawn* front = getFromSpawnPool();
    if (!front || spawnTimer < front->delay) return;
    const DataObjectSpawn entry = *front;
    // Must come before removeFromSpawnPool(), whose refill checks this history and would otherwise
    // miss the object being sent.
    spawnHistory = {spawnHistory[1], spawnHistory[2], entry.type};
    spawn(entry.type, entry.side);
    spawnTimer = 0;
    removeFromSpawnPool();
}

void SpawnHandler::spawn(int code, int side) {
    switch (code) {
        case CODE_LAUNDRY: spawnLaundry(); break;
        case CODE_BIRD: spawnBird(side); break;
        case CODE_FOX: spawnFox(side); break;
        case CODE_MONKEY: spawnMonkey(side); break;
        case CODE_SHIELD: spawnShield(side); break;
        case CODE_EGG: spawnEgg(side); break;
        case CODE_ORANGUTAN: spawnOrangutan(side); break;
        case CODE_SNAKE: spawnSnake(side); break;
        default: break;
    }
}

LaundrySprite* SpawnHandler::placeLaundry() {
    PoolLaundry* pool = PoolLaundry::getInstance();
    if (!pool) return nullptr;
    LaundrySprite* line = pool->obtain();
    line->setPositionFollowBottomLeft();
    line->setVelocity(0, -speed);
    return line;
}

void SpawnHandler::spawnLaundry() { placeLaundry(); }

// Unlike the other enemies, the bird is not given the scroll speed here; flyIn() starts it once
// its side is set.
void SpawnHandler::spawnBird(int side) {
    side = resolveSide(side);
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return;
    auto* bird = dynamic_cast<BirdSprite*>(pool->obtain(EnemySprite::KIND_BIRD, 0));
    if (!bird) return;
    bird->setSide(side);
    bird->flyIn();
}

// A fox brings its own laundry line, and both get the same downward speed so that they stay
// together. The line comes down even if no fox can be made.
void SpawnHandler::spawnFox(int side) {
    LaundrySprite* line = placeLaundry();
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return;
    EnemySprite* fox = pool->obtain(EnemySprite::KIND_FOX, 0);
    if (!fox) return;
    if (side == -1) {
        // Both placements pick a random x; side and flip stay as the fox was made.
        if (uniform() < 0.5) {
            fox->setPositionFollowBottomRight();
        } else {
            fox->setPositionFollowBottomLeft();
        }
    } else {
        fox->setSide(side);
    }
    // With the line at 900 and a fox 100 tall, the fox is placed at 980.
    if (line) fox->setPositionY(line->getPositionY() + kFoxFeet * fox->getContentSize().height);
    fox->setVelocityY(-speed);
}

void SpawnHandler::spawnMonkey(int side) {
    side = resolveSide(side);
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return;
    auto* monkey = dynamic_cast<MonkeySprite*>(pool->obtain(EnemySprite::KIND_MONKEY, 0));
    if (!monkey) return;
    monkey->setSide(side);
    if (level >= kDoubleAttackFromLevel && roll() < doubleAttackChance(level)) monkey->setDoubleAttack(true);
    monkey->setVelocity(0, -speed);
}

void SpawnHandler::spawnShield(int side) {
    side = resolveSide(side);
    PoolItem* pool = PoolItem::getInstance();
    if (!pool) return;
    ItemSprite* item = pool->obtain();
    if (!item) return;
    item->setSide(side);
    item->setVelocity(0, -speed);
}

void SpawnHandler::spawnEgg(int side) {
    side = resolveSide(side);
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return;
    EnemySprite* egg = pool->obtain(EnemySprite::KIND_EGG, 0);
    if (!egg) return;
    egg->setSide(side);
    egg->setVelocity(0, -speed);
}

void SpawnHandler::spawnOrangutan(int side) {
    side = resolveSide(side);
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return;
    auto* orangutan = dynamic_cast<OrangutanSprite*>(pool->obtain(EnemySprite::KIND_ORANGUTAN, kongChance));
    if (!orangutan) return;
    orangutan->setSide(side);
    // Orangutans climb down towards the panda, faster than the bamboo scrolls.
    const float climb = (orangutan->getKong() ? kKongClimb : kOrangutanClimb) + kClimbSpread * static_cast<float>(uniform());
    // At a speed of 200 an ordinary orangutan comes down at 225 to 275, and a kong at 325 to 375.
    orangutan->setVelocity(0, -speed - climb);
}

void SpawnHandler::spawnSnake(int side) {
    side = resolveSide(side);
    PoolEnemy* pool = PoolEnemy::getInstance();
    if (!pool) return;
    EnemySprite* snake = pool->obtain(EnemySprite::KIND_SNAKE, 0);
    if (!snake) return;
    snake->setSide(side);
    snake->setVelocity(0, -speed);
}
