#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "GameTest.h"
#include "engine/core/RefPtr.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// The uniform number that gives a roll of r (rolls are the integer part of 99 × U).
double rollOf(int r) { return (r + 0.5) / 99.0; }

// A scripted sequence of uniform numbers; after the script it answers `rest`. Counting the
// draws shows that an operation takes exactly the numbers it should, in its order.
struct Draws {
    std::vector<double> script;
    double rest = 0.5;
    size_t taken = 0;
    double next() { return taken < script.size() ? script[taken++] : (++taken, rest); }
};

class SpawnDirectorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        // A director of our own, off the stage: each test steps it by hand.
        director = SpawnHandler::create();
        director->setUniformSource([this] { return draws.next(); });
    }
    // reset() is the first level-up; level L needs L - 1 more.
    void toLevel(int level) {
        director->reset();
        for (int i = 1; i < level; ++i) director->levelUp();
    }
    void script(std::vector<double> values, double rest = 0.5) {
        draws.script = std::move(values);
        draws.rest = rest;
        draws.taken = 0;
    }
    size_t lines() const { return PoolLaundry::getInstance()->getListOnLive().size(); }

    GameScene* scene = nullptr;
    RefPtr<SpawnHandler> director;
    Draws draws;
};

TEST_F(SpawnDirectorTest, ResetStartsAtLevelOneWithOneLaundryLineQueued) {
    std::vector<int> heard;
    director->setOnGameStageChanged([&](int level) { heard.push_back(level); });
    director->reset();
    EXPECT_EQ(director->getLevel(), 1);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(director->getKongChance(), 0);
    EXPECT_EQ(director->getSpawnHistory(), (std::array<int, 3>{-1, -1, -1}));
    ASSERT_EQ(director->getSpawnPool().size(), 1u);
    const DataObjectSpawn& entry = director->getSpawnPool().front();
    EXPECT_EQ(entry.type, SpawnHandler::CODE_LAUNDRY);
    EXPECT_EQ(entry.side, -1);
    const float levelOneDelay = 2.0f - 1.0f / 120;
    EXPECT_GE(entry.delay, 0.8f * levelOneDelay - 1e-5f);
    EXPECT_LE(entry.delay, 1.2f * levelOneDelay + 1e-5f);
    EXPECT_EQ(director->getKnotIntervalLeft(), 0);
    EXPECT_FLOAT_EQ(director->getKnotInterval(), 800 / (1.5f * 400));
    EXPECT_LE(director->getKnotIntervalRight(), director->getKnotInterval() / 3);
}

TEST_F(SpawnDirectorTest, PicksByTheLevelsChancesAndBreaksRuns) {
    using History = std::array<int, 3>;
    const History none{-1, -1, -1};
    struct Case {
        int level;
        int roll;
        History history;
        int code;
        History after;
    };
    const Case cases[] = {
        {1, 98, none, 0, none},
        {2, 9, none, 0, none},
        {2, 10, none, 1, none},
        {2, 69, none, 2, none},
        {2, 98, none, 3, none},
        {4, 98, none, 3, none},  // rows change only at their own levels
        {5, 95, none, 4, none},
        {9, 78, none, 5, none},
        {14, 82, none, 6, none},
        {20, 86, none, 7, none},
        {100, 68, none, 6, none},  // eggs are gone at level 100
        {150, 67, none, 4, none},  // levels past 100 keep the last row
        // A fourth identical spawn in a row becomes a laundry line and clears the history.
        {2, 50, {2, 2, 2}, 0, none},
        {2, 20, {2, 2, 2}, 1, {2, 2, 2}},
        {2, 50, {1, 2, 2}, 2, {1, 2, 2}},
        // A shield pack among the last three: any non-zero pick becomes a laundry line.
        {9, 80, {4, 1, 1}, 0, none},
        {9, 30, {1, 4, 1}, 0, none},
        {9, 3, {1, 1, 4}, 0, {1, 1, 4}},  // a pick of 0 leaves the history alone
    };
    for (const Case& c : cases) {
        toLevel(c.level);
        director->setSpawnHistory(c.history);
        script({rollOf(c.roll)});
        EXPECT_EQ(director->getTypeEnemySpawn(), c.code) << "level " << c.level << " roll " << c.roll;
        EXPECT_EQ(director->getSpawnHistory(), c.after) << "level " << c.level << " roll " << c.roll;
        EXPECT_EQ(draws.taken, 1u);
    }
}

