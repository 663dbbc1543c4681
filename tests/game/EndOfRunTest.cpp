/*
 * Checks how a run ends or is interrupted: the fall that leads to the game-over dialog, the
 * delayed pause behind the back key, and the slow-motion moment when a stored best score is
 * passed. Each test starts a run with spawning stopped, triggers an event through the scene, the
 * score or the back key, then advances frames and reads the scene stack and the spawner's state.
 * The later tests overlap two of these events, because both decide whether spawning comes back on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/Scene.h"
#include "game/overlay/HUD.h"
#include "game/overlay/HighscoreFlag.h"
#include "game/panda/PandaSprite.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SpawnHandler.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

class EndOfRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
    }
    // A negative best writes nothing to the store, so a value already there stays in force; a best
    // has to be stored before startRun() to count for the new run.
    GameScene* run(int storedBest = -1) {
        if (storedBest >= 0) Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, storedBest);
        GameScene* scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        return scene;
    }
    // Lists the first child's name for each stacked scene, bottom to top, with an empty string for
    // a scene without children.
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const auto& scene : Stage::getInstance()->getSceneStack()) {
            names.push_back(scene->getChildren().empty() ? "" : scene->getChildren().front()->getName());
        }
        return names;
    }
};

TEST_F(EndOfRunTest, TheFallSendsTheWorldUpAndEndsInTheGameOverDialog) {
    GameScene* scene = run();
    EnemySprite* enemy = PoolEnemy::getInstance()->obtain(2, 0);
    enemy->setSide(1);
    scene->getPanda()->fall(PandaSprite::STATE_FALL_LEFT);
    scene->onGameOver(0);
    EXPECT_FALSE(scene->isRunning());
    EXPECT_FALSE(HUD::getInstance()->isPauseEnabled());
    EXPECT_EQ(scene->getSpawnHandler()->getState(), SpawnHandler::State::Stopped);
    // The sign of the game speed flips, so the enemy, which otherwise comes down, now moves up at
    // the same 400.
    EXPECT_FLOAT_EQ(GameData::getInstance()->getSpeedGame(), -400);
    EXPECT_FLOAT_EQ(scene->getBambooLeft()->getVelocity(), 400);
    EXPECT_FLOAT_EQ(scene->getBambooRight()->getVelocity(), 400);
    EXPECT_FLOAT_EQ(scene->getBackground()->getVelocity().y, -4);
    EXPECT_FLOAT_EQ(enemy->getVelocity().y, 400);
    // The back key does nothing while the panda falls.
    pressBack();
    // Half a second is well beyond the few frames a pending pause needs, so an accepted back press
    // would show here, while the game-over dialog is not due yet.
    runSeconds(0.5);
    EXPECT_EQ(stack(), std::vector<std::string>{"GameScene"});
    runSeconds(3);
    EXPECT_EQ(stack(), (std::vector<std::string>{"GameScene", "GameOverScene"}));
}

TEST_F(EndOfRunTest, BackTwiceWithinATenthOfASecondOpensOnePause) {
    run();
    pressBack();
    runFrames(3);
    pressBack();  // cancels the first press's pending pause
    // Now seven frames after the first press and four after the second. Nothing is open yet, and
    // the pause appears within the next four frames, so the delay counts from the second press.
    runFrames(4);
    EXPECT_EQ(stack(), std::vector<std::string>{"GameScene"});
    runFrames(4);
    EXPECT_EQ(stack(), (std::vector<std::string>{"GameScene", "PauseScene"}));
}

TEST_F(EndOfRunTest, TheBestScoreMomentHappensOncePerRunAndOnlyWithAStoredBest) {
    struct Case { int storedBest; bool moment; };
    // With -1 the key stays absent and with 0 it exists, yet neither counts as a best to beat; 30
    // does, and the 40 points added below pass it.
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{30, true}}) {
        SCOPED_TRACE(c.storedBest);
        // Needed because run(-1) leaves the store alone: a best left by an earlier run would
        // otherwise turn the first case into a real record.
        Store::getInstance()->removeKey(GameData::KEY_HIGH_SCORE);
        GameScene* scene = run(c.storedBest);
        scene->getSpawnHandler()->setState(SpawnHandler::State::Spawning);
        GameData::getInstance()->increaseScore(40);
        EXPECT_EQ(scene->getHighscoreFlag()->isShown(), c.moment);
        EXPECT_EQ(scene->isSlowMotion(), c.moment);
        // The moment itself switches spawning off, and its end switches it on again, so the
        // spawner has to be running beforehand for the change to be visible.
        EXPECT_EQ(scene->getSpawnHandler()->getState(), c.moment ? SpawnHandler::State::Stopped : SpawnHandler::State::Spawning);
        if (!c.moment) continue;
        runSeconds(3.5);  // 1.5 s of scaled time in slow motion
        EXPECT_FALSE(scene->isSlowMotion());
        EXPECT_EQ(scene->getSpawnHandler()->getState(), SpawnHandler::State::Spawning);
        // Passing more scores does not bring it back.
        GameData::getInstance()->increaseScore(1000);
        EXPECT_FALSE(scene->isSlowMotion());
    }
}

TEST_F(EndOfRunTest, AFallDuringTheBestScorePauseKeepsSpawningOff) {
    GameScene* scene = run(30);
    scene->getSpawnHandler()->setState(SpawnHandler::State::Spawning);
    GameData::getInstance()->increaseScore(40);
    ASSERT_TRUE(scene->isSlowMotion());
    // The fall comes while the end of the slow motion is still pending. That end must restore the
    // speed without restarting the spawner that the game over has stopped.
    scene->getPanda()->fall(PandaSprite::STATE_FALL_RIGHT);
    scene->onGameOver(0);
    runSeconds(3.5);
    EXPECT_FALSE(scene->isSlowMotion());
    EXPECT_EQ(scene->getSpawnHandler()->getState(), SpawnHandler::State::Stopped);
}

TEST_F(EndOfRunTest, BackDuringTheBestScorePauseStillEndsThePause) {
    GameScene* scene = run(30);
    scene->getSpawnHandler()->setState(SpawnHandler::State::Spawning);
    GameData::getInstance()->increaseScore(40);
    pressBack();
    // Ten frames exceed the eight within which a single back press opens its pause.
    runFrames(10);
    ASSERT_EQ(stack(), (std::vector<std::string>{"GameScene", "PauseScene"}));
    Stage::getInstance()->popScene();  // resume
    runSeconds(4);
    // The end of the best-score pause was not cancelled by the back key: the run goes on
    // at its own speed with spawning back on.
    EXPECT_FALSE(scene->isSlowMotion());
    EXPECT_EQ(scene->getSpawnHandler()->getState(), SpawnHandler::State::Spawning);
}

}  // namespace
