/*
 * Checks when the help dialog appears and how the credits dialog sits over the title. Help depends
 * on a first-play flag that outlives single runs, so one test goes through a first run, a retry
 * and a new run from the title in that order without setting the flag again. The credits test
 * keeps the title's pointer to prove that the same object comes back.
 */
#include <string>

#include "DialogTest.h"
#include "game/app/HomeScene.h"
#include "game/dialogs/CreditScene.h"
#include "game/dialogs/HelpScene.h"
#include "game/overlay/HUD.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

class DialogHelpCreditTest : public DialogTest {};

TEST_F(DialogHelpCreditTest, HelpOpensOverTheFirstRunOnlyAndAnyTapClosesItSilently) {
    GameScene::setFirstPlay(true);  // a fresh process
    show(HomeScene::createScene());
    ASSERT_TRUE(press("play"));
    runFrames(1);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"GameScene", "HelpScene"}));

    audio()->clearLog();
    tap(Vec2(4, 4));  // far outside the board
    runFrames(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
    EXPECT_TRUE(effectsSinceClear().empty());

    // Neither a retry nor a run started from the title shows it again.
    HUD::getInstance()->getPauseListener()();
    runFrames(1);
    ASSERT_TRUE(press("retry"));
    runFrames(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
    HUD::getInstance()->getPauseListener()();
    runFrames(1);
    ASSERT_TRUE(press("home"));
    // If the first run had not used up the flag, HelpScene would be on top of this run.
    ASSERT_TRUE(press("play"));
    runFrames(1);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
}

TEST_F(DialogHelpCreditTest, CreditsReplaceTheOptionsAndCloseBackToTheTitle) {
    show(HomeScene::createScene());
    HomeScene* home = topLayer<HomeScene>();
    ASSERT_TRUE(press("options"));
    ASSERT_TRUE(press("credit"));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"HomeScene", "CreditScene"}));
    CreditScene* credits = topLayer<CreditScene>();
    ASSERT_NE(credits, nullptr);
    // The options that opened the credits are off the stack by now, so the credits must refer to
    // the title itself.
    EXPECT_EQ(credits->getHomeScene(), home);
    audio()->clearLog();
    ASSERT_TRUE(press("close"));
    EXPECT_EQ(effectsSinceClear(), std::vector<std::string>{"click.mp3"});
    EXPECT_EQ(stackNames(), std::vector<std::string>{"HomeScene"});
    EXPECT_EQ(topLayer<HomeScene>(), home);
}

}  // namespace