TEST_F(SpawnDirectorTest, OffersTheThirdOfAStreakFivePercentOfTheTime) {
    struct Case {
        int kind;
        int offerRoll;
        int code;
        size_t draws;
    };
    const Case cases[] = {
        {0, 4, SpawnHandler::CODE_BIRD, 1},
        {1, 0, SpawnHandler::CODE_FOX, 1},
        {6, 4, SpawnHandler::CODE_MONKEY, 1},   // melons come from monkeys
        {0, 5, SpawnHandler::CODE_LAUNDRY, 2},  // no offer: the ordinary pick (roll 0) follows
    };
    GameData* data = GameData::getInstance();
    for (const Case& c : cases) {
        toLevel(2);
        data->resetKillEnemy();
        data->increaseEnemyKill(c.kind);
        data->increaseEnemyKill(c.kind);
        script({rollOf(c.offerRoll), rollOf(0)});
        EXPECT_EQ(director->getTypeEnemySpawn(), c.code) << c.kind;
        EXPECT_EQ(draws.taken, c.draws) << c.kind;
    }
    // Without two kills in a row nothing is offered and only one roll is taken.
    data->resetKillEnemy();
    data->increaseEnemyKill(0);
    script({rollOf(98)});
    EXPECT_EQ(director->getTypeEnemySpawn(), SpawnHandler::CODE_MONKEY);
    EXPECT_EQ(draws.taken, 1u);
    data->resetKillEnemy();
}

TEST_F(SpawnDirectorTest, TricksFollowARefillByTheLevelsBand) {
    struct Case {
        int level;
        int chance;  // refill rolls below this start a trick
    };
    const Case cases[] = {{19, 0}, {20, 3}, {29, 3}, {30, 4}, {45, 5}, {59, 6}, {60, 7}, {79, 8}, {80, 9}, {400, 9}};
    for (const Case& c : cases) {
        for (int roll : {c.chance - 1, c.chance}) {
            if (roll < 0) continue;
            toLevel(c.level);
            script({rollOf(roll), rollOf(50)});
            director->removeFromSpawnPool();  // drops the laundry line and refills
            const bool trick = director->getSpawnPool().size() > 1;
            EXPECT_EQ(trick, roll < c.chance) << "level " << c.level << " roll " << roll;
        }
    }
    // Below level 20 the first number is already the pick itself.
    toLevel(19);
    script({rollOf(0)});
    director->removeFromSpawnPool();
    ASSERT_EQ(director->getSpawnPool().size(), 1u);
    EXPECT_EQ(director->getSpawnPool().front().type, SpawnHandler::CODE_LAUNDRY);
}

