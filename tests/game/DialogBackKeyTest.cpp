/*
 * Presses back over a dialog, over a finished run, on the bare title and while a pause is already
 * pending, and checks by scene names what the stack still holds. Runs have their spawner stopped,
 * so no new objects disturb them while frames pass. A back press over a running game acts only
 * after a short delay, so those checks let time pass first, while closing a dialog needs a single
 * frame.
 */
#include <string>

#include "DialogTest.h"
#include "game/app/HomeScene.h"
#include "game/overlay/HUD.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class DialogBackKeyTest : public DialogTest {};

TEST_F(DialogBackKeyTest, BackClosesTheDialogOnTopAndReturnsToTheSceneBelow) {
    struct Case {
        const char* name;
        bool overRun;         // opened over a run, otherwise over the title
        // Null means there is no direct button: over the title the dialog is then reached through
        // options and credit, and over a run this field is not read.
        const char* button;   // the title button that opens it
        std::string dialog;
    };
    const Case cases[] = {
        {"options", false, "options", "OptionScene"},
        {"records", false, "record", "HighscoreScene"},
        {"credits", false, nullptr, "CreditScene"},
        {"pause", true, nullptr, "PauseScene"},
        {"help", true, nullptr, "HelpScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStage();
        std::string below = c.overRun ? "GameScene" : "HomeScene";
        if (c.overRun) {
            const bool help = c.dialog == "HelpScene";
            // Must come before startRun, because the flag is what makes the help dialog open over
            // the new run.
            if (help) GameScene::setFirstPlay(true);
            GameScene* run = startRun(help);
            run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
            if (c.dialog == "PauseScene") HUD::getInstance()->getPauseListener()();
            runFrames(1);
        } else {
            show(HomeScene::createScene());
            if (c.button) {
                ASSERT_TRUE(press(c.button));
            } else {
                ASSERT_TRUE(press("options"));
                ASSERT_TRUE(press("credit"));
            }
        }
        // Names run from the bottom of the stack to the top. A wrong start ends the test here, as
        // the back press below would prove nothing.
        ASSERT_EQ(stackNames(), (std::vector<std::string>{below, c.dialog}));
        pressBack();
        runFrames(1);
        EXPECT_EQ(stackNames(), std::vector<std::string>{below});
        EXPECT_FALSE(Stage::getInstance()->isEnded());
        if (c.overRun) {
            // The run goes on, and a second back opens the pause dialog.
            EXPECT_TRUE(GameScene::getCurrent()->isRunning());
            pressBack();
            // Twice the tenth of a second that back waits before it pauses the run.
            runSeconds(0.2);
            EXPECT_EQ(stackNames(), (std::vector<std::string>{"GameScene", "PauseScene"}));
        }
    }
}

TEST_F(DialogBackKeyTest, BackOverGameOverGoesHomeInsteadOfStrandingTheFinishedRun) {
    GameScene* run = startRun();
    run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    run->onGameOver(0);
    // Both stages of the fall are called back to back, so the game over dialog is up one frame
    // later.
    run->onGameOver(1);
    runFrames(1);
    ASSERT_EQ(stackNames(), (std::vector<std::string>{"GameScene", "GameOverScene"}));
    pressBack();
    runFrames(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"HomeScene"});
    // The run has to be gone, not just covered by the title.
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
}

TEST_F(DialogBackKeyTest, BackOnTheTitleClosesTheApplication) {
    show(HomeScene::createScene());
    pressBack();
    EXPECT_TRUE(Stage::getInstance()->getSceneStack().empty());
    EXPECT_TRUE(Stage::getInstance()->isEnded());
}

TEST_F(DialogBackKeyTest, APauseOpenedWhileABackPressIsPendingIsTheOnlyOne) {
    // The back key pauses a tenth of a second later; the pause button (or anything else that
    // opens the dialog) in that time takes its place, at once or a frame later.
    for (int framesBetween : {0, 4}) {
        SCOPED_TRACE(framesBetween);
        clearStage();
        GameScene* run = startRun();
        run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        pressBack();
        runFrames(framesBetween);
        HUD::getInstance()->getPauseListener()();
        runFrames(1);
        ASSERT_EQ(stackNames(), (std::vector<std::string>{"GameScene", "PauseScene"}));
        // Long enough for a leftover press to fire under the dialog. The wait after resume catches
        // one that was merely held up with the run.
        runSeconds(0.5);
        ASSERT_TRUE(press("resume"));
        runSeconds(0.5);
        EXPECT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
    }
}

}  // namespace
