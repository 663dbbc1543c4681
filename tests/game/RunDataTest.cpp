/*
 * Checks how a run's time and kills become points, how missions raise them, and how the best score
 * is kept. The tests work on GameData directly and use the Store as its input and output: they
 * write a best score or a mission, call resetData, which reads both, then add time or points and
 * look at the result. The order matters, as a value stored after resetData is not seen until the
 * next reset or save. GameData is shared by the whole process, so each test, and each case in a
 * loop over stored values or scores, starts with a reset.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

#include "GameTest.h"
#include "engine/core/Store.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using engine::Store;

namespace {

class RunDataTest : public GameTest {
protected:
    GameData* data() { return GameData::getInstance(); }
    void storeBest(int best) { Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, best); }
    // The store keeps the number of the last completed mission, counted from zero. Three completed
    // missions are therefore stored as 2, and none as -1.
    void completeMissions(int count) { Store::getInstance()->setIntegerForKey(MyAchievement::KEY, count - 1); }
};

TEST_F(RunDataTest, DistanceScoreFollowsRunTimeAndMultiplier) {
    struct Case { int missionsDone; float seconds; int expected; };
    const Case cases[] = {
        {0, 3.0f, 20},   // 3 s × 400 / 60
        {3, 3.0f, 26},   // 20 + 20 × 3 / 10
        {0, 0.1f, 0},    // 0.67 truncated
        {5, 6.0f, 60},   // 40 + 20
    };
    for (const Case& c : cases) {
        completeMissions(c.missionsDone);
        data()->resetData();
        // Quarter-second steps (exact in binary): the distance is recomputed from the whole
        // time, so the truncation of each step is not accumulated.
        const int steps = c.seconds >= 1 ? static_cast<int>(c.seconds * 4) : 1;
        // 3 seconds make 12 steps of 0.25. For 0.1 seconds the same rule would give 0 steps and a
        // division by zero, so that case takes a single step.
        for (int i = 0; i < steps; ++i) data()->increaseDistance(c.seconds / steps);
        EXPECT_EQ(data()->getDistanceScore(), c.expected) << c.missionsDone << " missions, " << c.seconds << " s";
    }
}

TEST_F(RunDataTest, BestScoreCallbackFiresOnceWhenTheStoredBestIsPassed) {
    storeBest(500);
    data()->resetData();
    int calls = 0;
    data()->setOnGetHighscore([&] { ++calls; });
    EXPECT_FALSE(data()->increaseScore(500));  // equal is not beyond
    EXPECT_TRUE(data()->increaseScore(1));
    EXPECT_FALSE(data()->increaseScore(100));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(data()->getHighScore(), data()->getScore());
    data()->saveHighScore();
    // 500 + 1 + 100; the points added after passing the old best belong to the new one.
    EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE), 601);
    // The callback refers to a local variable of this test, while GameData lives on, so it must be
    // taken out before the test returns.
    data()->setOnGetHighscore(nullptr);
}

TEST_F(RunDataTest, SavingTheBestScore) {
    struct Case { bool stored; int best; int runScore; int storedAfter; };
    const Case cases[] = {
        {false, 0, 120, 120},   // fresh install: the first run's score becomes the best
        {true, 0, 80, 80},      // a stored best of 0 is no best to beat
        {true, 900, 300, 900},  // an unbeaten best stays
    };
    for (const Case& c : cases) {
        // Removes what the case before has saved, so that the first install really has no key.
        Store::getInstance()->removeKey(GameData::KEY_HIGH_SCORE);
        if (c.stored) storeBest(c.best);
        data()->resetData();
        int calls = 0;
        data()->setOnGetHighscore([&] { ++calls; });
        data()->increaseScore(static_cast<float>(c.runScore));
        data()->saveHighScore();
        // None of the cases counts as beating a record: the first two have none to beat, and 300
        // stays below 900.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE, -1), c.storedAfter);
    }
    data()->setOnGetHighscore(nullptr);
}

TEST_F(RunDataTest, SavingRefreshesTheMultiplierFromTheLadder) {
    data()->resetData();
    EXPECT_EQ(data()->getBonusHs(), 0);
    completeMissions(2);
    // A best that this run, with 0 points, does not reach. The multiplier must be refreshed by the
    // save even when there is no new best.
    storeBest(10000);
    data()->saveHighScore();
    EXPECT_EQ(data()->getBonusHs(), 2);
}

TEST_F(RunDataTest, FallingStopsDistanceButNotKillPoints) {
    data()->resetData();
    data()->increaseDistance(3);
    // The call does more than return a speed: from here on the run counts as falling, and
    // increaseDistance returns false and leaves both distance and time as they are.
    EXPECT_FLOAT_EQ(data()->setVelocityWhenFall(), -400);
    EXPECT_FALSE(data()->increaseDistance(3));
    EXPECT_EQ(data()->getDistanceScore(), 20);
    EXPECT_FLOAT_EQ(data()->getTimeElapsed(), 3);
    data()->increaseScore(40);
    // The 20 points for the distance before the fall plus 40 for the kill.
    EXPECT_EQ(data()->getScore(), 60);
}

TEST_F(RunDataTest, StreakCountsOneKindAtATime) {
    data()->resetData();
    EXPECT_EQ(data()->increaseEnemyKill(0), 1);
    EXPECT_EQ(data()->increaseEnemyKill(0), 2);
    // Another kind ends the streak and starts a new one at 1.
    EXPECT_EQ(data()->increaseEnemyKill(1), 1);
    data()->resetKillEnemy();
    EXPECT_EQ(data()->getIdEnemyKillCurrent(), -1);
    // Would be 2 if the reset had kept the kind or its count.
    EXPECT_EQ(data()->increaseEnemyKill(1), 1);
}

TEST_F(RunDataTest, StreakBonusesAndRampsFollowTheMultiplier) {
    completeMissions(5);
    data()->resetData();
    // Each of these calls also adds its bonus to the kill points, so the sum below is 60 + 90 =
    // 150. Calling one twice would add it twice.
    EXPECT_EQ(data()->getScoreDoubleKill(), 60);
    EXPECT_EQ(data()->getScoreTripleKill(), 90);
    EXPECT_EQ(data()->getKillScore(), 150);
    EXPECT_FLOAT_EQ(data()->getVelocityXNormal(), 200);
    EXPECT_FLOAT_EQ(data()->getVelocityXMaxAtTime(), 300);
    EXPECT_FLOAT_EQ(data()->getWatermelonAttackSpeed(), 475);
    data()->increaseDistance(120);
    EXPECT_FLOAT_EQ(data()->getVelocityXMaxAtTime(), 400);
    EXPECT_FLOAT_EQ(data()->getWatermelonAttackSpeed(), 550);
}

TEST_F(RunDataTest, DamagedStoreReadsAsNoBest) {
    data()->resetData();
    // Nothing is stored here. GameData keeps -1 for that, which differs from a stored best of 0,
    // but the best it shows is 0.
    EXPECT_FLOAT_EQ(data()->getStoredHighScore(), -1);
    EXPECT_EQ(data()->getHighScore(), 0);
}

// Stored numbers come from files anyone can edit: each is read into the range the game has.
TEST_F(RunDataTest, StoredBestAndMissionAreReadIntoTheirRanges) {
    struct Case { int stored; int expected; };
    // 2147483520 is the largest float below 2 to the power of 31. GameData holds the stored best
    // as a float, and INT_MAX would be rounded up to a value that no longer fits an int, so the
    // limit has to apply before any conversion back.
    const Case bests[] = {
        {INT_MIN, -1}, {-2, -1}, {-1, -1}, {0, 0}, {5000, 5000}, {GameData::MAX_SCORE, GameData::MAX_SCORE},
        {GameData::MAX_SCORE + 1, GameData::MAX_SCORE}, {2147483520, GameData::MAX_SCORE}, {INT_MAX, GameData::MAX_SCORE},
    };
    for (const Case& c : bests) {
        SCOPED_TRACE("best " + std::to_string(c.stored));
        storeBest(c.stored);
        data()->resetData();
        EXPECT_EQ(data()->getStoredHighScore(), static_cast<float>(c.expected));
        if (c.expected > 0) {
            EXPECT_EQ(data()->getHighScore(), c.expected);  // the game-over "Best"
        }
    }
    // There are 30 missions, numbered 0 to 29, so 30 is the first number out of range and is read
    // as 29.
    const Case missions[] = {
        {INT_MIN, -1}, {-7, -1}, {-1, -1}, {0, 0}, {12, 12}, {29, 29}, {30, 29}, {100000000, 29}, {INT_MAX, 29},
    };
    for (const Case& c : missions) {
        SCOPED_TRACE("mission " + std::to_string(c.stored));
        Store::getInstance()->setIntegerForKey(MyAchievement::KEY, c.stored);
        data()->resetData();
        EXPECT_EQ(data()->getMyAchievement()->getLastCompleted(), c.expected);
        EXPECT_EQ(data()->getBonusHs(), c.expected + 1);  // the multiplier
        // May equal COUNT: when the last mission is completed, the current one is one past the
        // end, and it must not be used as an index unchecked.
        EXPECT_LE(data()->getMyAchievement()->getAchievementCurrentId(), MyAchievement::COUNT);
    }
}

// The largest score is GameData::MAX_SCORE; every way of adding points stops there.
TEST_F(RunDataTest, ScoresStopAtTheLargestInsteadOfOverflowing) {
    completeMissions(MyAchievement::COUNT);  // the top multiplier
    struct Case {
        const char* name;
        std::function<void(GameData*)> add;
    };
    const Case cases[] = {
        {"kill points past the largest", [](GameData* d) { d->increaseScore(2e9f); }},
        {"kill points of infinity", [](GameData* d) { d->increaseScore(std::numeric_limits<float>::infinity()); }},
        {"a double kill at the largest", [](GameData* d) {
             // The largest score is below 2 to the power of 24, so the float holds it exactly and
             // both bonuses come on top of a full score.
             d->increaseScore(static_cast<float>(GameData::MAX_SCORE));
             d->getScoreDoubleKill();
             d->getScoreTripleKill();
         }},
        {"a run of years", [](GameData* d) { d->increaseDistance(1e9f); }},
        {"a run of years and kills", [](GameData* d) {
             d->increaseDistance(1e9f);
             d->increaseScore(static_cast<float>(GameData::MAX_SCORE));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->resetData();
        c.add(data());
        EXPECT_EQ(data()->getScore(), GameData::MAX_SCORE);
        // An int that overflowed would typically turn up negative, so both parts are checked and
        // not just their sum.
        EXPECT_GE(data()->getDistanceScore(), 0);
        EXPECT_GE(data()->getKillScore(), 0);
        data()->saveHighScore();
        EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE), GameData::MAX_SCORE);
        // Otherwise the largest score would still be stored in the next case, and its check would
        // pass even if nothing had been saved.
        storeBest(-1);
    }
}

}  // namespace
