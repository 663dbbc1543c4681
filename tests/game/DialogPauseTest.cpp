/*
 * Pauses runs at chosen moments and checks what the dialog shows, that the run stands still
 * beneath it and how it is left. Most tests stop the spawner to keep the run predictable; the one
 * on step order leaves it on, because it needs many live objects. A run keeps scoring with each
 * stretch of frames, so scores are read after the dialog is up, when they no longer move. Resume
 * must bring back the same run object, while home must remove it and store its best.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "DialogTest.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/MenuItem.h"
#include "game/dialogs/PauseScene.h"
#include "game/missions/MyAchievement.h"
#include "game/overlay/HUD.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class DialogPauseTest : public DialogTest {
protected:
    // The overlay's pause button, tapped as a player would.
    PauseScene* openPause() {
        MenuItem* pause = HUD::getInstance()->getPauseButton();
        const Size size = pause->getContentSize();
        // The centre is worked out in the button's own space and converted, so the tap hits the
        // button wherever the overlay places it.
        tap(pause->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        runFrames(1);
        // The frame before lets the pause take effect.
        return topLayer<PauseScene>();
    }
    static std::string text(const Label* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(DialogPauseTest, ShowsTheActiveMissionAndProgressAtThatMoment) {
    struct Case {
        const char* name;
        // The active mission is the next one, and its shown number counts from 1: -1 gives number
        // 1, 5 gives 7 and 8 gives 10. With 29 no mission is left.
        int lastCompleted;  // stored ladder position
        void (*play)();
        const char* number;
        // The shown progress is the run's score for these, or a fixed pair.
        bool score;
        // Null means that the text is built from the first kill's mark and a total of 500.
        const char* progress;  // fixed pair, or the total after the score
    };
    const Case cases[] = {
        {"two birds of five", -1,
         [] {
             // Two separate steps of one, which the dialog must show added up as 2/5.
             GameData::getInstance()->getMyAchievement()->increaseProgress(0, 1);
             GameData::getInstance()->getMyAchievement()->increaseProgress(0, 1);
         },
         "1", false, "2/5"},
        {"points mission shows the score", 8, [] { GameData::getInstance()->increaseScore(1234); }, "10", true,
         "/5000"},
        {"points mission completed", 8, [] { GameData::getInstance()->increaseScore(5000); }, "10", false,
         "5000/5000"},
        {"no-kill mission keeps the first kill's score", 5,
         [] {
             GameData* data = GameData::getInstance();
             data->increaseScore(300);
             // Marks the score at the first kill. The 400 points added next must not show, so the
             // dialog gives about 300 and not about 700 of 500.
             data->getMyAchievement()->resetProgress(data->getScore());
             data->increaseScore(400);
         },
         "7", false, nullptr},
        {"all missions done", 29, [] {}, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStage();
        restartLadder(c.lastCompleted);
        GameScene* run = startRun();
        run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        runFrames(5);
        c.play();
        GameData* data = GameData::getInstance();
        // Id 6 is the mission shown as number 7. It is read in every case but used only where the
        // row has no fixed progress text.
        const int firstKillMark = data->getMyAchievement()->getAchievementById(6)->getCurrent();
        PauseScene* pause = openPause();
        ASSERT_NE(pause, nullptr);
        if (!c.number) {
            EXPECT_EQ(pause->getMissionCaption(), nullptr);
            EXPECT_EQ(pause->getProgressLabel(), nullptr);
            continue;
        }
        EXPECT_EQ(text(pause->getMissionNumberLabel()), c.number);
        std::string expected = c.progress ? c.progress : std::to_string(firstKillMark) + "/500";
        // Joins the live score and the total, for example 1240 and /5000 to 1240/5000. The
        // completed mission has a fixed text instead, as its progress stops at 5000 while the
        // score may run past it.
        if (c.score) expected = std::to_string(data->getScore()) + expected;
        EXPECT_EQ(text(pause->getProgressLabel()), expected);
        if (!c.progress) {
            EXPECT_GE(firstKillMark, 300);
            // The mark has to lie between the 300 points before the kill and the full score;
            // otherwise the check could not tell the two apart.
            EXPECT_LT(firstKillMark, data->getScore());
        }
        // The number sits just right of the caption's picture, and caption and number are
        // centred together on the board.
        const Rect caption = pause->getMissionCaption()->getBoundingBox();
        const Rect number = pause->getMissionNumberLabel()->getBoundingBox();
        EXPECT_NEAR(caption.getMidX(), 240, 0.5f);
        // The number's box is in the caption's space, and the caption's width includes the number.
        // That is why centring the caption on 240 centres both together.
        EXPECT_NEAR(number.getMaxX(), pause->getMissionCaption()->getContentSize().width, 0.5f);
    }
}

TEST_F(DialogPauseTest, ResumeContinuesTheSameRunWithOnlyAClick) {
    GameScene* run = startRun();
    run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    runFrames(30);
    ASSERT_NE(openPause(), nullptr);
    // Read after opening, because the frames that open the dialog may still add to the score.
    const int score = GameData::getInstance()->getScore();
    runFrames(30);
    EXPECT_EQ(GameData::getInstance()->getScore(), score) << "the run goes on under the dialog";
    audio()->clearLog();
    ASSERT_TRUE(press("resume"));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
    // The same pointer proves that the run was kept and not started anew.
    EXPECT_EQ(GameScene::getCurrent(), run);
    EXPECT_EQ(effectsSinceClear(), std::vector<std::string>{"click.mp3"});
    runFrames(30);
    EXPECT_GT(GameData::getInstance()->getScore(), score);
}

TEST_F(DialogPauseTest, ThePausedRunKeepsItsOrderOfSteps) {
    // Objects alive at the pause move after the panda's collision test if coming back puts
    // their steps anywhere else: a pause would change how the run plays.
    startRun();
    runFrames(240);  // enemies, knots and laundry on the stalks
    // The run must have lasted the 240 frames without a dialog, or there would be no usable order
    // to compare.
    ASSERT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
    Scheduler* scheduler = Stage::getInstance()->getScheduler();
    // These pointers serve as identities only and are never followed, since some of the nodes may
    // be freed before the comparison.
    const std::vector<const Node*> before = scheduler->getTargetsInOrder();
    ASSERT_GT(before.size(), 5u);
    ASSERT_NE(openPause(), nullptr);
    runFrames(30);
    ASSERT_TRUE(press("resume"));
    runFrames(1);  // the run comes back on the stage
    const std::vector<const Node*> after = scheduler->getTargetsInOrder();
    // Compared over what lived through the pause (the first frame back may free or spawn).
    auto common = [](const std::vector<const Node*>& order, const std::vector<const Node*>& other) {
        std::vector<const Node*> kept;
        for (const Node* node : order)
            if (std::find(other.begin(), other.end(), node) != other.end()) kept.push_back(node);
        return kept;
    };
    const std::vector<const Node*> kept = common(before, after);
    // Without enough survivors, the comparison below would pass on nearly empty lists.
    ASSERT_GT(kept.size(), 5u);
    EXPECT_EQ(kept, common(after, before));
}

TEST_F(DialogPauseTest, HomeStoresTheBestAndShowsOnlyTheTitle) {
    GameScene* run = startRun();
    run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    GameData::getInstance()->increaseScore(700);
    openPause();
    // Read with the dialog up and before the press, as this is the value that home must store.
    const int score = GameData::getInstance()->getScore();
    audio()->clearLog();
    ASSERT_TRUE(press("home"));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"HomeScene"});
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    // The overlay goes away with its run, so pointers to it must not be kept past this press.
    EXPECT_EQ(HUD::getInstance(), nullptr);
    EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE, -1), score);
    ASSERT_FALSE(audio()->getLog().empty());
    // The click has to come first, ahead of the audio calls that leaving the run brings.
    EXPECT_EQ(audio()->getLog().front(), "playEffect click.mp3");
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);  // the title's volume, after the run's 0.25
}

}  // namespace
