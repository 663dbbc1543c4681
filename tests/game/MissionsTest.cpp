/*
 * Drives the ladder of missions through its progress calls and checks which mission is active,
 * when one completes and what a new run or a restart keeps. Completions arrive through a listener
 * that appends the mission's id to a list, which the tests compare. Most tests first call restart,
 * which writes the last completed id to the store and builds a private ladder from it; without
 * that call they work on the ladder of the shared run data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Store.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using engine::Store;

namespace {

class MissionsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ladder().setListener([this](Achievement* a) { completed.push_back(a->getId()); });
    }
    void TearDown() override {
        ladder().setListener(nullptr);
        GameTest::TearDown();
    }
    // A ladder as a freshly started process builds it from the store.
    void restart(int lastCompleted) {
        // The position has to be in the store before the ladder is built and reset, because that
        // is where it takes its active mission from.
        Store::getInstance()->setIntegerForKey(MyAchievement::KEY, lastCompleted);
        fresh = std::make_unique<MyAchievement>();
        fresh->setListener([this](Achievement* a) { completed.push_back(a->getId()); });
        fresh->reset();
    }
    // Gives the private ladder once restart has built one, and the run data's ladder until then.
    MyAchievement& ladder() { return fresh ? *fresh : *GameData::getInstance()->getMyAchievement(); }

    std::unique_ptr<MyAchievement> fresh;
    std::vector<int> completed;
};

TEST_F(MissionsTest, StoredPositionDecidesTheActiveMission) {
    struct Case { int stored; int active; int unlockedBelow; };
    // The stored number is the last completed id, so the active one is the next: 3 gives 4, with
    // ids 0 to 3 unlocked. Nothing completed is -1. After the last id, 29, the active id is 30,
    // which no mission has, and the current mission is null.
    const Case cases[] = {{-1, 0, 0}, {3, 4, 4}, {29, 30, 30}};
    for (const Case& c : cases) {
        restart(c.stored);
        EXPECT_EQ(ladder().getAchievementCurrentId(), c.active);
        for (int id = 0; id < MyAchievement::COUNT; ++id) {
            EXPECT_EQ(ladder().getAchievementById(id)->isUnlocked(), id < c.unlockedBelow) << id;
        }
        EXPECT_EQ(ladder().getAchievementCurrent() == nullptr, c.active == 30);
    }
}

TEST_F(MissionsTest, OnlyTheActiveMissionCounts) {
    restart(-1);
    // Four steps leave the first mission one short of its five birds.
    for (int i = 0; i < 4; ++i) {
        ladder().increaseProgress(7, 1);  // "Kill 15 birds" is not active yet
        ladder().increaseProgress(0, 1);
    }
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(ladder().getAchievementById(7)->getCurrent(), 0);
    ladder().increaseProgress(0, 1);
    EXPECT_EQ(completed, std::vector<int>({0}));
    // Completed: further progress in the same run is ignored and mission 2 is not yet active.
    ladder().increaseProgress(0, 1);
    ladder().increaseProgress(1, 1);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(MissionsTest, ProgressDoesNotCarryAcrossRuns) {
    restart(-1);
    for (int i = 0; i < 4; ++i) ladder().increaseProgress(0, 1);
    ladder().reset();
    // Four and four would pass the target of five if the count survived the reset.
    for (int i = 0; i < 4; ++i) ladder().increaseProgress(0, 1);
    EXPECT_TRUE(completed.empty());
}

TEST_F(MissionsTest, PointsMissionCompletesWhenTheScoreFirstReachesTheTarget) {
    restart(3);  // mission 5, "Gain 2000 points"
    // The score so far is passed here, and 1999 is one point short.
    ladder().increaseProgress(4, 1999);
    EXPECT_TRUE(completed.empty());
    ladder().increaseProgress(4, 2000);
    EXPECT_EQ(completed, std::vector<int>({4}));
}

TEST_F(MissionsTest, NoKillMissionIsLostByAKill) {
    restart(5);  // mission 7, "No kill until 500 points"
    ladder().checkProgress(200);
    ladder().resetProgress(300);  // first kill at 300 points
    // The score is well past 500, yet the kill at 300 has already lost the mission for this run.
    ladder().checkProgress(800);
    EXPECT_TRUE(completed.empty());
    ladder().reset();  // the next run may complete it
    ladder().resetProgress(0);  // a kill at a score of 0 counts as none
    ladder().checkProgress(500);
    EXPECT_EQ(completed, std::vector<int>({6}));
}

TEST_F(MissionsTest, CompletionThroughTheRunDataStoresAndRaisesTheMultiplier) {
    GameData* data = GameData::getInstance();
    data->resetData();
    Achievement* first = data->getMyAchievement()->getAchievementById(0);
    data->completeAchievement(first);
    EXPECT_EQ(data->getBonusHs(), 1);
    // The default of -1 tells a missing key from the stored id 0.
    EXPECT_EQ(Store::getInstance()->getIntegerForKey(MyAchievement::KEY, -1), 0);
    // The next mission becomes active with the new run, not at the moment of completion.
    data->resetData();
    EXPECT_EQ(data->getMyAchievement()->getAchievementCurrentId(), 1);
}

TEST_F(MissionsTest, TenMissionsCarryDistinctHostedIds) {
    restart(-1);
    std::vector<int> hosted;
    std::set<std::string> ids;
    for (const auto& [id, record] : ladder().getAchievement()) {
        if (!record->getGoogleId().empty()) {
            hosted.push_back(id);
            ids.insert(record->getGoogleId());
        }
    }
    EXPECT_EQ(hosted, std::vector<int>({3, 6, 7, 11, 15, 17, 20, 21, 27, 29}));
    // The set drops duplicates, so ten entries mean that no two of the ten missions share an id.
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(ladder().getAchievementById(0)->getDescription(), "Kill 5 birds");
    // Ids count from zero and titles from one.
    EXPECT_EQ(ladder().getAchievementById(29)->getTitle(), "Mission 30");
}

}  // namespace
