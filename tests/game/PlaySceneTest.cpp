#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameTest.h"
#include "game/app/HomeScene.h"
#include "game/dialogs/PauseScene.h"
#include "engine/core/Stage.h"
#include "game/panda/PandaSprite.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

class PlaySceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    }
    float timeScale() const { return Stage::getInstance()->getScheduler()->getTimeScale(); }
    GameScene* scene = nullptr;
};

TEST_F(PlaySceneTest, LevelRaisesTheBaseTimeScaleUpToLevel240) {
    struct Case { int level; float scale; };
    for (const Case& c : {Case{0, 1.0f}, Case{100, 1.2083333f}, Case{240, 1.5f}, Case{1000, 1.5f}}) {
        scene->onGameStageChanged(c.level);
        runFrames(1);
        EXPECT_NEAR(timeScale(), c.scale, 1e-5) << c.level;
    }
}

TEST_F(PlaySceneTest, LeavingThePlaySceneGivesTheRestOfTheGameNormalTime) {
    // Level 240 and a full fast-motion ramp: three times as fast.
    scene->onGameStageChanged(240);
    scene->setFastMotion(true);
    runSeconds(0.6);
    ASSERT_NEAR(timeScale(), 3.0f, 1e-4);
    // A dialog over the run, and the title after it, run at normal speed.
    Stage::getInstance()->pushScene(PauseScene::createScene(scene));
    runFrames(1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "under the pause dialog";
    Stage::getInstance()->popScene();
    runFrames(1);
    EXPECT_NEAR(timeScale(), 3.0f, 1e-4) << "back in the run";
    Stage::getInstance()->replaceScene(HomeScene::createScene());
    runFrames(1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "on the title";
}

TEST_F(PlaySceneTest, MotionRampsSlowWinsOverFast) {
    // The base moves with the level too; the ramps multiply it.
    scene->setFastMotion(true);
    runSeconds(0.6);
    EXPECT_NEAR(timeScale(), 2.0f * scene->getTimeScale(), 1e-4);  // twice the base after half a second
    scene->setSlowMotion(true);
    runSeconds(0.3);
    EXPECT_NEAR(timeScale(), 0.5f * scene->getTimeScale(), 1e-4);  // half after a quarter second
    const float fastTimer = scene->getFastMotionTime();
    scene->setSlowMotion(false);
    runFrames(1);
    // Fast motion takes over again where its timer stopped.
    EXPECT_FLOAT_EQ(scene->getFastMotionTime(), fastTimer);
    EXPECT_NEAR(timeScale(), 2.0f * scene->getTimeScale(), 1e-4);
    scene->onChangeSpeedGame(400);
    runFrames(1);
    EXPECT_FLOAT_EQ(timeScale(), scene->getTimeScale());
}

TEST_F(PlaySceneTest, SlowMotionTimerCapsAfterPassingIt) {
    scene->setSlowMotion(true);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        highest = std::max(highest, scene->getSlowMotionTime());
    }
    // The ramp is a quarter second; the timer may pass it by up to one frame, for one frame,
    // before it is set back.
    EXPECT_GE(highest, 0.25f);
    EXPECT_LT(highest, 0.25f + 0.02f);
    EXPECT_FLOAT_EQ(scene->getSlowMotionTime(), 0.25f);
}

TEST_F(PlaySceneTest, StreakHandlerCountsAndStartsTheBonusOnTheThird) {
    EXPECT_EQ(scene->onCheckBonus(0), 1);
    EXPECT_EQ(scene->onCheckBonus(0), 2);
    EXPECT_EQ(scene->onCheckBonus(1), 1);  // another kind restarts the streak
    EXPECT_EQ(scene->onCheckBonus(2), 0);  // a monkey breaks it
    EXPECT_FALSE(scene->getPanda()->isTrailEnabled());
    scene->getPanda()->jump();
    EXPECT_EQ(scene->onCheckBonus(0), 1);
    EXPECT_EQ(scene->onCheckBonus(0), 2);
    EXPECT_EQ(scene->onCheckBonus(0), 3);
    EXPECT_EQ(scene->getPanda()->getState(), PandaSprite::STATE_GHOST);
    EXPECT_TRUE(scene->isFastMotion());
    EXPECT_EQ(GameData::getInstance()->getCountEnemyKill(), 0);
}

TEST_F(PlaySceneTest, RunAdvancesDistanceAndScrollsTheStalks) {
    runSeconds(3);
    EXPECT_NEAR(GameData::getInstance()->getDistanceScore(), 20, 1);
    EXPECT_FLOAT_EQ(scene->getBambooLeft()->getVelocity(), -400);
    // The backdrop drifts until its top edge meets the top of the screen, then stays.
    runSeconds(100);
    const float H = Stage::getInstance()->getVisibleSize().height;
    EXPECT_EQ(scene->getBackground()->getVelocity(), Vec2::ZERO);
    EXPECT_LE(scene->getBackground()->getBoundingBox().getMaxY(), H);
}

TEST_F(PlaySceneTest, BackgroundAndForegroundFreezeAndResumeTheRun) {
    runSeconds(1);
    const float before = GameData::getInstance()->getTimeElapsed();
    Stage::getInstance()->postFocus(false);
    runSeconds(2);
    EXPECT_FLOAT_EQ(GameData::getInstance()->getTimeElapsed(), before);
    Stage::getInstance()->postFocus(true);
    runFrames(2);
    EXPECT_GT(GameData::getInstance()->getTimeElapsed(), before);
    EXPECT_LT(GameData::getInstance()->getTimeElapsed(), before + 0.1f);
    EXPECT_EQ(Stage::getInstance()->getSceneStack().size(), 1u);  // no pause dialog
}

TEST_F(PlaySceneTest, BambooStackWrapsBothWays) {
    BambooParallax* stalk = scene->getBambooLeft();
    const int count = stalk->getSegmentCount();
    const float h = stalk->getSegmentHeight();
    // 800 / 195 → 5 steps, 6 segments: enough to cover the screen right up to each wrap.
    EXPECT_EQ(count, 6);
    BambooParallax* fresh = BambooParallax::create("bamboo_left.png", Vec2(0, 0));
    ASSERT_EQ(fresh->getSegmentCount(), count);
    for (int i = 0; i < count; ++i) EXPECT_FLOAT_EQ(fresh->getSegments()[i]->getPositionY(), i * (h - 5));
    auto covered = [&] {
        const auto& segments = stalk->getSegments();
        float lowest = segments.front()->getBoundingBox().getMinY();
        float highest = segments.back()->getBoundingBox().getMaxY();
        for (size_t i = 1; i < segments.size(); ++i) {
            // No gap between neighbours.
            if (segments[i]->getPositionY() > segments[i - 1]->getBoundingBox().getMaxY()) return false;
        }
        return lowest <= 0 && highest >= 800;
    };
    for (float v : {-400.0f, 400.0f}) {
        stalk->setVelocity(v);
        for (int i = 0; i < 300; ++i) {
            stalk->update(1.0f / 60);
            ASSERT_TRUE(covered()) << "velocity " << v << " frame " << i;
        }
    }
    stalk->changeTexture("peach_left.png");
    EXPECT_EQ(stalk->getSegmentCount(), static_cast<int>(std::ceil(800 / (stalk->getSegmentHeight() - 5))) + 1);
    EXPECT_EQ(static_cast<int>(stalk->getSegments().size()), stalk->getSegmentCount());
    EXPECT_FLOAT_EQ(stalk->getSegments()[1]->getPositionY(), stalk->getSegmentHeight() - 5);
}

}  // namespace
