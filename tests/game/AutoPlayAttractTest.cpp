// The title screen's attract mode: left alone, the title makes way for a run the bot plays;
// input or the run's end brings the title back, and the player's saved values are as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/HomeScene.h"
#include "game/autoplay/AttractOverlay.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/ScratchStore.h"
#include "game/missions/MyAchievement.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// In seconds. The tests wait relative to it: a second less must leave the title up, a little more
// must start the attract run.
constexpr float kDelay = 10;

// The recorder, the store and the attract delay outlive a test, so the fixture sets them before
// each one and puts them back after it. The helpers tell the screens apart by what the running
// scene holds.
class AutoPlayAttractTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RunRecorder::getInstance()->reset();
        // Missions completed in earlier tests of this process must not show as completed on
        // this test's empty store (a replay reads them from its store).
        ScratchStore::rereadGameData();
        // Counts the runs the recorder hands over as finished. An attract run must not add to it.
        RunRecorder::getInstance()->setOnRunFinished([this](const Replay&) { ++kept; });
        HomeScene::setAttractDelay(kDelay);
    }
    void TearDown() override {
        // Zero turns the attract mode off, so a title shown by a later test stays up however long
        // that test waits.
        HomeScene::setAttractDelay(0);
        GameTest::TearDown();
        // The callback captures this fixture and must be dropped before the fixture is destroyed.
        RunRecorder::getInstance()->setOnRunFinished(nullptr);
        RunRecorder::getInstance()->reset();
    }

    // Reads the file in binary, so that two readings can be compared byte for byte. A file that
    // cannot be opened reads as an empty string.
    std::string storeFile() const {
        std::ifstream in(Store::getInstance()->getFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Looks only among the direct children of the running scene. Null means that no scene runs or
    // that the scene on top is not an attract run, which is how the tests tell that the title is
    // still up.
    static AttractOverlay* overlay() {
        Scene* scene = Stage::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren()) {
            if (auto* found = dynamic_cast<AttractOverlay*>(child.get())) return found;
        }
        return nullptr;
    }
    // Gives the name of the scene's first child, not of the scene itself, and an empty string when
    // there is none. A layer put in front of the present first child would change every answer.
    static std::string topName() {
        Scene* scene = Stage::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->getName();
    }
    void showTitle() {
        Stage::getInstance()->runWithScene(HomeScene::createScene());
        runFrames(1);
    }
    // Waits a tenth of a second past the delay, so that rounding to whole frames cannot fall
    // short, and then one frame more. A failed ASSERT leaves only this helper; the test that
    // called it goes on.
    void idleIntoAttract() {
        runSeconds(kDelay + 0.1);
        runFrames(1);
        ASSERT_NE(overlay(), nullptr) << "on " << topName();
    }

    int kept = 0;
};