TEST_F(SpawnDirectorTest, TrickPatternsByRollAndLevel) {
    using Entry = std::pair<int, int>;  // code, side
    struct Case {
        int level;
        std::vector<double> numbers;  // the pattern roll, then the trick's own numbers in order
        std::vector<Entry> entries;
    };
    const double low = 0.0;
    const Case cases[] = {
        {25, {rollOf(10)}, {{5, 0}, {5, 1}}},
        {35, {rollOf(19), rollOf(49)}, {{7, 0}, {7, 1}}},
        {35, {rollOf(0), rollOf(50)}, {{5, 0}, {5, 1}}},
        {55, {rollOf(5), 0.49}, {{7, 0}, {7, 1}}},
        {55, {rollOf(5), 0.5}, {{7, 0}, {7, 1}, {7, 0}}},
        {65, {rollOf(5)}, {{7, 0}, {7, 1}, {7, 0}}},
        // Monkey and partner, both on side 0: the partner is picked after the monkey's delay.
        {25, {rollOf(20), low, 0.1}, {{3, 0}, {5, 0}}},
        {25, {rollOf(39), low, 0.9}, {{3, 0}, {6, 0}}},
        {35, {rollOf(30), low, 0.5}, {{3, 0}, {7, 0}}},
        {25, {rollOf(40), low, 0.9}, {{5, 0}, {6, 1}}},
        {35, {rollOf(59), low, 0.1}, {{7, 0}, {3, 1}}},
        {25, {rollOf(60), low, 0.1}, {{6, 0}, {5, 1}}},
        {35, {rollOf(79), low, 0.9}, {{6, 0}, {7, 1}}},
        {25, {rollOf(80), low, 0.5}, {{1, 0}, {3, 1}}},
        {35, {rollOf(98), low, 0.9}, {{1, 0}, {6, 1}}},
    };
    for (const Case& c : cases) {
        toLevel(c.level);
        director->clearSpawnPool();
        script(c.numbers);
        director->trick();
        std::vector<Entry> got;
        for (const DataObjectSpawn& e : director->getSpawnPool()) got.emplace_back(e.type, e.side);
        EXPECT_EQ(got, c.entries) << "level " << c.level << " roll " << static_cast<int>(99 * c.numbers[0]);
    }
}

TEST_F(SpawnDirectorTest, TrickDelaysStayWithinTheirRules) {
    // With the smallest and the largest numbers every delay sits at one end of its range.
    for (double u : {0.0, 0.999999}) {
        toLevel(45);
        const auto& D = director->getSpawnDelays();
        const auto& M = SpawnHandler::MINIMUM_DELAYS;
        struct Case {
            std::vector<double> numbers;  // before the first delay's number
            float firstLow;               // lowest delay of the first entry
            int firstCode;
        };
        const Case cases[] = {
            {{rollOf(10), 0.1}, std::max(0.6f * D[7], 0.7f * M[7]), 7},  // tight; 0.1 picks the snake
            {{rollOf(30)}, std::max(0.7f * D[3], 0.8f * M[3]), 3},       // close
        };
        for (const Case& c : cases) {
            director->clearSpawnPool();
            script(c.numbers, u);
            director->trick();
            const DataObjectSpawn& first = director->getSpawnPool().front();
            ASSERT_EQ(first.type, c.firstCode);
            EXPECT_NEAR(first.delay, u == 0.0 ? c.firstLow : D[c.firstCode], 1e-4) << c.firstCode;
        }
        // The orangutan's partner follows quickly: a quarter to a half of its own delay.
        director->clearSpawnPool();
        script({rollOf(70), u, u}, u);
        director->trick();
        const DataObjectSpawn& partner = director->getSpawnPool().back();
        EXPECT_NEAR(partner.delay, D[partner.type] * (u == 0.0 ? 0.25f : 0.5f), 1e-4);
    }
}

TEST_F(SpawnDirectorTest, DelaysReachTheirMinimumAfter120LevelUpsAndStay) {
    toLevel(120);  // reset's level-up and 119 more
    for (int i = 0; i < SpawnHandler::CODE_COUNT; ++i) {
        EXPECT_EQ(director->getSpawnDelays()[i], SpawnHandler::MINIMUM_DELAYS[i]) << "code " << i;
    }
    toLevel(119);
    for (int i = 0; i < SpawnHandler::CODE_COUNT; ++i) {
        EXPECT_GT(director->getSpawnDelays()[i], SpawnHandler::MINIMUM_DELAYS[i]) << "code " << i;
    }
    toLevel(400);
    for (int i = 0; i < SpawnHandler::CODE_COUNT; ++i) {
        EXPECT_EQ(director->getSpawnDelays()[i], SpawnHandler::MINIMUM_DELAYS[i]) << "code " << i;
    }
}

