#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/scene/Node.h"
#include "game/spawn/DataObjectSpawn.h"

class LaundrySprite;

// Decides what comes down the bamboo and when: a queue of timed entries, a difficulty level
// raised every two seconds, a chance table by level, rules against long runs of one thing,
// scripted combinations (tricks) from level 20, and bamboo knots on two random timers.
// Spawn codes: 0 laundry line, 1 bird, 2 fox, 3 monkey, 4 shield pack, 5 egg, 6 orangutan
// (or kong), 7 snake.
class SpawnHandler : public engine::Node {
public:
    static constexpr int CODE_LAUNDRY = 0;
    static constexpr int CODE_BIRD = 1;
    static constexpr int CODE_FOX = 2;
    static constexpr int CODE_MONKEY = 3;
    static constexpr int CODE_SHIELD = 4;
    static constexpr int CODE_EGG = 5;
    static constexpr int CODE_ORANGUTAN = 6;
    static constexpr int CODE_SNAKE = 7;
    static constexpr int CODE_COUNT = 8;
    // Stopped: nothing comes down and no timer runs (the spawner is off for the best-score pause
    // and after a fall). The numbers are the ones the dump and the state hash show.
    enum class State { Stopped = 0, Spawning = 3 };
    static constexpr float LEVEL_INTERVAL = 2.0f;
    // Every delay reaches its minimum after this many level-ups.
    static constexpr int LEVELS_TO_MINIMUM = 120;
    static constexpr std::array<float, CODE_COUNT> INITIAL_DELAYS = {2.0f, 1.8f, 2.0f, 1.4f, 2.0f, 1.4f, 1.8f, 1.4f};
    static constexpr std::array<float, CODE_COUNT> MINIMUM_DELAYS = {1.0f, 0.9f, 1.0f, 0.7f, 1.0f, 0.7f, 0.9f, 0.7f};

    // Where the uniform numbers come from: engine::Random::next unless a test or a replay
    // tool gives another source (the draws stay in the same order either way).
    using UniformSource = std::function<double()>;

    static SpawnHandler* create();
    bool init() override;

    void setState(State newState) { state = newState; }
    State getState() const { return state; }
    std::function<void(int)> getOnGameStageChanged() const { return onGameStageChanged; }
    void setOnGameStageChanged(const std::function<void(int)>& listener) { onGameStageChanged = listener; }

    // Starts a new run: level 1, initial delays, a laundry line queued, knot timers drawn.
    void reset();
    void levelUp();
    // The next spawn code by the level's chances and the rules against repeats.
    int getTypeEnemySpawn();
    void addToSpawnPool(int code);
    // The front entry, or none when the queue is empty.
    const DataObjectSpawn* getFromSpawnPool() const;
    // Drops the front entry; an empty queue is refilled with one entry or a trick.
    void removeFromSpawnPool();
    void clearSpawnPool();
    void trick();
    void changeSeason(int season);

    // Places one object of a spawn code on a side (-1: random), as a queue entry would; a code
    // outside 0 to 7 places nothing. Does not touch the queue or the history.
    void spawn(int code, int side);
    void spawnLaundry();
    void spawnBird(int side);
    void spawnFox(int side);
    void spawnMonkey(int side);
    void spawnShield(int side);
    void spawnEgg(int side);
    void spawnOrangutan(int side);
    void spawnSnake(int side);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    float getSpeed() const { return speed; }
    float getSpawnTimer() const { return spawnTimer; }
    float getLevelTimer() const { return levelTimer; }
    float getKnotTimerLeft() const { return knotTimerLeft; }
    float getKnotTimerRight() const { return knotTimerRight; }
    float getKnotIntervalLeft() const { return knotIntervalLeft; }
    float getKnotIntervalRight() const { return knotIntervalRight; }
    float getKnotInterval() const { return knotInterval; }
    const std::array<float, CODE_COUNT>& getSpawnChances() const { return spawnChances; }
    const std::array<float, CODE_COUNT>& getSpawnDelays() const { return spawnDelays; }
    const std::vector<DataObjectSpawn>& getSpawnPool() const { return spawnPool; }
    int getLevel() const { return level; }
    int getKongChance() const { return kongChance; }
    const std::array<int, 3>& getSpawnHistory() const { return spawnHistory; }
    // Stages a history (oldest first), e.g. to replay a situation.
    void setSpawnHistory(const std::array<int, 3>& history) { spawnHistory = history; }
    void setUniformSource(UniformSource source);

    // The trick chance of a level (a trick follows a refill when a roll is below it).
    static int trickChance(int level);
    // The chance that a monkey of this level throws twice.
    static int doubleAttackChance(int level);

protected:
    SpawnHandler() = default;

private:
    double uniform();
    int roll();
    int resolveSide(int side);
    LaundrySprite* placeLaundry();
    float tightDelay(int code);
    float closeDelay(int code);
    int pick(std::initializer_list<int> codes);

    State state = State::Stopped;
    float speed = 0;
    float spawnTimer = 0;
    float levelTimer = 0;
    float knotTimerLeft = 0;
    float knotTimerRight = 0;
    float knotIntervalLeft = 0;
    float knotIntervalRight = 0;
    float knotInterval = 0;
    std::array<float, CODE_COUNT> spawnChances{};
    std::array<float, CODE_COUNT> spawnDelays{};
    std::vector<DataObjectSpawn> spawnPool;
    int level = 0;
    int kongChance = 0;
    std::array<int, 3> spawnHistory{-1, -1, -1};
    std::function<void(int)> onGameStageChanged;
    UniformSource uniformSource;
};