TEST_F(AutoPlayAttractTest, AnIdleTitlePlaysItselfAndATouchBringsItBack) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    // A low best and the first mission open: the attract run would beat and complete both.
    Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, 40);
    // Taken after the best of 40 is stored, so the comparison at the end covers that value too.
    const std::string saved = storeFile();
    showTitle();
    runSeconds(kDelay - 1);
    EXPECT_EQ(overlay(), nullptr) << "too early";
    // A touch away from the buttons keeps the title awake.
    tap(Vec2(240, 600));
    // Nine seconds before the touch and nine after it make 18, well past the delay of 10. The
    // title is still up only if the touch began the wait anew; the next 1.2 seconds bring the new
    // wait to 10.2.
    runSeconds(kDelay - 1);
    EXPECT_EQ(overlay(), nullptr) << "the touch did not count";
    runSeconds(1.2);
    runFrames(1);
    AttractOverlay* attract = overlay();
    ASSERT_NE(attract, nullptr);
    ASSERT_NE(GameScene::getCurrent(), nullptr);
    // The label is found by its child name, so renaming it in the overlay fails here and not at
    // the text.
    auto* hint = dynamic_cast<Label*>(attract->getChildByName("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "tap to play");

    // Staged, so that the bot's skill is not what is tested: nothing comes down but a monkey on
    // the panda's stalk, which the bot must leap away from; then the first mission completes.
    GameScene* run = GameScene::getCurrent();
    run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    run->getSpawnHandler()->spawn(SpawnHandler::CODE_MONKEY, run->getPanda()->isOnLeftStalk() ? 0 : 1);
    runSeconds(8);  // 53 points of distance
    ASSERT_NE(overlay(), nullptr) << "the attract run ended early, on " << topName();
    EXPECT_GE(RunRecorder::getInstance()->getRecording().countTaps(), 1) << "the bot does not play";
    EXPECT_GT(GameData::getInstance()->getScore(), 40);
    MyAchievement* ladder = GameData::getInstance()->getMyAchievement();
    // Adding the mission's whole target completes it in one step, whatever progress the run has
    // made so far.
    ladder->increaseProgress(0, ladder->getAchievementCurrent()->getTarget());
    runFrames(1);
    EXPECT_EQ(ladder->getLastCompleted(), 0) << "the attract run completed the first mission";

    tap(Vec2(240, 400));
    runFrames(2);
    EXPECT_EQ(topName(), "HomeScene");
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    // Both the file and the values in memory are compared: the file could be untouched while
    // GameData still held the attract run's best or its completed mission.
    EXPECT_EQ(storeFile(), saved) << "the attract run wrote the player's store";
    EXPECT_EQ(GameData::getInstance()->getStoredHighScore(), 40);
    EXPECT_EQ(GameData::getInstance()->getMyAchievement()->getLastCompleted(), -1);
    EXPECT_EQ(GameData::getInstance()->getMyAchievement()->getAchievementCurrentId(), 0);
    EXPECT_FALSE(GameData::getInstance()->getMyAchievement()->getAchievementCurrent()->isUnlocked());
    EXPECT_EQ(kept, 0) << "the attract run was kept as a replay";
}

TEST_F(AutoPlayAttractTest, TheBackKeyAndTheRunsEndBringTheTitleBack) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    // One way to end an attract run. The action is called while the run is up, and the same checks
    // follow each of them.
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the back key", [this] { pressBack(); }},
        {"the space bar", [this] { Stage::getInstance()->postTouch(TouchPhase::Began, 1, Vec2(240, 400)); runFrames(1); }},
        {"a game over", [] {
             GameScene* scene = GameScene::getCurrent();
             scene->getPanda()->fall(PandaSprite::STATE_FALL_LEFT);
             scene->onGameOver(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showTitle();
        idleIntoAttract();
        c.act();
        // The three ways take different times to reach the title, so the loop stops as soon as it
        // is there. The 300 frames are only a limit that keeps a failure from hanging.
        for (int f = 0; f < 300 && topName() != "HomeScene"; ++f) runFrames(1);
        EXPECT_EQ(topName(), "HomeScene");
        // A single scene on the stack shows that the title took the run's place and was not pushed
        // over it.
        EXPECT_EQ(Stage::getInstance()->getSceneStack().size(), 1u);
        EXPECT_FALSE(HomeScene::isAttractRunning());
        // The back key must leave the attract run only, without ending the stage as well.
        EXPECT_FALSE(Stage::getInstance()->isEnded());
    }
    EXPECT_EQ(kept, 0);
}

// The first-play mark is set before the attract run and must survive it. The tap brings the title
// back, and the player's own run then still opens the help page.
TEST_F(AutoPlayAttractTest, ThePlayersOwnRunsAreKeptAndTheFirstStillShowsTheHelpPage) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    GameScene::setFirstPlay(true);
    showTitle();
    idleIntoAttract();
    runSeconds(3);
    EXPECT_NE(topName(), "HelpScene") << "the attract run shows no help page";
    tap();
    runFrames(2);
    ASSERT_EQ(topName(), "HomeScene");
    Stage::getInstance()->replaceScene(GameScene::createScene());
    runFrames(2);
    EXPECT_EQ(topName(), "HelpScene");
    // Resetting the stage takes the player's run down before its game over. Such a run is handed
    // to the callback too, so the count becomes 1; a kept attract run would have made it 2.
    Stage::getInstance()->reset();
    EXPECT_EQ(kept, 1) << "the player's run, left";
}

TEST_F(AutoPlayAttractTest, OffUnlessTurnedOn) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    HomeScene::setAttractDelay(0);
    showTitle();
    // Six times the delay the other tests use, so a leftover setting would show itself.
    runSeconds(60);
    EXPECT_EQ(topName(), "HomeScene");
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
}

}  // namespace
