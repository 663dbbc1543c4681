/*
 * Checks how a run changes season: by distance, under a white flash, or at once. Each test starts
 * a fresh run with the spawner stopped, so new spawns don't disturb what it sets up. The weather's
 * kind serves as the sign that the art was swapped: it is -1 before any swap and then one less
 * than the season in the cases here, so season 3 gives kind 2.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/scene/ColorLayer.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameScene.h"
#include "game/play/Weather.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class SeasonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    }
    GameScene* scene = nullptr;
};

TEST_F(SeasonTest, ScheduleMovesOneStepPerReportAtItsThresholds) {
    struct Step { int total; int season; };
    // The rows share one scene and build on each other: each expected season depends on the one
    // the row before left, so they can't be reordered.
    const Step steps[] = {
        {2000, 0},    // exactly the threshold keeps the season
        {2001, 3},
        {9500, 2},    // one step per report, even past two thresholds
        {9501, 1},
        {14001, 4}, {20001, 7}, {27001, 6}, {35001, 5},
        {99999, 5},   // season 5 is final
    };
    for (const Step& s : steps) {
        scene->onChangeDistance(s.total);
        EXPECT_EQ(scene->getSeason(), s.season) << s.total;
    }
}

TEST_F(SeasonTest, TheSwapHappensUnderFullWhiteInSlowMotion) {
    // Only the call itself has run when the next checks are made: the flash is there but still
    // transparent, slow motion is on, and the old weather remains.
    scene->changeSeason(3, true);
    ColorLayer* flash = scene->getFlashLayer();
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_TRUE(scene->isSlowMotion());
    EXPECT_EQ(scene->getWeather()->getKind(), -1);
    // Fading in takes 0.3 s of scaled time; the swap comes in the frame it is done.
    int frames = 0;
    // The limit of 120 frames ends the loop if the swap never comes; the check after it then fails
    // instead of the test hanging.
    while (scene->getWeather()->getKind() == -1 && frames < 120) {
        runFrames(1);
        ++frames;
    }
    EXPECT_EQ(scene->getWeather()->getKind(), 2);  // leaves, in the same frame as the swap
    EXPECT_EQ(flash->getOpacity(), 255);
    runSeconds(4);
    EXPECT_FALSE(flash->isVisible());
    EXPECT_FALSE(scene->isSlowMotion());
}

TEST_F(SeasonTest, ANewChangeRestartsTheFlash) {
    scene->changeSeason(3, true);
    runFrames(10);
    // Shows that the first flash was under way, so the zero opacity after the second call is a
    // real restart.
    ASSERT_GT(scene->getFlashLayer()->getOpacity(), 0);
    scene->changeSeason(2, true);
    EXPECT_EQ(scene->getFlashLayer()->getOpacity(), 0);
    runSeconds(1);
    EXPECT_EQ(scene->getWeather()->getKind(), 1);  // snow: the first swap was dropped
}

TEST_F(SeasonTest, ClearingBurstsEnemiesAndMelonsAndLeavesPacks) {
    PoolEnemy::getInstance()->obtain(0, 0);
    PoolEnemy::getInstance()->obtain(2, 0);
    PoolBulletEnemy::getInstance()->obtain();
    PoolItem::getInstance()->obtain();
    // Enemies and bullets must leave their live lists within this call, since no frame is run
    // before the checks.
    scene->clearAllObstacts();
    EXPECT_TRUE(PoolEnemy::getInstance()->getListOnLive().empty());
    EXPECT_TRUE(PoolBulletEnemy::getInstance()->getListOnLive().empty());
    EXPECT_EQ(PoolItem::getInstance()->getListOnLive().size(), 1u);
    scene->clearAllObstacts();  // empty pools: nothing happens
}

TEST_F(SeasonTest, WithoutTheFlashTheArtChangesAtOnce) {
    // No frame runs between this call and the checks, so the swap has to happen inside it.
    scene->changeSeason(1, false);
    EXPECT_EQ(scene->getWeather()->getKind(), 0);  // flowers
    EXPECT_FALSE(scene->getFlashLayer()->isVisible());
    EXPECT_FALSE(scene->isSlowMotion());
}

}  // namespace