TEST_F(SpawnDirectorTest, KongChanceGrowsFromLevel31) {
    struct Case {
        int level;
        int chance;
    };
    for (const Case& c : {Case{1, 0}, Case{30, 0}, Case{31, 7}, Case{32, 8}, Case{100, 25}, Case{395, 98}, Case{396, 99}}) {
        toLevel(c.level);
        EXPECT_EQ(director->getKongChance(), c.chance) << c.level;
    }
}

TEST_F(SpawnDirectorTest, LevelUpFrameSpawnsNothingEvenWhenTheEntryIsDue) {
    director->setState(SpawnHandler::State::Spawning);
    const size_t before = lines();
    // 2.05 s at once: the level timer passes 2 and the laundry line (due after at most 2.4 s)
    // may be due, but the level-up ends the step.
    director->update(2.05f);
    EXPECT_EQ(director->getLevel(), 2);
    EXPECT_EQ(director->getLevelTimer(), 0);
    EXPECT_EQ(lines(), before);
    ASSERT_EQ(director->getSpawnPool().size(), 1u);
    director->update(0.5f);  // 2.55 s since the last spawn: the line is due now
    EXPECT_EQ(lines(), before + 1);
    EXPECT_EQ(director->getSpawnHistory(), (std::array<int, 3>{-1, -1, 0}));
    EXPECT_EQ(director->getSpawnTimer(), 0);
    EXPECT_EQ(director->getSpawnPool().size(), 1u);  // refilled at once
}

TEST_F(SpawnDirectorTest, HaltedDirectorKeepsItsTimers) {
    director->setState(SpawnHandler::State::Spawning);
    director->update(0.5f);
    director->setState(SpawnHandler::State::Stopped);
    director->update(10.0f);
    EXPECT_FLOAT_EQ(director->getLevelTimer(), 0.5f);
    EXPECT_FLOAT_EQ(director->getSpawnTimer(), 0.5f);
    EXPECT_EQ(director->getLevel(), 1);
}

TEST_F(SpawnDirectorTest, KnotsComeOnTheirOwnTimers) {
    director->setState(SpawnHandler::State::Spawning);
    PoolKNot* knots = PoolKNot::getInstance();
    knots->killAll();
    script({}, 0.5);
    director->reset();  // right wait: (interval / 3) × 0.5
    director->update(0.01f);
    // The left knot comes on the first frame, the right one later.
    auto live = knots->getListOnLive();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->getPositionX(), 0);
    EXPECT_EQ(live[0]->getVelocity(), Vec2(0, -400));
    EXPECT_EQ(director->getKnotTimerLeft(), 0);
    // The next left wait is the mean interval with the middle number.
    EXPECT_FLOAT_EQ(director->getKnotIntervalLeft(), director->getKnotInterval());
    director->update(director->getKnotInterval() / 6);
    EXPECT_EQ(knots->getListOnLive().size(), 2u);

    struct Case {
        int season;
        float interval;
    };
    for (const Case& c : {Case{0, 800 / 600.0f}, Case{4, 800 / 600.0f}, Case{1, 4.0f}, Case{7, 4.0f}}) {
        script({0.0, 0.999999});
        director->changeSeason(c.season);
        EXPECT_FLOAT_EQ(director->getKnotInterval(), c.interval) << c.season;
        EXPECT_FLOAT_EQ(director->getKnotIntervalRight(), 0.5f * c.interval) << c.season;  // drawn first
        EXPECT_NEAR(director->getKnotIntervalLeft(), 1.5f * c.interval, 1e-4) << c.season;
    }
    const float kept = director->getKnotInterval();
    director->changeSeason(8);
    EXPECT_EQ(director->getKnotInterval(), kept);
}

}  // namespace
