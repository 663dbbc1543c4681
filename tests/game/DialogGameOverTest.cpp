/*
 * Plays short runs to their end and checks what the game over dialog shows and what its home
 * button does. The stored best is written before the run starts, then endRun scores, kills, falls
 * and returns the dialog on top. The expected numbers come from GameData after the run, because a
 * run also earns score as its frames pass.
 */
#include <string>

#include "DialogTest.h"
#include "engine/core/Store.h"
#include "game/dialogs/GameOverScene.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class DialogGameOverTest : public DialogTest {
protected:
    // A run that scores `points` and kills `kills`, then falls and plays its fall out.
    GameOverScene* endRun(int points, int kills) {
        GameScene* run = startRun();
        // With the spawner stopped, the kill count stays at the number the caller asked for.
        run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        runFrames(10);
        GameData* data = GameData::getInstance();
        data->increaseScore(static_cast<float>(points));
        for (int i = 0; i < kills; ++i) data->increaseTotalEnemyKill(0);
        // Stage 0 starts the fall and stage 1 finishes it; the frames between let the fall play,
        // and the one after stage 1 brings up the dialog.
        run->onGameOver(0);
        runFrames(10);
        run->onGameOver(1);
        runFrames(1);
        return topLayer<GameOverScene>();
    }
    static std::string text(const Label* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(DialogGameOverTest, RowsShowKillsScoreAndBest) {
    struct Case {
        const char* name;
        int storedBest;  // -1: none stored
        int points;
        int kills;
        // Tells which number the best row must show: a run of 500 over a stored 100 shows the
        // run's own score, but under a stored 100000 it shows 100000.
        bool bestIsRunScore;
    };
    const Case cases[] = {
        {"beat the stored best", 100, 500, 3, true},
        {"below the stored best", 100000, 500, 2, false},
        {"first run, nothing stored", -1, 250, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStage();
        if (c.storedBest >= 0) {
            Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, c.storedBest);
        } else {
            // Removes whatever an earlier case stored, such as the 100000 of the case before, so
            // that this is a true first run.
            Store::getInstance()->removeKey(GameData::KEY_HIGH_SCORE);
        }
        GameOverScene* over = endRun(c.points, c.kills);
        ASSERT_NE(over, nullptr);
        const int score = GameData::getInstance()->getScore();
        // Not an equality: the frames of the run add to the points given, so the labels are
        // compared with the live score instead.
        EXPECT_GE(score, c.points);
        EXPECT_EQ(text(over->getKillLabel()), std::to_string(c.kills));
        EXPECT_EQ(text(over->getScoreLabel()), std::to_string(score));
        EXPECT_EQ(text(over->getBestLabel()), std::to_string(c.bestIsRunScore ? score : c.storedBest));
        // Top to bottom: kills, score, best, numbers right-aligned on one edge.
        const Rect kills = over->getKillLabel()->getBoundingBox();
        const Rect scoreBox = over->getScoreLabel()->getBoundingBox();
        const Rect best = over->getBestLabel()->getBoundingBox();
        EXPECT_GT(kills.getMidY(), scoreBox.getMidY());
        EXPECT_GT(scoreBox.getMidY(), best.getMidY());
        EXPECT_FLOAT_EQ(kills.getMaxX(), best.getMaxX());
        EXPECT_FLOAT_EQ(scoreBox.getMaxX(), best.getMaxX());
    }
}

TEST_F(DialogGameOverTest, HomeClicksFirstThenStoresTheBestAndLeavesOnlyTheTitle) {
    Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, 100);
    ASSERT_NE(endRun(400, 1), nullptr);
    const int score = GameData::getInstance()->getScore();
    // Drops the sounds of the run, so the first entry left belongs to the home press.
    audio()->clearLog();
    ASSERT_TRUE(press("home"));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"HomeScene"});
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    // The fallback of -1 can't be a score, so a key that was never written fails here. The run's
    // 400 or more beats the stored 100.
    EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE, -1), score);
    ASSERT_FALSE(audio()->getLog().empty());
    // The log holds every kind of audio call, so being at its front shows that the click comes
    // before any music change made on the way to the title.
    EXPECT_EQ(audio()->getLog().front(), "playEffect click.mp3");
}

}  // namespace
